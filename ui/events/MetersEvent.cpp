// "meters": the engine's and the processor's live values, read without locks once per tick.
#include "ui/PageChannel.h"

#include "dsp/core/PitchClass.h"
#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

namespace ostrel
{
namespace
{
const char* const kNotes[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
// Indexed by the chord type. chordName() clamps the type to these six entries with a fixed upper
// bound of 5, so a suffix added here needs that bound raised as well.
const char* const kChordSuffixes[] { "", "m", "7", "m7", "maj7", "sus2" };

// Relaxed order is enough for a value that is only shown: the load is atomic but orders nothing
// around it, so two numbers in one message may come from slightly different moments.
double number (const std::atomic<float>& value)
{
    return static_cast<double> (value.load (std::memory_order_relaxed));
}

// The count is clamped to 0..size, so a published count can't index past the array: -1 gives an
// empty list, and a count above size gives the whole array.
template <size_t size>
juce::var numbers (const std::array<std::atomic<float>, size>& values, int count = static_cast<int> (size))
{
    juce::Array<juce::var> list;
    for (size_t i = 0; i < static_cast<size_t> (juce::jlimit (0, static_cast<int> (size), count)); ++i)
        list.add (number (values[i]));
    return list;
}

// A negative root means there is no chord to name and gives an empty string. Where pitchClass()
// gives 9, type 1 reads "Am"; a type of 9 is clamped to 5 and reads "Asus2".
juce::String chordName (int root, int type)
{
    if (root < 0)
        return {};
    return juce::String (kNotes[pitchClass (root)]) + kChordSuffixes[juce::jlimit (0, 5, type)];
}
} // namespace

juce::var PageChannel::meters() const
{
    const auto& eng = proc.enginePublished();
    const auto& shown = proc.published();
    auto m = payload::object();
    // Read once for both lists, so "env" and "freq" have the same length in a message even when
    // the count changes between the two calls.
    const auto bands = eng.bandCount.load();
    m->setProperty ("env", numbers (eng.bandLevel, bands));
    m->setProperty ("freq", numbers (eng.bandFreq, bands));
    m->setProperty ("cls", numbers (eng.classProb));
    m->setProperty ("specIn", numbers (eng.specIn));
    m->setProperty ("specOut", numbers (eng.specOut));
    m->setProperty ("chord", chordName (eng.chordRoot.load(), eng.chordType.load()));
    m->setProperty ("keyRoot", eng.keyRoot.load());
    m->setProperty ("keyMinor", eng.keyMinor.load());
    m->setProperty ("keyConf", number (eng.keyConf));
    m->setProperty ("keyState", eng.keyState.load());
    m->setProperty ("keyCand", number (eng.keyCand));
    m->setProperty ("provRoot", eng.provRoot.load());
    m->setProperty ("provMinor", eng.provMinor.load());
    m->setProperty ("clarity", number (eng.clarity));
    m->setProperty ("harmSrc", eng.harmSrc.load());
    m->setProperty ("chordConf", number (eng.chordConf));

    // One entry per element of voiceNote, in array order; unlike the band lists it is not cut to a
    // count.
    juce::Array<juce::var> harmNotes;
    for (const auto& note : eng.voiceNote)
        harmNotes.add (note.load());
    m->setProperty ("harmNotes", harmNotes);

    // Samples to milliseconds: 480 samples at 48000 Hz give 10 ms. The lower bound of 1.0 keeps
    // the division defined while the sample rate is still 0.
    m->setProperty ("latencyMs", shown.reportedLatency.load() * 1000.0 / juce::jmax (sampleRate(), 1.0));
    m->setProperty ("sc", eng.songPresent.load());
    m->setProperty ("step", eng.seqStep.load());
    m->setProperty ("inDb", number (eng.inDb));
    m->setProperty ("outDb", number (eng.outDb));
    m->setProperty ("pitch", number (eng.heldPitchHz));
    m->setProperty ("voicing", number (eng.pitchConf));
    m->setProperty ("midiNotes", eng.midiHeld.load());

    m->setProperty ("section", shown.sectionIndex.load (std::memory_order_relaxed));
    m->setProperty ("loops", shown.loops.load (std::memory_order_relaxed));
    m->setProperty ("bar", number (shown.bar));
    m->setProperty ("playing", shown.playing.load (std::memory_order_relaxed));
    m->setProperty ("bpm", number (shown.bpm));
    m->setProperty ("measSlot", shown.measSlot.load());
    m->setProperty ("measDb", number (shown.measDb));
    m->setProperty ("measSec", number (shown.measSec));
    m->setProperty ("soloDb", number (shown.soloDb));
    m->setProperty ("guard", shown.guardCount.load());
    // Reading also resets the value to 0, so a message carries only what was stored since the last
    // call of meters(). A second caller would take readings away from the page, although the
    // method is const.
    m->setProperty ("ceilDb", static_cast<double> (shown.ceilDb.exchange (0.0f)));
    m->setProperty ("eoDb", number (shown.eoDb));
    m->setProperty ("bpb", shown.beatsPerBar.load (std::memory_order_relaxed));
    m->setProperty ("cycOn", shown.cycOn.load (std::memory_order_relaxed));
    m->setProperty ("cycStart", number (shown.cycStart));
    m->setProperty ("cycEnd", number (shown.cycEnd));

    m->setProperty ("songRec", proc.engineRequests().songRecording());
    m->setProperty ("songBars", eng.songBar.load());
    m->setProperty ("anState", eng.learnState.load());
    m->setProperty ("anProgress", number (eng.learnProgress));
    // The var takes its own reference to the object, which therefore outlives the local m.
    return m.get();
}

void PageChannel::sendMeters() const
{
    emit ("meters", meters());
}
} // namespace ostrel
