#pragma once

#include <array>

namespace ostrel
{

// The 14 interval choices of a harmony voice ("-2 oct" .. "+2 oct"): chromatic size in semitones (the
// thirds and sixths sit halfway, resolved by the key), whether the choice needs a key, and its size
// in steps of a seven-note scale.
inline constexpr std::array<float, 14> kHarmSemis{-24.0f, -12.0f, -7.0f, -5.0f, -3.5f, 0.0f,  3.5f,
                                                  5.0f,   7.0f,   8.5f,  12.0f, 15.5f, 19.0f, 24.0f};
inline constexpr std::array<bool, 14> kHarmNeedsKey{false, false, false, false, true, false, true,
                                                    false, false, true,  false, true, false, false};
inline constexpr std::array<int, 14> kHarmSteps{-14, -7, -4, -3, -2, 0, 2, 3, 4, 5, 7, 9, 11, 14};
// "Electronic" replaces each choice by a stacked-fourths one.
inline constexpr std::array<int, 14> kQuartal{0, 1, 2, 3, 3, 5, 7, 7, 8, 8, 10, 10, 12, 13};

constexpr int kIntervalChoices = 14;
constexpr int kUnisonChoice = 5;

// The note an interval choice gives above or below a sung note. In key, the interval counts scale
// steps; otherwise (or in "Chromatic") semitones, and ok turns false for a choice that needs a key.
int harmonyNote (int sung, int choice, int root, int scale, bool inKey, bool& ok) noexcept;

// The nearest scale note to a (fractional) note; of two equally near, the upper one.
float snapToScale (float note, int root, int scale) noexcept;

// Pitch classes a voice may be pulled onto (a chord, possibly extended, or held MIDI keys), in order.
struct ChordTones
{
    std::array<int, 12> pc{};
    int count = 0;

    // Index of the note's pitch class among the tones, -1 when it is none of them.
    int indexOf (int note) const noexcept;
    bool contains (int note) const noexcept { return indexOf (note) >= 0; }
    // Adds a pitch class unless it is already there.
    void add (int note) noexcept;
};

// Notes already given to earlier voices in this control tick.
struct TakenNotes
{
    std::array<int, 8> notes{};
    int count = 0;

    int occurrences (int note) const noexcept;
    void add (int note) noexcept;
};

// What the chord-tone search of one voice weighs.
struct ChordToneSearch
{
    const ChordTones& tones;
    const TakenNotes& taken;
    int sung;          // the held sung note
    int plain;         // the note the interval gives
    int previousVoice; // the voice's previous note, -1 for none (and in "Gospel", which moves it by octaves)
    int keyRoot;       // root whose scale costs extra (-1: none)
    int scale;

    // Cost of candidate x; 1e9 when it is not a usable chord tone on the voice's side of the sung note.
    double cost (int x) const noexcept;
};

constexpr double kUnusableTone = 1e9;

// The chord tone a voice takes instead of its plain note, keeping its previous note (prev, -1 none)
// while that is nearly as good. Returns plain when no candidate within a fifth is usable.
int chordHarmonyNote (const ChordToneSearch& search, int prev) noexcept;

} // namespace ostrel
