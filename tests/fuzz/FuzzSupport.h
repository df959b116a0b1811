#pragma once

// What every fuzzer shares: JUCE running once for the whole process, and a user Music folder of
// its own so that restored lane samples and saved presets land in a temporary place.
#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace ostrel::fuzz
{
struct FuzzEnvironment
{
    FuzzEnvironment()
    {
        root.createDirectory();
        OstrelProcessor::musicRootForTests = root;
    }

    ~FuzzEnvironment() { root.deleteRecursively(); }

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("ostrel-fuzz-" + juce::Uuid().toString());
};

inline FuzzEnvironment& environment()
{
    static FuzzEnvironment env;
    return env;
}
} // namespace ostrel::fuzz

// libFuzzer's entry point, defined once by each fuzzer.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);
