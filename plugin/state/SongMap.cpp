/*
 * Turns the song map's JSON into a list of sections with clamped overrides, and publishes it for
 * the audio thread. A new map is parsed without a lock, swapped in under sectionsLock, and then
 * written back to the state as text cut to the items that were read. Loading from the state takes
 * the same path, so a restored map meets the same limits as one that was just set.
 */
#include "plugin/state/SessionState.h"
#include "plugin/state/StateJson.h"

#include <cmath>
#include <limits>

namespace ostrel
{
bool SectionOverrides::set (const juce::String& id, double value) noexcept
{
    // Clamping does not remove a NaN, and casting one to int is undefined. Infinities are refused
    // too, not clamped to a limit.
    if (! std::isfinite (value))
        return false;

    const auto percent = [value] { return static_cast<float> (juce::jlimit (0.0, 100.0, value)); };

    // The cast truncates after the clamp: 12.9 gives 12 bands, 70.9 gives 64.
    if (id == "bands")
        bands = static_cast<int> (juce::jlimit (8.0, 64.0, value)); // clamped before the cast
    else if (id == "release")
        release = static_cast<float> (juce::jlimit (5.0, 400.0, value));
    else if (id == "formant")
        formant = static_cast<float> (juce::jlimit (-12.0, 12.0, value));
    else if (id == "sib")
        sib = percent();
    else if (id == "width")
        width = percent();
    else if (id == "hold")
        hold = percent();
    else if (id == "smear")
        smear = percent();
    else if (id == "res")
        res = percent();
    else if (id == "morph")
        morph = percent();
    else
        return false;
    return true;
}
} // namespace ostrel

namespace
{
using Section = SessionState::Section;

float narrowToFloat (double value) noexcept
{
    // Converting a double beyond float's range is undefined, so 1e300 becomes the largest float
    // instead. Callers pass finite values only.
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    return static_cast<float> (juce::jlimit (-largest, largest, value));
}

struct SongMapRead
{
    std::vector<Section> list;
    int itemsRead = 0; // items of v["list"] up to the last one kept or skipped
};

SongMapRead sectionsFromVar (const juce::var& v)
{
    SongMapRead read;
    auto& list = read.list;
    const auto* items = v["list"].getArray();
    if (items == nullptr)
        return read;

    for (const auto& item : *items)
    {
        // Tested before the item is counted, so itemsRead stops at the last one examined. If 10 of
        // the first 266 items are skipped and the rest are kept, itemsRead ends at 266 with 256
        // sections.
        if ((int) list.size() >= ostrel::maxSongSections)
            break;
        ++read.itemsRead;

        Section section;
        section.start = static_cast<double> (item["start"]);
        section.end = static_cast<double> (item["end"]);
        // Empty and reversed spans are skipped. A missing bound reads as 0, so an item that is no
        // object gives 0 < 0 and is dropped here as well.
        if (! (std::isfinite (section.start) && std::isfinite (section.end) && section.start < section.end))
            continue;

        if (auto* overrides = item["ov"].getDynamicObject())
            for (const auto& [name, value] : overrides->getProperties())
            {
                const auto id = name.toString();
                const auto number = static_cast<double> (value);
                // resolved takes the clamped value while overrides keeps the number as sent: a
                // release of 900 is 400 in the first and 900 in the second.
                if (section.resolved.set (id, number))
                    section.overrides.emplace_back (id, narrowToFloat (number));
            }

        list.push_back (std::move (section));
    }
    return read;
}

// The map as received, without the items past the last section kept: those are never used, and
// the stored text stays within what a map of maxSongSections sections takes.
juce::var withoutUnusedItems (const juce::var& v, int itemsRead)
{
    const auto* items = v["list"].getArray();
    const auto* object = v.getDynamicObject();
    if (items == nullptr || object == nullptr || items->size() <= itemsRead)
        return v;

    juce::Array<juce::var> kept;
    for (int i = 0; i < itemsRead; ++i)
        kept.add (items->getReference (i));

    // A fresh object, since a var shares its DynamicObject: setting the shorter list on the
    // original would change the caller's map.
    auto* copy = new juce::DynamicObject();
    for (const auto& [name, value] : object->getProperties())
        copy->setProperty (name, value);
    copy->setProperty ("list", kept);
    return juce::var (copy);
}
} // namespace

void SessionState::setSectionsFromVar (const juce::var& v)
{
    auto read = sectionsFromVar (v);
    swapSections (std::move (read.list));
    setStateProperty ("sections", ostrel::oneLineJson (withoutUnusedItems (v, read.itemsRead)));
}

void SessionState::swapSections (std::vector<Section> replacement)
{
    {
        const juce::SpinLock::ScopedLockType lock (sectionsLock);
        // Only the swap happens under the spin lock, which keeps the time in which tryApplySection
        // finds it taken very short.
        sections.swap (replacement);
    }
    replacement.clear(); // the old list, freed outside the lock
}

void SessionState::loadSectionsFromState()
{
    // A state without a usable map has none: the previous project's map must not stay active.
    const auto map = ostrel::parseStateJson (stateProperty ("sections").toString());
    // Text that parses but has no "list" array does not end here; it goes on to setSectionsFromVar
    // and yields an empty map.
    if (map.isVoid())
    {
        swapSections ({});
        removeStateProperty ("sections");
        return;
    }
    setSectionsFromVar (map);
}
