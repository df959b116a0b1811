/*
 * Turns the song map's JSON into a list of sections, publishes it under a spin lock and mirrors it
 * into the plug-in state. Each section carries its overrides twice: clamped in resolved, and as id
 * and number pairs in overrides. Loading from the state goes through the same setter as a new map.
 */
#include "plugin/PluginProcessor.h"
#include "plugin/StateJson.h"

#include <cmath>
#include <limits>

namespace ostrel
{
bool SectionOverrides::set (const juce::String& id, double value) noexcept
{
    if (! std::isfinite (value))
        return false;

    const auto percent = [value] { return static_cast<float> (juce::jlimit (0.0, 100.0, value)); };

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
using Section = OstrelProcessor::Section;

// Converting a double beyond the float range is undefined, so 1e300 becomes the largest float. NaN
// does not arrive here, since set refuses it first.
float narrowToFloat (double value) noexcept
{
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    return static_cast<float> (juce::jlimit (-largest, largest, value));
}

std::vector<Section> sectionsFromVar (const juce::var& v)
{
    std::vector<Section> list;
    const auto* items = v["list"].getArray();
    if (items == nullptr)
        return list;

    for (const auto& item : *items)
    {
        // The cap counts accepted sections; entries skipped below use up no place.
        if ((int) list.size() >= ostrel::maxSongSections)
            break;

        Section section;
        section.start = static_cast<double> (item["start"]);
        section.end = static_cast<double> (item["end"]);
        // Drops empty and reversed ranges as well as non-finite bounds.
        if (! (std::isfinite (section.start) && std::isfinite (section.end) && section.start < section.end))
            continue;

        if (auto* overrides = item["ov"].getDynamicObject())
            for (const auto& [name, value] : overrides->getProperties())
            {
                const auto id = name.toString();
                const auto number = static_cast<double> (value);
                // The pair keeps the number as given: a release of 1000 is listed as 1000 while
                // resolved holds 400. Unknown ids enter neither.
                if (section.resolved.set (id, number))
                    section.overrides.emplace_back (id, narrowToFloat (number));
            }

        list.push_back (std::move (section));
    }
    return list;
}
} // namespace

void OstrelProcessor::setSectionsFromVar (const juce::var& v)
{
    // Parsing allocates, so it is finished before the lock is taken and the lock covers just the
    // swap.
    auto replacement = sectionsFromVar (v);
    {
        const juce::SpinLock::ScopedLockType lock (sectionsLock);
        sections.swap (replacement);
    }
    replacement.clear(); // the old list, freed outside the lock
    setStateProperty ("sections", ostrel::oneLineJson (v));
}

void OstrelProcessor::loadSectionsFromState()
{
    // Empty text leaves the current sections in place, while text that does not parse gives a void
    // value and so an empty list.
    const auto text = stateProperty ("sections").toString();
    if (text.isNotEmpty())
        setSectionsFromVar (ostrel::parseStateJson (text));
}

// Takes no lock itself, so a caller that can run beside setSectionsFromVar must hold sectionsLock.
int OstrelProcessor::findSection (double position) const noexcept
{
    // The end is exclusive: with sections 0 to 8 and 8 to 16, position 8 belongs to the second.
    // Where sections overlap, the first in the list wins.
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].start <= position && position < sections[i].end)
            return static_cast<int> (i);
    return -1;
}
