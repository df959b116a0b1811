/*
 * Passes sample ownership between two threads through atomic pointers and plays the current sample
 * of each lane. Whoever exchanges a pointer out of a slot owns it, so no sample has two owners.
 * The audio side must swap before it plays, and the message side must keep freeing retired
 * samples, or new ones stay waiting.
 */
#include "dsp/vocoder/LaneSampleSlots.h"

#include <cmath>
#include <utility>

namespace ostrel
{

// Neither thread may still be using the object: the current pointers are plain, not atomic.
LaneSampleSlots::~LaneSampleSlots()
{
    for (auto& slot : pending)
        delete slot.exchange (nullptr);
    for (auto*& sample : currentSamples)
    {
        delete sample;
        sample = nullptr;
    }
    freeRetired();
}

void LaneSampleSlots::setLaneSample (int lane, std::vector<float> samples, double sampleRate)
{
    if (lane < 0 || lane >= numLanes)
        return;

    freeRetired();

    auto* fresh = new LaneSample { std::move (samples), sampleRate > 0.0 ? sampleRate : 48000.0 };
    // What comes back is an earlier sample the audio thread never took, or null, so deleting it
    // here cannot hit one that is playing.
    delete pending[(size_t) lane].exchange (fresh);
}

void LaneSampleSlots::freeRetired()
{
    for (auto& slot : retired)
        delete slot.exchange (nullptr);
}

void LaneSampleSlots::retire (LaneSample* sample) noexcept
{
    if (sample == nullptr)
        return;

    for (auto& slot : retired)
    {
        // Set anew for each slot, because a failed compare-and-swap overwrites it with the slot's
        // content.
        LaneSample* expected = nullptr;
        if (slot.compare_exchange_strong (expected, sample))
            return;
    }
}

// Only the message thread empties slots, so for the audio thread the count can be too low but not
// too high.
int LaneSampleSlots::freeRetireSlots() const noexcept
{
    int free = 0;
    for (auto& slot : retired)
        if (slot.load() == nullptr)
            ++free;
    return free;
}

void LaneSampleSlots::swapPending() noexcept
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        auto& waiting = pending[(size_t) lane];
        // A swap may retire two samples: the old current and an empty new one.
        if (waiting.load() == nullptr || freeRetireSlots() < 2)
            continue;

        auto* take = waiting.exchange (nullptr);
        if (take == nullptr)
            continue;

        auto*& playing = currentSamples[(size_t) lane];
        retire (playing);
        if (take->samples.empty())
        {
            retire (take);
            playing = nullptr;
        }
        else
        {
            playing = take;
        }
        // The old position belongs to the old sample; the new one stays silent until triggered.
        position[(size_t) lane] = idlePosition;
    }
}

float LaneSampleSlots::play (int lane, double engineRate) noexcept
{
    const auto* sample = currentSamples[(size_t) lane];
    auto& x = position[(size_t) lane];
    // Interpolation reads one sample ahead, so playing stops before the last one. The idle
    // position of 1e12 ends here too, and so does a one-sample lane.
    if (sample == nullptr || x >= (double) sample->samples.size() - 1.0)
        return 0.0f;

    const auto& s = sample->samples;
    const auto i = (size_t) x;
    const auto value = s[i] + (s[i + 1] - s[i]) * (float) (x - std::floor (x));
    // A 44100 Hz sample in a 48000 Hz engine advances 0.91875 source samples per output sample.
    x += sample->sampleRate / engineRate;
    return value;
}

} // namespace ostrel
