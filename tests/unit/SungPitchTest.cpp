// What a singer hears on a sung vibrato and a glide: a "Synthetic" harmony voice sits on its note and
// hard tune with formants kept holds the scale note, both fed a known pitch and through the whole
// plug-in with its own pitch tracking.
#include "dsp/core/DspMath.h"
#include "dsp/fx/lead/KeyCorrection.h"
#include "dsp/harmony/NaturalHarmony.h"
#include "tests/support/LeadFxHarness.h"
#include "tests/support/ProcessorRig.h"
#include "tests/support/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace ostrel::test;

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr double kLimitCents = 3.0;
constexpr int kAMajorRoot = 9, kMajor = 1;

double hzOf (double note)
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

struct Singing
{
    const char* name;
    std::vector<float> hz; // sung pitch per sample
};

// A3 with a 5.5 Hz vibrato of 30 cents either way, and a glide up from A3 by two semitones a second.
std::vector<Singing> singing (int samples)
{
    return {{"vibrato", vibratoPitch (220.0, samples, kRate, 5.5, 30.0)},
            {"glide", vibratoPitch (220.0, samples, kRate, 5.5, 0.0, 2.0)}};
}

// The notes as a reference in Hz, 0 (not measured) where there is no note and within `guard` samples of
// any change of note.
std::vector<float> steadyNotes (const std::vector<double>& notes, int guard)
{
    std::vector<float> hz (notes.size(), 0.0f);
    for (size_t i = 0; i < notes.size(); ++i)
        hz[i] = notes[i] < 0.0 ? 0.0f : (float) hzOf (notes[i]);
    for (int i = 1; i < (int) notes.size(); ++i)
        if (std::abs (notes[(size_t) i] - notes[(size_t) i - 1]) > 1.0e-6)
            for (auto j = std::max (0, i - guard); j < std::min ((int) notes.size(), i + guard); ++j)
                hz[(size_t) j] = 0.0f;
    return hz;
}

// The in-scale note nearest to the sung pitch, as hard tune hears it, `delay` samples later.
std::vector<double> scaleNotes (const std::vector<float>& hz, int delay)
{
    std::vector<double> notes (hz.size(), -1.0);
    for (size_t i = (size_t) delay; i < hz.size(); ++i)
    {
        const auto note = (float) ostrel::noteOf (hz[i - (size_t) delay]);
        notes[i] = note + ostrel::correctionTo (note, kAMajorRoot, kMajor);
    }
    return notes;
}

TEST (SungPitch, SyntheticVoiceSitsOnItsNoteWhenToldThePitch)
{
    // The renderer is given the exact sung pitch and a shift to a fixed note (E4) with it.
    constexpr double target = 64.0;
    const int samples = (int) (3.0 * kRate);
    for (const auto& sung : singing (samples))
    {
        ostrel::NaturalHarmony harmony;
        harmony.prepare (kRate);
        harmony.singing.singer = ostrel::Singer::synthetic;
        harmony.singing.recordBalance = false;
        harmony.voices[0].on = true;

        const auto voice = harmonicToneAlong (sung.hz, kRate);
        std::vector<float> shifts (8 * (size_t) samples, std::numeric_limits<float>::quiet_NaN());
        for (size_t i = 0; i < (size_t) samples; ++i)
            shifts[8 * i] = (float) (target - ostrel::noteOf (sung.hz[i]));
        std::vector<float> left ((size_t) samples), right ((size_t) samples);
        for (int start = 0; start < samples; start += kBlock)
            harmony.render (voice.data() + start, sung.hz.data() + start, shifts.data() + 8 * start,
                            left.data() + start, right.data() + start, std::min (kBlock, samples - start));

        const std::vector<float> reference ((size_t) samples, (float) hzOf (target));
        EXPECT_LT (centsRmsAgainst (left, kRate, reference, (int) kRate, samples - 1), kLimitCents) << sung.name;
    }
}

