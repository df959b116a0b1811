/*
 * Fills one settings record from a flat run of floats. kVocalFxFields pairs each parameter id with
 * a member, and vocalFxParamsFrom hands the list to recordFrom, which puts value i into the member
 * of entry i. The member's type picks the conversion: a bool is on above 0.5, an int is truncated
 * toward zero, a float is stored as it is. Values are not limited to their ranges here, so an
 * index into one of the tables arrives just as its parameter gave it.
 */
#pragma once

#include "dsp/fx/PlainFields.h"

namespace ostrel
{
// Settings of the seven lead effects (tune, ring, drive, metal, sweep, glitch, tape), built once per chunk.
struct VocalFxParams
{
    // Every member has an entry in kVocalFxFields, so these defaults last only in a record not
    // built by vocalFxParamsFrom. A member added without an entry would silently keep its default.
    bool pitchOn = false;
    float pitchSt = 0.0f; // semitones
    float pitchMix = 100.0f;
    bool pitchKeep = true; // keep formants
    float pitchFmt = 0.0f; // semitones
    float pitchTune = 0.0f;
    float pitchSpeed = 40.0f; // ms
    bool pitchInKey = false;
    bool fixedLat = false;

    bool ringOn = false;
    bool ringFollow = false;
    float ringHz = 120.0f;
    float ringRatio = 1.0f;
    float ringMix = 50.0f;

    bool distOn = false;
    int distType = 0; // 0 Tube, 1 Fold, 2 Fuzz, 3 Crush
    float distDrive = 40.0f;
    float distMix = 100.0f;

    bool combOn = false;
    int combOct = 1; // 0 Low .. 3 Top
    float combFb = 70.0f;
    float combMix = 40.0f;
    bool combChord = false;

    bool filtOn = false;
    int filtType = 0; // 0 low-pass, 1 band-pass, 2 high-pass
    int filtRate = 2; // index into kFilterBeats
    float filtFreq = 1200.0f;
    float filtDepth = 60.0f;
    float filtRes = 40.0f;

    bool glitchOn = false;
    int glitchRate = 2; // index into kGlitchSlotsPerBeat
    // As 0 is taken by Random, 1..3 must be lowered by one before indexing divs.
    int glitchDiv = 0;  // 0 Random, 1..3 the lengths of divs
    float glitchChance = 30.0f;
    float glitchRev = 20.0f;

    bool tapeOn = false;
    int tapeLen = 1; // index into kTapeBeats
    float tapeChance = 25.0f;
};

inline constexpr std::array<double, 5> kFilterBeats{1.0, 2.0, 4.0, 8.0, 16.0};
// Slots per beat, not beats per slot: the default index 2 gives 4 slots of a quarter beat. The
// closing 3 breaks the doubling, so a higher index need not mean a finer grid.
inline constexpr std::array<double, 5> kGlitchSlotsPerBeat{1.0, 2.0, 4.0, 8.0, 3.0};
// Glitch repeat lengths in grid slots: 1/2, 1/4, 1/8.
inline constexpr std::array<double, 3> divs{0.5, 0.25, 0.125};
inline constexpr std::array<double, 4> kTapeBeats{0.5, 1.0, 2.0, 4.0};

// The order is the contract with the caller's values. The count must match the entries: a larger
// one still compiles, but leaves a null member pointer for assignPlainFields to write through.
inline constexpr std::array<PlainField<VocalFxParams>, 37> kVocalFxFields{{
    {"pitchOn", &VocalFxParams::pitchOn},
    {"pitchSt", &VocalFxParams::pitchSt},
    {"pitchMix", &VocalFxParams::pitchMix},
    {"pitchKeep", &VocalFxParams::pitchKeep},
    {"pitchFmt", &VocalFxParams::pitchFmt},
    {"pitchTune", &VocalFxParams::pitchTune},
    {"pitchSpeed", &VocalFxParams::pitchSpeed},
    {"pitchInKey", &VocalFxParams::pitchInKey},
    {"fixedLat", &VocalFxParams::fixedLat},
    {"ringOn", &VocalFxParams::ringOn},
    {"ringFollow", &VocalFxParams::ringFollow},
    {"ringHz", &VocalFxParams::ringHz},
    {"ringRatio", &VocalFxParams::ringRatio},
    {"ringMix", &VocalFxParams::ringMix},
    {"distOn", &VocalFxParams::distOn},
    {"distType", &VocalFxParams::distType},
    {"distDrive", &VocalFxParams::distDrive},
    {"distMix", &VocalFxParams::distMix},
    {"combOn", &VocalFxParams::combOn},
    {"combOct", &VocalFxParams::combOct},
    {"combFb", &VocalFxParams::combFb},
    {"combMix", &VocalFxParams::combMix},
    {"combChord", &VocalFxParams::combChord},
    {"filtOn", &VocalFxParams::filtOn},
    {"filtType", &VocalFxParams::filtType},
    {"filtRate", &VocalFxParams::filtRate},
    {"filtFreq", &VocalFxParams::filtFreq},
    {"filtDepth", &VocalFxParams::filtDepth},
    {"filtRes", &VocalFxParams::filtRes},
    {"glitchOn", &VocalFxParams::glitchOn},
    {"glitchRate", &VocalFxParams::glitchRate},
    {"glitchDiv", &VocalFxParams::glitchDiv},
    {"glitchChance", &VocalFxParams::glitchChance},
    {"glitchRev", &VocalFxParams::glitchRev},
    {"tapeOn", &VocalFxParams::tapeOn},
    {"tapeLen", &VocalFxParams::tapeLen},
    {"tapeChance", &VocalFxParams::tapeChance},
}};

// The lead record from the plain values of kVocalFxFields, in their order.
inline VocalFxParams vocalFxParamsFrom (std::span<const float, kVocalFxFields.size()> plainValues) noexcept
{
    // For example plainValues[0] = 1 sets pitchOn, and plainValues[15] = 2 sets distType to 2.
    return recordFrom (kVocalFxFields, plainValues);
}
} // namespace ostrel
