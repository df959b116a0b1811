/*
 * Cuts a stored state down to names, sizes and values that a real one can hold. keptState builds a
 * new element: root attributes pass through maxStoredBytes, which looks names up in two bound
 * tables, and children pass the caller's id test and a finite-number check. The stored element is
 * read, not changed, and the caller owns the copy.
 */
#include "plugin/state/StateProperties.h"

#include "plugin/state/LaneSampleData.h"
#include "plugin/state/SongMap.h"

#include <cmath>
#include <set>

namespace ostrel
{
namespace
{
// Paths and file names as the file system can hold them (PATH_MAX).
constexpr size_t maxPathBytes = 4096;
// A plain value is a short decimal number.
constexpr size_t maxValueBytes = 64;

struct PropertyBound
{
    const char* name;
    size_t maxBytes;
};

constexpr PropertyBound kRootProperties[]{
    { "grid", 4096 }, // 52 numbers
    { "stateVersion", 16 },
    { "parts", 32768 }, // four names of 24 characters, 4 x 61 values and the 61 ids
    { "sections", maxSongMapTextBytes },
    { "fxOrder", 64 }, // 13 slot numbers
    { "uiW", 16 },
    { "uiH", 16 },
    { "skin", 32 },
    { "layout", 32 },
    { "uiMeta", 4 * (size_t) maxUiMetaChars },
};

constexpr PropertyBound kLaneProperties[]{
    { "sample", maxPathBytes },
    { "sampleOrig", maxPathBytes },
    { "sampleName", maxPathBytes },
    { "sampleData", (size_t) maxEmbeddedSampleChars },
};

bool isFiniteValue (const juce::String& text)
{
    return text.getNumBytesAsUTF8() <= maxValueBytes && std::isfinite (text.getDoubleValue());
}
} // namespace

// Root names are matched whole before the lane rule is tried. For "sampleName2" no root entry
// fits, the last character is a lane digit, and the stem "sampleName" gives 4096 bytes;
// "sampleName7" or an empty name gives nothing.
std::optional<size_t> maxStoredBytes (const juce::String& name)
{
    for (const auto& property : kRootProperties)
        if (name == property.name)
            return property.maxBytes;

    // Lane properties end in the lane's digit 0..3.
    const auto lane = name.getLastCharacter();
    if (lane < '0' || lane > '3')
        return std::nullopt;
    const auto stem = name.dropLastCharacters (1);
    for (const auto& property : kLaneProperties)
        if (stem == property.name)
            return property.maxBytes;
    return std::nullopt;
}

std::unique_ptr<juce::XmlElement> keptState (const juce::XmlElement& storedRoot,
                                             const std::function<bool (const juce::String&)>& isParameterId)
{
    auto kept = std::make_unique<juce::XmlElement> (storedRoot.getTagName());

    for (int i = 0, n = storedRoot.getNumAttributes(); i < n; ++i)
    {
        const auto name = storedRoot.getAttributeName (i);
        const auto& value = storedRoot.getAttributeValue (i);
        const auto bound = maxStoredBytes (name);
        // setAttribute would overwrite, so the hasAttribute test keeps the earlier copy of a
        // repeated name. A value over its bound is left out whole, not cut short.
        if (bound.has_value() && ! kept->hasAttribute (name) && value.getNumBytesAsUTF8() <= *bound)
            kept->setAttribute (name, value);
    }

    std::set<juce::String> seen;
    for (const auto* child : storedRoot.getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        // The id is tested before it enters the set, so unknown ids take no room there. A first
        // child with an unusable value still claims its id, and later duplicates are skipped.
        if (! isParameterId (id) || ! seen.insert (id).second)
            continue;

        auto* param = kept->createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        // Without a usable value the parameter takes its default.
        if (const auto value = child->getStringAttribute ("value");
            child->hasAttribute ("value") && isFiniteValue (value))
            param->setAttribute ("value", value);
    }
    return kept;
}
} // namespace ostrel
