/*
 * Turns raw MIDI bytes into changes of the engine's key slots. readMidiKeyEvent() classifies a
 * message, applyMidiKeyEvent() writes it to the slots, and a note on asks chooseMidiKeySlot()
 * where to go. A released slot keeps its note number, so the same key pressed again finds its old
 * slot unless another note has taken it.
 */
#include "plugin/audio/MidiKeyInput.h"

#include "dsp/core/BlepSaw.h"

#include <cmath>

MidiKeyEvent readMidiKeyEvent (const juce::uint8* data, int size) noexcept
{
    if (data == nullptr || size < 3)
        return {};

    const auto type = data[0] & 0xF0;
    const auto data1 = data[1] & 0x7F;
    const auto data2 = data[2] & 0x7F;

    // A note on with velocity 0 is a note off in MIDI, so it falls through to the next test.
    if (type == 0x90 && data2 > 0)
        return { MidiKeyEvent::Kind::noteOn, data1, (float) data2 / 127.0f };
    if (type == 0x80 || type == 0x90)
        return { MidiKeyEvent::Kind::noteOff, data1, 0.0f };
    if (type == 0xB0 && (data1 == 120 || data1 == 123))
        return { MidiKeyEvent::Kind::allNotesOff, 0, 0.0f };
    return {};
}

int chooseMidiKeySlot (const MidiKeySlots& slots, int note) noexcept
{
    const auto count = (int) slots.size();
    for (int i = count; --i >= 0;)
        if (slots[(size_t) i].note == note)
            return i;

    for (int i = 0; i < count; ++i)
        if (! slots[(size_t) i].held && slots[(size_t) i].level < 0.001f)
            return i;

    int quietest = 0;
    for (int i = 1; i < count; ++i)
        if (slots[(size_t) i].level < slots[(size_t) quietest].level)
            quietest = i;
    // This may take over a held key, since only the level counts here.
    return quietest;
}

void applyMidiKeyEvent (MidiKeySlots& slots, const MidiKeyEvent& event, double sampleRate) noexcept
{
    switch (event.kind)
    {
        case MidiKeyEvent::Kind::noteOn:
        {
            auto& slot = slots[(size_t) chooseMidiKeySlot (slots, event.note)];
            const auto increment = ostrel::noteIncrement (event.note, sampleRate);
            slot.note = event.note;
            // The floor lifts the softest keys: velocity 1 of 127 gives 0.008 and is raised to
            // 0.05.
            slot.velocity = juce::jlimit (0.05f, 1.0f, event.velocity);
            slot.held = true;
            // The two increments sit 4 cents either side of the note, about 439 and 441 Hz for 440
            // Hz.
            slot.increment1 = increment * std::exp2 (-4.0 / 1200.0);
            slot.increment2 = increment * std::exp2 (4.0 / 1200.0);
            return;
        }
        case MidiKeyEvent::Kind::noteOff:
            for (auto& slot : slots)
                if (slot.note == event.note)
                    slot.held = false;
            return;
        case MidiKeyEvent::Kind::allNotesOff:
            for (auto& slot : slots)
                slot.held = false;
            return;
        case MidiKeyEvent::Kind::other:
            return;
    }
}
