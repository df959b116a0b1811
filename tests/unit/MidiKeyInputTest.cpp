// MIDI key input: reading messages, choosing and writing the engine's key slots, and splitting the
// engine call at the chunk's key events.
#include "tests/support/AudioPathAccess.h"
#include "plugin/audio/MidiKeyInput.h"
#include "tests/support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
using Kind = MidiKeyEvent::Kind;

// Only the fields the tests set by hand. The defaults describe a free slot, so an empty
// initialiser such as free stands for a slot with no note, no level and no held key.
struct SlotState
{
    int note = -1;
    float level = 0.0f;
    bool held = false;
};

MidiKeySlots slotsWith (const std::vector<SlotState>& states)
{
    // The slots not covered by states keep their default values. The loop runs over states without
    // a bounds check, so a table row must not list more states than there are slots.
    MidiKeySlots slots {};
    for (size_t i = 0; i < states.size(); ++i)
    {
        slots[i].note = states[i].note;
        slots[i].level = states[i].level;
        slots[i].held = states[i].held;
    }
    return slots;
}

TEST (MidiKeyInput, MessagesOfAnyChannelAreReadAsKeyEvents)
{
    const struct
    {
        // A vector rather than a fixed triple, because the length is part of the input: a note-on
        // cut to two bytes has to come back as other.
        std::vector<juce::uint8> bytes;
        Kind kind;
        int note;
        // The velocity is the data byte divided by 127. A note-on with velocity 0 counts as a
        // release, as MIDI defines it, so 0x9F 62 0 is expected as noteOff.
        float velocity;
    } cases[] {
        { { 0x90, 60, 100 }, Kind::noteOn, 60, 100.0f / 127.0f },
        { { 0x9F, 61, 127 }, Kind::noteOn, 61, 1.0f },
        { { 0x90, 0xBC, 0xFF }, Kind::noteOn, 60, 1.0f }, // data bytes are masked to 7 bits
        { { 0x9F, 62, 0 }, Kind::noteOff, 62, 0.0f },
        { { 0x80, 63, 64 }, Kind::noteOff, 63, 0.0f },
        { { 0x8F, 64, 0 }, Kind::noteOff, 64, 0.0f },
        { { 0xB0, 120, 0 }, Kind::allNotesOff, 0, 0.0f },
        { { 0xB9, 123, 0 }, Kind::allNotesOff, 0, 0.0f },
        { { 0xB0, 121, 0 }, Kind::other, 0, 0.0f },
        { { 0xB3, 7, 100 }, Kind::other, 0, 0.0f },
        { { 0xA0, 60, 50 }, Kind::other, 0, 0.0f },
        { { 0xE0, 0, 64 }, Kind::other, 0, 0.0f },
        { { 0x90, 60 }, Kind::other, 0, 0.0f }, // too short
        { { 0xC0, 5 }, Kind::other, 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto event = readMidiKeyEvent (c.bytes.data(), (int) c.bytes.size());
        // Adds the message bytes in hex to a failure, since the rows have no names.
        SCOPED_TRACE (juce::String::toHexString (c.bytes.data(), (int) c.bytes.size()).toStdString());
        EXPECT_EQ (event.kind, c.kind);
        // Note and velocity are compared only for the kinds that carry them; the zeros in the
        // other rows are fillers and are not checked.
        if (c.kind == Kind::noteOn || c.kind == Kind::noteOff)
        {
            EXPECT_EQ (event.note, c.note);
        }
        if (c.kind == Kind::noteOn)
        {
            EXPECT_FLOAT_EQ (event.velocity, c.velocity);
        }
    }
}

TEST (MidiKeyInput, SlotChoice)
{
    // The level of quiet is not zero but must still count as silent: in the row that uses it, slot
    // 3 is expected although slot 4 is entirely free. Slot 1 is passed over there because its
    // released note still sounds at 0.3, and slot 2 because its key is held at level 0.
    const SlotState free {}, quiet { 50, 0.0005f, false };
    const struct
    {
        const char* name;
        std::vector<SlotState> slots;
        int note;
        int slot;
    } cases[] {
        { "empty slots: the first", {}, 60, 0 },
        { "a held note retriggers in its slot", { { 61, 0.7f, true }, { 60, 0.5f, true } }, 60, 1 },
        { "a released note still sounding is reused",
          { free, { 62, 0.3f, false }, free, { 60, 0.2f, false } }, 60, 3 },
        { "the highest-numbered slot on the note", { { 60, 0.9f, true }, free, { 60, 0.1f, false } }, 60, 2 },
        { "the first free and silent slot",
          { { 61, 0.7f, true }, { 62, 0.3f, false }, { 63, 0.0f, true }, quiet, free }, 60, 3 },
        { "a ninth note takes the quietest",
          { { 61, 0.7f, true }, { 62, 0.3f, true }, { 63, 0.2f, true }, { 64, 0.8f, true }, { 65, 0.5f, true },
            { 66, 0.1f, true }, { 67, 0.4f, true }, { 68, 0.6f, true } },
          60, 5 },
        { "ties go to the lower index",
          { { 61, 0.7f, true }, { 62, 0.2f, true }, { 63, 0.2f, false }, { 64, 0.8f, true }, { 65, 0.5f, true },
            { 66, 0.2f, true }, { 67, 0.4f, true }, { 68, 0.6f, true } },
          60, 1 },
    };

    // The order of preference the rows pin down is a slot already on the note, then a free and
    // silent one, then the quietest. In the tie row, slots 1, 2 and 5 all stand at 0.2 and slot 1
    // wins although slot 2 is already released.
    for (const auto& c : cases)
        EXPECT_EQ (chooseMidiKeySlot (slotsWith (c.slots), c.note), c.slot) << c.name;
}

TEST (MidiKeyInput, NoteOnWritesVelocityAndDetunedIncrementsOnly)
{
    const struct
    {
        int note;
        float velocity;
        // Velocities have a floor of 0.05: 1/127 is about 0.008 and is raised to it, while 64/127,
        // about 0.504, passes unchanged.
        float written;
        double hz;
    } cases[] {
        { 69, 1.0f / 127.0f, 0.05f, 440.0 },
        { 81, 1.0f, 1.0f, 880.0 },
        { 60, 64.0f / 127.0f, 64.0f / 127.0f, 261.6255653 },
    };

    for (const auto& c : cases)
    {
        // Starting on the same note makes slot 0 the one chosen. The non-zero level and phases are
        // there to show that a retrigger carries on from them instead of restarting the sound.
        auto slots = slotsWith ({ { c.note, 0.25f, false } }); // a released note, still sounding
        slots[0].phase1 = 0.3;
        slots[0].phase2 = 0.6;
        applyMidiKeyEvent (slots, { Kind::noteOn, c.note, c.velocity }, kRate);

        const auto& slot = slots[0];
        EXPECT_EQ (slot.note, c.note);
        EXPECT_TRUE (slot.held);
        EXPECT_FLOAT_EQ (slot.velocity, c.written);
        // Increments are cycles per sample, 4 cents below and above the note. For note 69 that is
        // about 438.98 and 441.02 Hz, so about 0.0091455 and 0.0091879 at 48 kHz.
        EXPECT_NEAR (slot.increment1, c.hz * std::pow (2.0, -4.0 / 1200.0) / kRate, 1e-9);
        EXPECT_NEAR (slot.increment2, c.hz * std::pow (2.0, 4.0 / 1200.0) / kRate, 1e-9);
        EXPECT_FLOAT_EQ (slot.level, 0.25f);
        EXPECT_EQ (slot.phase1, 0.3);
        EXPECT_EQ (slot.phase2, 0.6);
    }
}

TEST (MidiKeyInput, NoteOffReleasesEverySlotOnTheNoteAndAllNotesOffReleasesAll)
{
    // Note 60 sits in slots 0 and 2, so a release that stopped at the first match would fail. The
    // list fills the whole slot array because the loops below index start by slot number.
    const std::vector<SlotState> start { { 60, 0.5f, true }, { 62, 0.5f, true }, { 60, 0.4f, true },
                                         { 64, 0.3f, true }, { 65, 0.3f, true }, { 66, 0.3f, true },
                                         { 67, 0.3f, true }, { 68, 0.3f, true } };

    auto slots = slotsWith (start);
    applyMidiKeyEvent (slots, { Kind::noteOff, 60, 0.0f }, kRate);
    for (size_t i = 0; i < slots.size(); ++i)
    {
        // A release clears held only. Note and level stay, which is what lets the slot choice
        // still find a released note that is sounding.
        EXPECT_EQ (slots[i].held, start[i].note != 60) << i;
        EXPECT_EQ (slots[i].note, start[i].note);
        EXPECT_EQ (slots[i].level, start[i].level);
    }

    // Filled again so that the slots on note 60 are held once more; otherwise their release would
    // prove nothing here.
    slots = slotsWith (start);
    applyMidiKeyEvent (slots, { Kind::allNotesOff, 0, 0.0f }, kRate);
    for (size_t i = 0; i < slots.size(); ++i)
    {
        EXPECT_FALSE (slots[i].held) << i;
        EXPECT_EQ (slots[i].note, start[i].note);
    }
}

struct Segment
{
    // Half open and counted from the start of the chunk, not of the host block.
    int from, to;
    bool firstSlotHeld; // the slots as the segment's engine call sees them
    bool operator== (const Segment&) const = default;
};

// Lets GoogleTest print a readable segment list when the comparison fails.
std::ostream& operator<< (std::ostream& os, const Segment& s)
{
    return os << "[" << s.from << ", " << s.to << (s.firstSlotHeld ? ") held" : ")");
}

TEST (MidiKeyInput, TheChunkIsSplitAtItsOwnKeyEvents)
{
    const auto on = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
    const auto off = juce::MidiMessage::noteOff (1, 60);
    const auto volume = juce::MidiMessage::controllerEvent (1, 7, 90);
    const struct
    {
        const char* name;
        std::vector<std::pair<juce::MidiMessage, int>> events;
        // Event positions count from the start of the host block; offset is where the chunk begins
        // in it and n is its length. With offset 256, the event at 300 splits at 44, while 255
        // lies before the chunk and 512 is the first sample after it. That release finds no held
        // key and still splits.
        int offset, n;
        // No segment is empty: an event at sample 0 is applied before the single segment, and
        // events sharing a sample cause one split, with their combined effect seen by the segment
        // that follows.
        std::vector<Segment> segments;
        bool heldAfter;
    } cases[] {
        { "no events", {}, 0, 256, { { 0, 256, false } }, false },
        { "a note at 100", { { on, 100 } }, 0, 256, { { 0, 100, false }, { 100, 256, true } }, true },
        { "two events at one sample",
          { { on, 100 }, { volume, 100 }, { off, 100 } },
          0,
          256,
          { { 0, 100, false }, { 100, 256, false } },
          false },
        { "a note at the first sample", { { on, 0 } }, 0, 256, { { 0, 256, true } }, true },
        { "other controllers do not split", { { volume, 50 } }, 0, 256, { { 0, 256, false } }, false },
        { "note and release inside the chunk",
          { { on, 10 }, { off, 200 } },
          0,
          256,
          { { 0, 10, false }, { 10, 200, true }, { 200, 256, false } },
          false },
        { "events of other chunks are left alone",
          { { on, 255 }, { off, 300 }, { on, 512 } },
          256,
          256,
          { { 0, 44, false }, { 44, 256, false } },
          false },
        { "all notes off on any channel",
          { { on, 10 }, { juce::MidiMessage::allNotesOff (16), 20 } },
          0,
          64,
          { { 0, 10, false }, { 10, 20, true }, { 20, 64, false } },
          false },
    };

    for (const auto& c : cases)
    {
        juce::MidiBuffer midi;
        for (const auto& [message, position] : c.events)
            midi.addEvent (message, position);

        MidiKeySlots slots {};
        std::vector<Segment> segments;
        // The lambda reads slots by reference at the moment of the call, so the recorded flag
        // shows whether the events at from were applied before the segment was rendered.
        playMidiKeys (midi, c.offset, c.n, slots, kRate,
                      [&] (int from, int to) { segments.push_back ({ from, to, slots[0].held }); });
        EXPECT_EQ (segments, c.segments) << c.name;
        EXPECT_EQ (slots[0].held, c.heldAfter) << c.name;
    }
}

// The real processor of each build, fed one host block of two chunks with a note in the second.
class MidiKeyProcessor : public ::testing::Test
{
protected:
    static void playNote (OstrelProcessor& p)
    {
        p.prepareToPlay (kRate, 256);
        // Twice the prepared block size, so position 300 falls 44 samples into the second chunk.
        // The buffer is cleared because its constructor leaves the samples uninitialised.
        juce::AudioBuffer<float> buffer (p.getTotalNumInputChannels(), 512);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 127), 300);
        p.processBlock (buffer, midi);
    }

    // As a fixture member it is built before the test body and outlives the processor created
    // there.
    ostrel::test::JuceTestEnvironment juce;
};

TEST_F (MidiKeyProcessor, TheMidiBuildHoldsTheNoteInAKeySlot)
{
    OstrelProcessor p (Deliverable::midi);
    playNote (p);
    // The first note into empty slots takes slot 0.
    const auto& slot = internals (p).engine.midiKeys[0];
    EXPECT_EQ (slot.note, 64);
    EXPECT_TRUE (slot.held);
    EXPECT_FLOAT_EQ (slot.velocity, 1.0f);
    EXPECT_GT (slot.increment1, 0.0);
}

TEST_F (MidiKeyProcessor, TheAudioEffectBuildLeavesTheKeySlotsEmpty)
{
    OstrelProcessor p (Deliverable::audioEffect);
    playNote (p);
    for (const auto& slot : internals (p).engine.midiKeys)
    {
        EXPECT_EQ (slot.note, -1);
        EXPECT_FALSE (slot.held);
        // A zero increment shows that no note-on was written to the slot, not merely that a note
        // was released again.
        EXPECT_EQ (slot.increment1, 0.0);
    }
}
} // namespace
