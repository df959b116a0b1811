#pragma once

#include <array>
#include <atomic>
#include <vector>

namespace ostrel
{

// One mono lane sample (at most 4 seconds, the loader's limit).
struct LaneSample
{
    std::vector<float> samples;
    double sampleRate = 48000.0;
};

// Lock-free hand-over of lane samples from the message thread to the audio thread.
// A sample moves pending -> current -> retire -> freed, or pending -> freed when a newer one
// displaces it. The audio thread only exchanges and compare-and-swaps pointers; it never frees.
class LaneSampleSlots
{
public:
    static constexpr int numLanes = 4;
    static constexpr int numRetireSlots = 32;
    static constexpr double idlePosition = 1e12;

    LaneSampleSlots() = default;
    ~LaneSampleSlots();

    // Message thread. An out-of-range lane is ignored; an empty vector clears the lane.
    void setLaneSample (int lane, std::vector<float> samples, double sampleRate);

    // Message thread (the processor timer): frees everything the audio thread has retired.
    void freeRetired();

    // Audio thread, at the start of every engine call: takes the pending samples it can retire for.
    void swapPending() noexcept;

    // Audio thread: hands a sample back for freeing on the message thread; null is ignored.
    void retire (LaneSample*) noexcept;

    int freeRetireSlots() const noexcept;

    // Audio thread: the sample a lane plays, null for none.
    const LaneSample* current (int lane) const noexcept { return currentSamples[(size_t) lane]; }

    // Play positions in source samples; idlePosition means not playing.
    std::array<double, numLanes> position { idlePosition, idlePosition, idlePosition, idlePosition };

    void setAllIdle() noexcept { position.fill (idlePosition); }

    // Audio thread: the lane's sample starts again from its beginning.
    void trigger (int lane) noexcept { position[(size_t) lane] = 0.0; }

    // Audio thread: the lane's next output sample, interpolated between source samples, advancing by the
    // sample's rate over engineRate. 0 once the sample has played out, while idle or without a sample.
    float play (int lane, double engineRate) noexcept;

private:
    std::array<std::atomic<LaneSample*>, numLanes> pending {};
    std::array<LaneSample*, numLanes> currentSamples {};
    std::array<std::atomic<LaneSample*>, numRetireSlots> retired {};

    LaneSampleSlots (const LaneSampleSlots&) = delete;
    LaneSampleSlots& operator= (const LaneSampleSlots&) = delete;
};

} // namespace ostrel
