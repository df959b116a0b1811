#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel
{
// The last stage of the eight grain voices, run for all of them at once with one vector lane per voice:
// each voice's overlap-add cell of the sample is normalised by its window sum, held at the level of the
// input it is made from, breathed, gated and panned. Per voice the operations are those of one voice
// alone, in the same order; the voices are summed in voice order.
class GrainOutputs
{
public:
    static constexpr int numVoices = 8;
    template <typename T>
    using Lanes = std::array<T, numVoices>;

    // Floats per ring cell: the eight voices' grain sums, then their eight window sums.
    static constexpr int cellStride = 2 * numVoices;
    static constexpr int weightOffset = numVoices;

    // Fixed for one chunk.
    struct Coefficients
    {
        double level = 0.0, match = 0.0, gain = 0.0; // the level followers, the level match, the gains
        float breathRise = 0.0f, breathFall = 0.0f;  // the breath's per-sample steps up and down
        Lanes<float> targetLeft{}, targetRight{};    // each voice's gains: level times pan
    };

    // What the voices bring to one sample.
    struct Sample
    {
        Lanes<std::int32_t> sounding{}; // nonzero: the voice is rendered this sample
        Lanes<float> source{};          // the input sample the voice is made from
        Lanes<float> gate{}, grainGain{};
        float breathTarget = 0.0f;
        bool matchLevel = false; // the level matches move on this sample
    };

    // cellCount: a power of two, more than the output times a grain reaches ahead. Not on the audio thread.
    void resize (int cellCount);
    void reset() noexcept;

    // Voice k's grain sum at output time t; its window sum is weightOffset floats on, the next time's
    // cellStride floats on (wrapping at ringMask()).
    float* cellOf (int k, std::int64_t t) noexcept { return cells.data() + cellStride * (t & mask) + k; }
    float* voiceCells (int k) noexcept { return cells.data() + k; }
    std::int64_t ringMask() const noexcept { return mask; }

    // A voice that starts measures its level afresh; one that stops takes its gains at once next time.
    void startVoice (int k) noexcept { sourceLevel[(std::size_t) k] = grainLevel[(std::size_t) k] = 0.0; }
    void stopVoice (int k) noexcept { gainLeft[(std::size_t) k] = gainRight[(std::size_t) k] = -1.0f; }
    bool isFinite (int k) const noexcept;
    void restartVoice (int k) noexcept;

    // Adds the sounding voices' output at time t to left and right and clears their cells there.
    void output (std::int64_t t, const Sample& sample, const Coefficients& c, float& left, float& right) noexcept;

private:
    float outputVoice (std::size_t k, float* sums, float* weights, const Sample& sample,
                       const Coefficients& c) noexcept;

    std::vector<float> cells;
    std::int64_t mask = 0;
    Lanes<double> sourceLevel{}, grainLevel{}; // mean squares of the input read and of the grains
    Lanes<double> levelMatch{};                // gain that holds the grains at the input's level
    Lanes<float> breath{};
    Lanes<float> gainLeft{}, gainRight{}; // -1: unset
};
} // namespace ostrel
