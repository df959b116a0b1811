/*
 * Adds a swept chorus, flanger or phaser to the voice in place, with one LFO moving both sides.
 * process works out the LFO step and the mode for the chunk, then runs a per-sample body through
 * runInsertStage, which is given the fade. The structure is swapped only while that fade is at
 * zero, at the start of a chunk, so the modes never share state. After the samples, a check on the
 * running values clears the stage if one is no longer finite.
 */
#include "dsp/fx/space/ChorusStage.h"

#include "dsp/fx/space/StageMath.h"

#include <cmath>
#include <numbers>

namespace ostrel::space
{
namespace
{
constexpr int chorusMode = 0, flangerMode = 1; // and 2 the phaser

constexpr float kFlangerFeedback = 0.55f;
constexpr float kPhaserFeedback = 0.4f;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// 0..1 sweeps of the LFO at phase (0..1 cycles) for the left side, from its low point, and for the
// right side a quarter cycle later.
std::array<float, 2> sweepsAt (double phase) noexcept
{
    // The right side reads the curve a quarter cycle ahead: phase 0 gives 0 and 0.5, phase 0.25
    // gives 0.5 and 1.
    const auto angle = (float) (kTwoPi * phase);
    return {0.5f - 0.5f * std::cos (angle), 0.5f + 0.5f * std::sin (angle)};
}
} // namespace

void ChorusStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // Must hold the longest tap, 20 ms for the chorus here and 5.75 ms for the flanger below;
    // raising the delays in process means raising these lengths too.
    ring.resize ((int) (0.04 * newSampleRate) + 8);
    for (auto& side : flangerRings)
        side.resize ((int) (0.012 * newSampleRate) + 8);
    reset();
}

// Leaves the fade alone, since process also calls this in the middle of its work; reset() zeroes
// it separately.
void ChorusStage::clear() noexcept
{
    for (auto* rings : {&ring, &flangerRings[0], &flangerRings[1]})
        rings->clear();
    lfoPhase = 0.0;
    // The negative value makes the next process start at the set depth instead of gliding up to
    // it.
    depth = -1.0f;
    delay.fill (0.0);
    allPassHz.fill (0.0f);
    phaserStates.fill ({});
    phaserFeedback.fill (0.0f);
}

