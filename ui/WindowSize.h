#pragma once

#include <juce_core/juce_core.h>

#include "ui/PayloadValues.h"

// The plug-in window's size: the default, the limits, and the clamp that stored and requested sizes pass.
namespace ostrel::window
{
constexpr int defaultWidth = 1180, defaultHeight = 800;
constexpr int minWidth = 860, minHeight = 600, maxWidth = 2400, maxHeight = 1600;

inline int clampWidth (const juce::var& w)
{
    return payload::toIntIn (w, minWidth, maxWidth);
}

inline int clampHeight (const juce::var& h)
{
    return payload::toIntIn (h, minHeight, maxHeight);
}
} // namespace ostrel::window
