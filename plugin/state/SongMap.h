#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace ostrel
{
// The engine-record fields a song section may override, already clamped to their ranges, with a
// later override of the same id winning. Plain values only: copying and applying it never
// allocates, so the audio thread can use it under the song-map lock.
struct SectionOverrides
{
    std::optional<int> bands;
    std::optional<float> release, sib, width, hold, smear, res, formant, morph;

    // Records one override from the song map; ids other than the nine and non-finite values are
    // ignored. Returns whether it was kept.
    bool set (const juce::String& id, double value) noexcept;

    // Copies the overridden fields into a record with members of the same names.
    template <typename Record>
    void applyTo (Record& record) const noexcept
    {
        if (bands)
            record.bands = *bands;
        applyField (record.release, release);
        applyField (record.sib, sib);
        applyField (record.width, width);
        applyField (record.hold, hold);
        applyField (record.smear, smear);
        applyField (record.res, res);
        applyField (record.formant, formant);
        applyField (record.morph, morph);
    }

private:
    template <typename Field>
    static void applyField (Field& field, const std::optional<float>& value) noexcept
    {
        if (value)
            field = *value;
    }
};

// The song map keeps at most this many sections; later items are dropped.
inline constexpr int maxSongSections = 256;
// The song map's JSON text is kept up to this size (the page's map of 256 sections stays far below).
inline constexpr size_t maxSongMapTextBytes = 256 * 1024;
} // namespace ostrel
