/*
 * Names the integers that the parameters store for each choice, so that switches and tests need no
 * bare numbers.
 */
#pragma once

// Index values of the engine's choice fields (EngineParams), by name.
namespace ostrel
{
namespace bandMode
{
constexpr int keyLocked = 0, classicEven = 1, hybrid = 2;
}

namespace era
{
constexpr int cleanDigital = 0, analogBank = 1, lofiRadio = 2, hdSpectral = 3, talkbox = 4, retro78 = 5, whisper = 6,
              robot = 7, space = 8;
}

namespace carrier
{
// Also used as bit positions in LaneUse::carriers and as indices into carrierSample's value table.
constexpr int pad = 0, sawChoir = 1, songChords = 2, noise = 3, hiHat = 4, shaker = 5, kick = 6, click = 7, snare = 8,
              muted = 9, laneSample = 10, harmony = 11, midiKeys = 12;
}

namespace voicing
{
// chordBankHash packs this into two bits, so values must stay within 0..3.
constexpr int close = 0, spread = 1, octaves = 2, bassOnly = 3;
}

namespace harmonyMode
{
constexpr int key = 0, chords = 1;
}

namespace arrangement
{
constexpr int asSet = 0, tightPop = 1, soulRnB = 2, gospel = 3, electronic = 4, cinematic = 5, minimal = 6;
}
} // namespace ostrel
