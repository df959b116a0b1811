// dsp/fx: the effect chains: lead/ (VocalFX and its stages), space/ (SpaceFX and its stages), the leveller,
// the key, and here the per-chunk settings records the audio path builds (FxParams, VocalFxParams, LevelParams).
#pragma once

#include "dsp/fx/EffectKey.h"
#include "dsp/fx/LevelParams.h"
#include "dsp/fx/PlainFields.h"

namespace ostrel
{
// Settings of one space-effect chain (tone, double, chorus, widen, delay, reverb) and its leveller,
// built once per chunk.
struct FxParams
{
    bool toneOn = false;
    float tnLow = 80.0f;     // Hz
    float tnHigh = 20000.0f; // Hz
    float tnRes = 0.0f;      // 0..100
    float tnBody = 0.0f;     // dB
    float tnPres = 0.0f;     // dB
    float tnAir = 0.0f;      // dB
    float tnDrive = 0.0f;    // 0..100
    bool tnAuto = true;

    bool dblOn = false;
    int dblStyle = 0; // 0 Natural, 1 Wobbly
    float dblWidth = 70.0f;
    float dblMix = 50.0f;
    float dblTight = 50.0f;

    bool choOn = false;
    float choRate = 0.6f; // Hz
    float choDepth = 50.0f;
    float choMix = 50.0f;
    int choMode = 0; // 0 Chorus, 1 Flanger, 2 Phaser
    int choSync = 0; // index into kSyncBeats

    bool wdOn = false;
    float wdWidth = 150.0f; // 0..200
    float wdSpread = 40.0f;

    bool dlyOn = false;
    int dlyTime = 3; // index into kDelayBeats
    bool dlyPing = true;
    float dlyFb = 30.0f;
    float dlyTone = 50.0f;
    float dlyDuck = 30.0f;
    float dlyMix = 30.0f;
    float dlyThrow = 0.0f;
    float dlyWash = 0.0f;
    int dlyPitch = 0; // index into kPitchRatio
    int dlyChoir = 0; // 0 Off, 1 Thirds, 2 Octaves, 3 Full choir

    bool rvbOn = false;
    float rvbSize = 45.0f;
    float rvbDamp = 50.0f;
    float rvbPre = 20.0f; // ms
    float rvbMix = 25.0f;
    float rvbGate = 0.0f;
    float rvbShimmer = 0.0f;
    float rvbDuck = 0.0f; // dB, 0..24

    LevelParams level;
    bool lvlSpace = false; // "Space From Dry Voice": the sends take the leveller's gain back off
    int keyRoot = -1;      // 0..11, -1 none
    int keyScale = 0;      // 0..5
    float heldPitchHz = 0.0f;
};

// Chorus sync in beats: Free, 1 beat; negative values count bars.
inline constexpr std::array<double, 5> kSyncBeats{0.0, 1.0, -1.0, -2.0, -4.0};
inline constexpr std::array<double, 7> kDelayBeats{0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 4.0};
// Delay repeat pitch: Off, octave up, octave down, fifth up.
inline constexpr std::array<double, 4> kPitchRatio{1.0, 2.0, 0.5, 1.4983070768766815};

// The fields filled straight from one parameter each.
inline constexpr std::array<PlainField<FxParams>, 43> kFxFields{{
    {"toneOn", &FxParams::toneOn},     {"tnLow", &FxParams::tnLow},           {"tnHigh", &FxParams::tnHigh},
    {"tnRes", &FxParams::tnRes},       {"tnBody", &FxParams::tnBody},         {"tnPres", &FxParams::tnPres},
    {"tnAir", &FxParams::tnAir},       {"tnDrive", &FxParams::tnDrive},       {"tnAuto", &FxParams::tnAuto},
    {"dblOn", &FxParams::dblOn},       {"dblStyle", &FxParams::dblStyle},     {"dblWidth", &FxParams::dblWidth},
    {"dblMix", &FxParams::dblMix},     {"dblTight", &FxParams::dblTight},     {"choOn", &FxParams::choOn},
    {"choRate", &FxParams::choRate},   {"choDepth", &FxParams::choDepth},     {"choMix", &FxParams::choMix},
    {"choMode", &FxParams::choMode},   {"choSync", &FxParams::choSync},       {"wdOn", &FxParams::wdOn},
    {"wdWidth", &FxParams::wdWidth},   {"wdSpread", &FxParams::wdSpread},     {"dlyOn", &FxParams::dlyOn},
    {"dlyTime", &FxParams::dlyTime},   {"dlyPing", &FxParams::dlyPing},       {"dlyFb", &FxParams::dlyFb},
    {"dlyTone", &FxParams::dlyTone},   {"dlyDuck", &FxParams::dlyDuck},       {"dlyMix", &FxParams::dlyMix},
    {"dlyThrow", &FxParams::dlyThrow}, {"dlyWash", &FxParams::dlyWash},       {"dlyPitch", &FxParams::dlyPitch},
    {"dlyChoir", &FxParams::dlyChoir}, {"rvbOn", &FxParams::rvbOn},           {"rvbSize", &FxParams::rvbSize},
    {"rvbDamp", &FxParams::rvbDamp},   {"rvbPre", &FxParams::rvbPre},         {"rvbMix", &FxParams::rvbMix},
    {"rvbGate", &FxParams::rvbGate},   {"rvbShimmer", &FxParams::rvbShimmer}, {"rvbDuck", &FxParams::rvbDuck},
    {"lvlSpace", &FxParams::lvlSpace},
}};

// One chain's record from the plain values of kFxFields and kLevelFields (in their order), the key
// in use (see spaceEffectKey) and the engine's held pitch.
inline FxParams fxParamsFrom (std::span<const float, kFxFields.size()> fxValues,
                              std::span<const float, kLevelFields.size()> levelValues, EffectKey key,
                              float heldPitchHz) noexcept
{
    auto p = recordFrom (kFxFields, fxValues);
    p.level = levelParamsFrom (levelValues);
    p.keyRoot = key.root;
    p.keyScale = key.scale;
    p.heldPitchHz = heldPitchHz;
    return p;
}
} // namespace ostrel
