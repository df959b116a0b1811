#pragma once

#include "dsp/vocoder/OstrelEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

using MidiKeySlots = std::array<ostrel::OstrelEngine::MidiKey, ostrel::OstrelEngine::numMidiKeys>;

// What one MIDI message does to the key slots.
struct MidiKeyEvent
{
    enum class Kind
    {
        other, // changes nothing and does not split the engine call
        noteOn,
        noteOff,
        allNotesOff // controller 120 or 123
    };

    Kind kind = Kind::other;
    int note = 0;
    float velocity = 0.0f; // data2 / 127
};

// Reads one message of any channel; messages shorter than 3 bytes are `other`.
MidiKeyEvent readMidiKeyEvent (const juce::uint8* data, int size) noexcept;

// The slot a note on takes: the highest-numbered slot already on the note, else the first free and
// silent one, else the quietest (ties to the lower index).
int chooseMidiKeySlot (const MidiKeySlots&, int note) noexcept;

// Writes a note on (note, velocity, held and the two detuned increments), a note off or all notes off.
// Levels and oscillator phases stay the engine's.
void applyMidiKeyEvent (MidiKeySlots&, const MidiKeyEvent&, double sampleRate) noexcept;

// Plays the key events of the chunk [offset, offset + n) of a host block's list into the slots, and
// calls runSegment (from, to) for each non-empty stretch of the chunk between them, so that every
// event takes effect at its own sample. Events of other chunks are left alone.
template <typename RunSegment>
void playMidiKeys (const juce::MidiBuffer& midi, int offset, int n, MidiKeySlots& slots, double sampleRate,
                   RunSegment&& runSegment)
{
    int pos = 0;
    for (auto it = midi.findNextSamplePosition (offset); it != midi.cend(); ++it)
    {
        const auto message = *it;
        if (message.samplePosition >= offset + n)
            break;

        const auto event = readMidiKeyEvent (message.data, message.numBytes);
        if (event.kind == MidiKeyEvent::Kind::other)
            continue;

        const auto at = std::max (0, message.samplePosition - offset);
        if (at > pos)
        {
            runSegment (pos, at);
            pos = at;
        }
        applyMidiKeyEvent (slots, event, sampleRate);
    }

    if (n > pos)
        runSegment (pos, n);
}
