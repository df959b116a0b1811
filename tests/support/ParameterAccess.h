#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ostrel::test
{
// Sets a parameter of the state to a plain value, as a host or the page would.
inline void setPlain (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plain)
{
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}
} // namespace ostrel::test
