#pragma once

#include <juce_core/juce_core.h>

#include <climits>
#include <cmath>

// Reading page payload fields. A missing field reads as 0, "" or false, like a plain var conversion;
// numbers are converted in floating point first, so huge or non-finite values never reach an
// integer cast.
namespace ostrel::payload
{
// The value as an integer, saturated at the int range; non-finite values read as 0.
inline int toInt (const juce::var& v)
{
    const auto d = static_cast<double> (v);
    if (! std::isfinite (d))
        return 0;
    return static_cast<int> (juce::jlimit (static_cast<double> (INT_MIN), static_cast<double> (INT_MAX), d));
}

inline int toIntIn (const juce::var& v, int lo, int hi)
{
    return juce::jlimit (lo, hi, toInt (v));
}

// The first maxChars characters of the value as text.
inline juce::String toTextCut (const juce::var& v, int maxChars)
{
    const auto text = v.toString();
    return text.length() > maxChars ? text.substring (0, maxChars) : text;
}

inline juce::DynamicObject::Ptr object()
{
    return new juce::DynamicObject();
}
} // namespace ostrel::payload