TEST (SungPitch, HardTuneHoldsTheScaleNoteWhenToldThePitch)
{
    const int samples = (int) (3.0 * kRate);
    for (const auto& sung : singing (samples))
    {
        LeadFxHarness lead;
        lead.params.pitchOn = true;
        lead.params.pitchKeep = true;
        lead.params.pitchTune = 100.0f;
        lead.params.pitchSpeed = 0.0f;
        lead.fx.keyRoot = kAMajorRoot;
        lead.fx.keyScale = kMajor;
        const auto out = lead.run (harmonicToneAlong (sung.hz, kRate), sung.hz);

        const auto reference = steadyNotes (scaleNotes (sung.hz, lead.fx.shifterLatency), (int) (0.04 * kRate));
        EXPECT_LT (centsRmsAgainst (out, kRate, reference, (int) kRate, samples - 1), kLimitCents) << sung.name;
    }
}

// The engine's pitch and the shift of voice 0 as the plug-in produced them, left unchanged.
struct StreamTap : OstrelProcessor::EngineStreamOverride
{
    std::vector<float> pitch, shift;
    void replace (float* pitchHz, float* voiceShifts, int n) noexcept override
    {
        for (int i = 0; i < n; ++i)
        {
            pitch.push_back (pitchHz[i]);
            shift.push_back (voiceShifts[8 * i]);
        }
    }
};

std::vector<float> sing (ProcessorRig& rig, const std::vector<float>& hz)
{
    const auto voice = harmonicToneAlong (hz, kRate, 0.3f);
    rig.run ((int) voice.size(), [&] (int, int i) { return voice[(size_t) i]; });
    return rig.out[0];
}

TEST (SungPitch, SyntheticVoiceSitsOnItsNoteThroughThePlugIn)
{
    // A "+3rd" in A major over the plug-in's own pitch tracking: C#4 over A3, and on up the scale with
    // the glide. The note the voice was given is the engine's shift plus the tracked note.
    const int samples = (int) (3.0 * kRate);
    for (const auto& sung : singing (samples))
    {
        ProcessorRig rig ({{"engMode", 0},
                           {"v0On", 1},
                           {"v0Int", 6},
                           {"keyAuto", 0},
                           {"root", kAMajorRoot},
                           {"scale", kMajor},
                           {"singer", 3},
                           {"wetSolo", 1},
                           {"hBal", 0},
                           {"hGlide", 0}});
        StreamTap tap;
        rig.processor->setEngineStreamOverride (&tap);
        const auto out = sing (rig, sung.hz);

        std::vector<double> notes ((size_t) samples, -1.0);
        for (size_t i = 0; i < (size_t) samples; ++i)
            if (tap.pitch[i] > 0.0f && std::isfinite (tap.shift[i]))
                notes[i] = std::round (tap.shift[i] + ostrel::noteOf (tap.pitch[i]));
        EXPECT_NEAR (notes[(size_t) (0.3 * kRate)], 61.0, 1.0e-9) << sung.name;
        const auto reference = steadyNotes (notes, (int) (0.06 * kRate));
        EXPECT_LT (centsRmsAgainst (out, kRate, reference, (int) kRate, samples - 1), kLimitCents) << sung.name;
    }
}

TEST (SungPitch, HardTuneHoldsTheScaleNoteThroughThePlugIn)
{
    const int samples = (int) (3.0 * kRate);
    for (const auto& sung : singing (samples))
    {
        ProcessorRig rig ({{"engMode", 0},
                           {"pitchOn", 1},
                           {"pitchKeep", 1},
                           {"pitchTune", 100},
                           {"pitchSpeed", 0},
                           {"keyAuto", 0},
                           {"root", kAMajorRoot},
                           {"scale", kMajor}});
        rig.processor->setEngineStreamOverride (nullptr);
        const auto out = sing (rig, sung.hz);

        const auto latency = rig.processor->getLatencySamples();
        const auto reference = steadyNotes (scaleNotes (sung.hz, latency), (int) (0.04 * kRate));
        EXPECT_LT (centsRmsAgainst (out, kRate, reference, (int) kRate, samples - 1), kLimitCents) << sung.name;
    }
}
} // namespace
