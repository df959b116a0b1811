#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The binary packets of an ASCII-armoured OpenPGP block ("-----BEGIN PGP ...-----"); empty when the
// text holds no well-formed block.
juce::MemoryBlock dearmor (const juce::String& armoured);
} // namespace tarnwick