void ChorusStage::process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto& p = *chunk.params;
    if (!p.choOn && fade <= 0.0f)
        return;
    const auto sr = sampleRate;

    // LFO: free at the rate, or one cycle per synced length (beats, or bars when negative).
    const auto syncBeats = kSyncBeats[(size_t) std::clamp (p.choSync, 0, (int) kSyncBeats.size() - 1)];
    // A zero entry in the beat table selects the free-running rate.
    const bool synced = !isExactlyZero (syncBeats);
    const auto tempo = std::clamp (chunk.bpm, 30.0, 300.0);
    // A length of -2 in a bar of 4 beats gives a cycle of 8 beats.
    const auto periodBeats = syncBeats > 0.0 ? syncBeats : -syncBeats * std::max (1, chunk.beatsPerBar);
    const auto beatStep = tempo / 60.0 / sr;
    const auto phaseStep = synced ? beatStep / periodBeats : (double) clampSetting (p.choRate, 0.05f, 50.0f) / sr;
    // While the host plays, the synced LFO is pulled onto its position without jumping.
    const bool locked = synced && chunk.playing;
    const auto lockCoef = onePole (0.5, sr);
    const auto hostCycle = [periodBeats] (double beat)
    {
        const auto cycle = beat / periodBeats;
        // floor keeps the result in 0..1 before beat zero as well: -0.25 becomes 0.75.
        return cycle - std::floor (cycle);
    };

    // A change of mode fades the stage out and back in with the new structure.
    const auto mode = std::clamp (p.choMode, 0, 2);
    // Nothing is audible at zero fade, so the state can be wiped, the mode switched and the phase
    // set straight to the host's position.
    if (fade <= 0.0f)
    {
        clear();
        modeInUse = mode;
        if (synced)
            lfoPhase = hostCycle (chunk.beatPos);
    }
    // A newly chosen mode counts as off until the old one has faded out and a later chunk takes it
    // over above.
    const bool on = p.choOn && mode == modeInUse;

    const auto depthTarget = percent (p.choDepth), mix = percent (p.choMix);
    if (depth < 0.0f)
        depth = depthTarget;
    const auto depthCoef = coefficient (0.05, sr);
    const auto msToSamples = 0.001 * sr;
    const auto piOverRate = (float) (std::numbers::pi / sr);
    // Keeps the argument of tan below half pi, where it would blow up.
    const auto highestHz = (float) (0.45 * sr);
    const auto activeMode = modeInUse;

    runInsertStage (fade, on, chunk.fadeStep, left, right, n,
                    [&] (float& l, float& r, int i)
                    {
                        lfoPhase += phaseStep;
                        if (locked)
                        {
                            auto error = hostCycle (chunk.beatPos + i * beatStep) - lfoPhase;
                            // Takes the shorter way round the cycle: phase 0.95 against a host at
                            // 0.05 gives -0.9, which becomes +0.1, so the LFO moves forward over
                            // the wrap.
                            error -= std::round (error);
                            lfoPhase += error * lockCoef;
                        }
                        lfoPhase -= std::floor (lfoPhase);
                        depth += (depthTarget - depth) * depthCoef;
                        const auto sweep = sweepsAt (lfoPhase);
                        std::array<float*, 2> sides{&l, &r};
                        // The rings take the voice as faded, so the taps start without a step.

                        if (activeMode == chorusMode)
                        {
                            ring.push ((0.5f * l + 0.5f * r) * fade);
                            for (size_t k = 0; k < 2; ++k)
                            {
                                // At full depth the tap sweeps 8 to 20 ms, at half depth 8 to 14
                                // ms.
                                delay[k] = (8.0 + 12.0 * depth * sweep[k]) * msToSamples;
                                const auto tap = ring.interpolate ((double) ring.writeIndex - 1.0 - delay[k]);
                                *sides[k] += (tap - *sides[k]) * mix;
                            }
                        }
                        else if (activeMode == flangerMode)
                        {
                            for (size_t k = 0; k < 2; ++k)
                            {
                                auto& side = flangerRings[k];
                                delay[k] = (0.25 + 5.5 * depth * sweep[k]) * msToSamples;
                                // Read before the push, because the sample pushed next contains
                                // this tap as feedback. The shortest delay, 0.25 ms, is 12 samples
                                // at 48 kHz.
                                const auto tap = side.interpolate ((double) side.writeIndex - delay[k]);
                                // The fade scales only the incoming voice; the feedback already in
                                // the ring keeps its level.
                                side.push (cleanSample (*sides[k] * fade + kFlangerFeedback * tap));
                                *sides[k] += (tap - *sides[k]) * mix;
                            }
                        }
                        else
                        {
                            for (size_t k = 0; k < 2; ++k)
                            {
                                // The top of the sweep is 300 * 2^4.2, about 5514 Hz.
                                allPassHz[k] = 300.0f * std::exp2 (4.2f * depth * sweep[k]);
                                const auto t = std::tan (piOverRate * std::min (allPassHz[k], highestHz));
                                // First-order all-pass coefficient: near -1 for a low corner and 0
                                // at a quarter of the sample rate.
                                const auto a = (t - 1.0f) / (t + 1.0f);
                                auto v = *sides[k] + kPhaserFeedback * phaserFeedback[k];
                                for (auto& state : phaserStates[k])
                                {
                                    const auto y = a * v + state;
                                    // Needs the section's input, so v may be replaced by the
                                    // output only after this line.
                                    state = v - a * y;
                                    v = y;
                                }
                                phaserFeedback[k] = cleanSample (v);
                                *sides[k] += (v - *sides[k]) * mix;
                            }
                        }
                    });

    // These values feed their own next value, so a NaN would stay for good if it were not caught
    // here.
    bool broken = !std::isfinite (lfoPhase);
    for (const auto& states : phaserStates)
        for (const auto state : states)
            broken = broken || !std::isfinite (state);
    if (broken)
    {
        clear();
        // The state is blank now, so the requested mode can start at once without waiting for a
        // fade.
        modeInUse = mode;
    }
}
} // namespace ostrel::space
