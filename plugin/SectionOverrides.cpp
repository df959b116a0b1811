/*
 * Writes song-section overrides into an engine record. applySectionOverride sets one field chosen
 * by its id, clamped to that field's range; SectionOverrideCache copies the nine fields reachable
 * that way, so that applyTo can later put them into another record.
 */
#include "plugin/SectionOverrides.h"

#include <algorithm>
#include <cmath>

bool applySectionOverride (ostrel::EngineParams& p, const juce::String& id, float value) noexcept
{
    // NaN would pass through std::clamp unchanged, and casting it to int is undefined, so it is
    // refused before the record is touched.
    if (! std::isfinite (value))
        return false;

    const auto percent = [value] { return std::clamp (value, 0.0f, 100.0f); };
    // The cast truncates after clamping: 20.9 gives 20 bands and 100 gives 64.
    if (id == "bands")
        p.bands = (int) std::clamp (value, 8.0f, 64.0f);
    else if (id == "release")
        p.release = std::clamp (value, 5.0f, 400.0f);
    else if (id == "formant")
        p.formant = std::clamp (value, -12.0f, 12.0f);
    else if (id == "sib")
        p.sib = percent();
    else if (id == "width")
        p.width = percent();
    else if (id == "hold")
        p.hold = percent();
    else if (id == "smear")
        p.smear = percent();
    else if (id == "res")
        p.res = percent();
    else if (id == "morph")
        p.morph = percent();
    else
        return false;
    return true;
}

void SectionOverrideCache::capture (int sectionIndex, const ostrel::EngineParams& p) noexcept
{
    index = sectionIndex;
    bands = p.bands;
    release = p.release;
    sib = p.sib;
    width = p.width;
    hold = p.hold;
    smear = p.smear;
    res = p.res;
    formant = p.formant;
    morph = p.morph;
}

// Overwrites all nine fields, so capture must have run first.
void SectionOverrideCache::applyTo (ostrel::EngineParams& p) const noexcept
{
    p.bands = bands;
    p.release = release;
    p.sib = sib;
    p.width = width;
    p.hold = hold;
    p.smear = smear;
    p.res = res;
    p.formant = formant;
    p.morph = morph;
}
