#pragma once

#include <juce_events/juce_events.h>

namespace ostrel::test
{
// Keeps JUCE's message manager alive for the lifetime of a test fixture.
struct JuceTestEnvironment
{
    juce::ScopedJuceInitialiser_GUI juceInit;
};
} // namespace ostrel::test
