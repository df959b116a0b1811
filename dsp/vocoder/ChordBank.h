#pragma once

#include "dsp/core/BlepSaw.h"

#include <array>

namespace ostrel
{

// Two detuned saws per chord note, up to four notes.
using ChordBank = std::array<BlepSaw, 8>;

// The MIDI notes a bank plays for a chord laid out by a `voicing` choice: tones are pitch classes (any
// integers), count how many of them there are (at most four are used), root the chord's root.
// Returns the number of notes (0..4).
int chordBankNotes (const int* tones, int count, int root, int voicing, std::array<int, 4>& notes) noexcept;

// Tunes the bank to the chord: each note gets a saw detuned down and one up by half of detuneCents;
// phases are kept, unused saws stop. active receives the number of sounding saws.
void setChordBank (ChordBank& bank, const int* tones, int count, int root, int voicing, float detuneCents,
                   double sampleRate, int& active) noexcept;

} // namespace ostrel
