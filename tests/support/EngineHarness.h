#pragma once

#include "dsp/vocoder/OstrelEngine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <functional>
#include <memory>
#include <span>

namespace ostrel::test
{
// Runs an engine through process() as the processor does and reads what it publishes. Calls are
// cut so that each ends on a 256-sample analysis block; onBlock runs after every block.
class EngineHarness
{
public:
    explicit EngineHarness (double rate)
        : sampleRate (rate)
    {
        e.prepare (rate);
    }

    // voice: mono on the left input; song (when not empty, at least as long) on the song input.
    void run (std::span<const float> voice, std::span<const float> song = {}, const std::function<void()>& onBlock = {})
    {
        assert (song.empty() || song.size() >= voice.size());
        size_t done = 0;
        while (done < voice.size())
        {
            const auto n = std::min ((size_t) kBlock - processed % kBlock, voice.size() - done);
            e.process (voice.data() + done, nullptr, song.empty() ? nullptr : song.data() + done, nullptr, outL.data(),
                       outR.data(), (int) n, params, transport, pitchOut.data(), nullptr);
            if (transport.playing)
                transport.ppq += (double) n * transport.bpm / 60.0 / sampleRate;
            done += n;
            processed += n;
            lastPitch = pitchOut[n - 1];
            if (processed % kBlock == 0)
            {
                ++blocks;
                if (onBlock)
                    onBlock();
            }
        }
        hops = (int) (processed / OstrelEngine::hopLength);
    }

    float heldPitchHz() const { return e.published.heldPitchHz.load(); }
    float pitchConf() const { return e.published.pitchConf.load(); }
    float blockPitch() const { return lastPitch; } // pitchOut of the last sample
    float classProb (int lane) const { return e.published.classProb[(size_t) lane].load(); }

    const double sampleRate;
    std::unique_ptr<OstrelEngine> engine = std::make_unique<OstrelEngine>();
    OstrelEngine& e = *engine;
    VoiceAnalysis& analysis = e.analysis; // stage internals that nothing publishes (triggers, raw pitch)
    EngineParams params;
    Transport transport;
    int blocks = 0, hops = 0;

private:
    static constexpr int kBlock = OstrelEngine::blockLength;
    size_t processed = 0;
    std::array<float, kBlock> outL{}, outR{}, pitchOut{};
    float lastPitch = 0.0f;
};
} // namespace ostrel::test
