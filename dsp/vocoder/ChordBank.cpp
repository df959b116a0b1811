/*
 * Turns a chord into up to four MIDI notes and tunes a pair of saws to each. setChordBank gets the
 * notes from chordBankNotes and writes only increments, filling the bank from the front so that
 * the first `active` saws are the sounding ones.
 */
#include "dsp/vocoder/ChordBank.h"

#include "dsp/core/PitchClass.h"
#include "dsp/vocoder/EngineChoices.h"

#include <algorithm>

namespace ostrel
{

int chordBankNotes (const int* tones, int count, int root, int voicingChoice, std::array<int, 4>& notes) noexcept
{
    std::array<int, 4> pc{};
    const int used = std::clamp (count, 0, 4);
    for (int i = 0; i < used; ++i)
        pc[(size_t) i] = pitchClass (tones[i] - root);
    // Tones count as root, third, fifth, seventh by position; a missing fifth becomes 7 semitones.
    const int fifth = count >= 3 ? pc[2] : 7;

    switch (voicingChoice)
    {
    case voicing::spread:
        // A on root 9 with intervals 0, 4, 7, 10 gives 45, 64, 73, 79; without a seventh the top
        // note is the root's octave, 81.
        notes = {root + 36, root + 48 + fifth, root + 60 + (count >= 2 ? pc[1] : 4),
                 root + 60 + (count >= 4 ? pc[3] : 12)};
        return 4;
    case voicing::octaves:
        notes = {root + 36, root + 48, root + 48 + fifth, root + 60};
        return 4;
    case voicing::bassOnly:
        notes = {root + 36, root + 48, 0, 0};
        return 2;
    default:
        for (int i = 0; i < used; ++i)
            notes[(size_t) i] = root + 48 + pc[(size_t) i];
        return used;
    }
}

void setChordBank (ChordBank& bank, const int* tones, int count, int root, int voicingChoice, float detuneCents,
                   double sampleRate, int& active) noexcept
{
    std::array<int, 4> notes{};
    const int noteCount = chordBankNotes (tones, count, root, voicingChoice, notes);
    const double half = (double) detuneCents / 200.0; // semitones

    // Stops saws left over from a larger chord.
    for (size_t i = 0; i < bank.size(); ++i)
        bank[i].increment = 0.0;
    for (size_t i = 0; i < (size_t) noteCount; ++i)
    {
        bank[2 * i].increment = noteIncrement (notes[i] - half, sampleRate);
        bank[2 * i + 1].increment = noteIncrement (notes[i] + half, sampleRate);
    }
    active = 2 * noteCount;
}

} // namespace ostrel
