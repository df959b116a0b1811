// Stage 2, chorus with its three modes: Chorus (one swept tap a side on the mono voice, 8..20 ms),
// Flanger (a short swept delay a side with feedback, 0.25..5.75 ms) and Phaser (six swept all-pass
// sections a side with feedback, 300 Hz up to 5.5 kHz). One LFO sweeps them, the right side a quarter
// cycle after the left; it runs free at the rate or, synced, locks to the host's beat position.
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/space/StageMath.h"

#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
enum ChorusMode : int
{
    chorusMode = 0,
    flangerMode = 1,
    phaserMode = 2
};

constexpr float kFlangerFeedback = 0.55f;
constexpr float kPhaserFeedback = 0.4f;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// 0..1 sweeps of the LFO at phase (0..1 cycles) for the left side, from its low point, and for the
// right side a quarter cycle later.
std::array<float, 2> sweepsAt (double phase) noexcept
{
    const auto angle = (float) (kTwoPi * phase);
    return {0.5f - 0.5f * std::cos (angle), 0.5f + 0.5f * std::sin (angle)};
}
} // namespace

void SpaceFX::clearChorus() noexcept
{
    chorusRing.clear();
    for (auto& ring : flangerRings)
        ring.clear();
    chorusPhase = 0.0;
    chorusDepth = -1.0f;
    chorusDelay.fill (0.0);
    phaserHz.fill (0.0f);
    for (auto& states : phaserStates)
        states.fill (0.0f);
    phaserFeedback.fill (0.0f);
}

void SpaceFX::chorus (float* left, float* right, int n) noexcept
{
    const auto& p = *params;
    auto& fade = stageFade[2];
    if (!p.choOn && fade <= 0.0f)
        return;
    const auto sr = sampleRate;

    // LFO: free at the rate, or one cycle per synced length (beats, or bars when negative).
    const auto syncBeats = kSyncBeats[(size_t) std::clamp (p.choSync, 0, (int) kSyncBeats.size() - 1)];
    const bool synced = !isExactlyZero (syncBeats);
    const auto tempo = std::clamp (bpm, 30.0, 300.0);
    const auto periodBeats = syncBeats > 0.0 ? syncBeats : -syncBeats * std::max (1, beatsPerBar);
    const auto beatStep = tempo / 60.0 / sr;
    const auto phaseStep = synced ? beatStep / periodBeats : (double) space::clampSetting (p.choRate, 0.05f, 50.0f) / sr;
    // While the host plays, the synced LFO is pulled onto its position without jumping.
    const bool locked = synced && playing;
    const auto lockCoef = onePole (0.5, sr);
    const auto hostCycle = [periodBeats] (double beat)
    {
        const auto cycle = beat / periodBeats;
        return cycle - std::floor (cycle);
    };

    // A change of mode fades the stage out and back in with the new structure.
    const auto mode = std::clamp (p.choMode, 0, 2);
    if (fade <= 0.0f)
    {
        clearChorus();
        chorusModeInUse = mode;
        if (synced)
            chorusPhase = hostCycle (beatPos);
    }
    const bool on = p.choOn && mode == chorusModeInUse;

    const auto depthTarget = space::percent (p.choDepth), mix = space::percent (p.choMix);
    if (chorusDepth < 0.0f)
        chorusDepth = depthTarget;
    const auto depthCoef = space::coefficient (0.05, sr);
    const auto msToSamples = 0.001 * sr;
    const auto piOverRate = (float) (std::numbers::pi / sr);
    const auto highestHz = (float) (0.45 * sr);
    const auto activeMode = chorusModeInUse;

    space::runInsertStage (fade, on, fadeStep, left, right, n,
                           [&] (float& l, float& r, int i)
                           {
                               chorusPhase += phaseStep;
                               if (locked)
                               {
                                   auto error = hostCycle (beatPos + i * beatStep) - chorusPhase;
                                   error -= std::round (error);
                                   chorusPhase += error * lockCoef;
                               }
                               chorusPhase -= std::floor (chorusPhase);
                               chorusDepth += (depthTarget - chorusDepth) * depthCoef;
                               const auto sweep = sweepsAt (chorusPhase);
                               std::array<float*, 2> sides{&l, &r};
                               // The rings take the voice as faded, so the taps start without a step.

                               if (activeMode == chorusMode)
                               {
                                   chorusRing.push ((0.5f * l + 0.5f * r) * fade);
                                   for (size_t k = 0; k < 2; ++k)
                                   {
                                       chorusDelay[k] = (8.0 + 12.0 * chorusDepth * sweep[k]) * msToSamples;
                                       const auto tap = chorusRing.interpolate ((double) chorusRing.writeIndex - 1.0 -
                                                                                chorusDelay[k]);
                                       *sides[k] += (tap - *sides[k]) * mix;
                                   }
                               }
                               else if (activeMode == flangerMode)
                               {
                                   for (size_t k = 0; k < 2; ++k)
                                   {
                                       auto& ring = flangerRings[k];
                                       chorusDelay[k] = (0.25 + 5.5 * chorusDepth * sweep[k]) * msToSamples;
                                       const auto tap = ring.interpolate ((double) ring.writeIndex - chorusDelay[k]);
                                       ring.push (space::cleanSample (*sides[k] * fade + kFlangerFeedback * tap));
                                       *sides[k] += (tap - *sides[k]) * mix;
                                   }
                               }
                               else
                               {
                                   for (size_t k = 0; k < 2; ++k)
                                   {
                                       phaserHz[k] = 300.0f * std::exp2 (4.2f * chorusDepth * sweep[k]);
                                       const auto t = std::tan (piOverRate * std::min (phaserHz[k], highestHz));
                                       const auto a = (t - 1.0f) / (t + 1.0f);
                                       auto v = *sides[k] + kPhaserFeedback * phaserFeedback[k];
                                       for (auto& state : phaserStates[k])
                                       {
                                           const auto y = a * v + state;
                                           state = v - a * y;
                                           v = y;
                                       }
                                       phaserFeedback[k] = space::cleanSample (v);
                                       *sides[k] += (v - *sides[k]) * mix;
                                   }
                               }
                           });

    bool broken = !std::isfinite (chorusPhase);
    for (const auto& states : phaserStates)
        for (const auto state : states)
            broken = broken || !std::isfinite (state);
    if (broken)
    {
        clearChorus();
        chorusModeInUse = mode;
    }
}
} // namespace ostrel
