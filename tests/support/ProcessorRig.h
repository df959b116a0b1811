/*
 * Plays generated audio through a whole processor without a host. The constructor applies the
 * settings, installs the fixed streams and prepares at 48 kHz; run() then renders block by block
 * and appends the result to out. The position in fed and the samples in out carry over between
 * calls, so set() between two runs changes parameters in the middle of one continuous signal.
 */
#pragma once

#include "tests/support/AudioPathAccess.h"
#include "tests/support/FixedEngineStreams.h"
#include "tests/support/ParameterAccess.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ostrel::test
{
using Settings = std::vector<std::pair<const char*, float>>;

// A prepared processor fed in host blocks, keeping its whole main output. The engine's pitch and
// voice-shift streams come from `streams`.
struct ProcessorRig
{
    static constexpr double rate = 48000.0;

    explicit ProcessorRig (const Settings& settings = {}, int block = 256)
        : processor (std::make_unique<OstrelProcessor> (Deliverable::audioEffect)), blockSize (block)
    {
        set (settings);
        processor->setEngineStreamOverride (&streams);
        processor->prepareToPlay (rate, block);
    }

    void set (const Settings& settings)
    {
        // Values are in each parameter's plain units, and every id must exist in the tree.
        for (auto [id, value] : settings)
            setPlain (processor->parameters().tree(), id, value);
    }

    // Feeds `total` samples, input (channel, sample index since the start) on both main channels.
    void run (int total, const std::function<float (int, int)>& input)
    {
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (processor->getTotalNumInputChannels(), blockSize);
        for (int done = 0; done < total;)
        {
            const auto n = std::min (blockSize, total - done);
            // The last block may be shorter: 600 samples in blocks of 256 run as 256, 256 and 88.
            buffer.setSize (buffer.getNumChannels(), n, false, false, true);
            // Wipes the previous block's output, so channels past the first two enter silent.
            buffer.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, input (ch, fed + i));
            processor->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                out[(size_t) ch].insert (out[(size_t) ch].end(), buffer.getReadPointer (ch),
                                         buffer.getReadPointer (ch) + n);
            done += n;
            fed += n;
        }
    }

    // Rounds down to whole samples.
    static int samples (double seconds) { return (int) (seconds * rate); }

    std::unique_ptr<OstrelProcessor> processor;
    FixedEngineStreams streams;
    std::vector<float> out[2];
    int blockSize;
    int fed = 0;
};
} // namespace ostrel::test
