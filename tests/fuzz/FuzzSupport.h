#pragma once

// What every fuzzer shares: JUCE running for the whole process, and a user Music folder of its own
// so that restored lane samples and saved presets land in a temporary place. It is never torn down
// (libFuzzer ends the process with exit, after JUCE's own statics are gone); the folder is removed
// at exit.
#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdlib>

namespace ostrel::fuzz
{
struct FuzzEnvironment
{
    FuzzEnvironment()
    {
        root.createDirectory();
        SessionState::musicRootForTests = root;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("ostrel-fuzz-" + juce::Uuid().toString());
};

inline FuzzEnvironment& environment()
{
    static auto* env = []
    {
        auto* created = new FuzzEnvironment();
        std::atexit ([] { environment().root.deleteRecursively(); });
        return created;
    }();
    return *env;
}
} // namespace ostrel::fuzz

// libFuzzer's entry point, defined once by each fuzzer.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);
