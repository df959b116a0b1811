/*
 * Declares the plug-in's parameters: their ids, names, ranges, defaults and units. createLayout()
 * runs the group functions one after another, and these use the small helpers at the top to add
 * one parameter each to the same layout. The ids are a contract with the rest of the code, which
 * looks parameters up by the same strings, and with saved sessions. Changing an id, a range or the
 * order of a choice list therefore changes what existing sessions and automation mean.
 */
#include "plugin/params/Parameters.h"

#include <cmath>
#include <memory>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// The index is the number of semitones above C, so the order is fixed. These lists are built when
// the plug-in loads, so createLayout() must not be called from the static initialiser of another
// file.
const juce::StringArray kNotes { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// The voices store an index into this list, where 5 is Unison, lower entries go down and higher
// ones go up. An entry inserted in the middle would shift the interval of voices already saved.
const juce::StringArray intervalNames { "-2 oct", "-oct", "-5th", "-4th", "-3rd", "Unison", "+3rd",
                                        "+4th", "+5th", "+6th", "+oct", "+oct +3rd", "+oct +5th", "+2 oct" };

// The position is the lane number used in the ids: lane 1 is Sibilant and owns car1, lvl1 and
// sens1.
const juce::StringArray laneNames { "Vowel", "Sibilant", "Plosive", "Nasal" };

// Hosts use the hint to tell parameters that later versions added.
juce::ParameterID versionedId (const juce::String& id)
{
    // Each id belongs to at most one list, and an id in none of them gets hint 1. A newly added
    // parameter needs a new list with the next higher hint. The hint of a released parameter must
    // stay as it is, because hosts may order parameters by it.
    static const juce::StringArray since014 { "singer", "singSep", "singExpr", "singBreath", "arrange", "part" };
    static const juce::StringArray since018 { "lvlOn",   "lvlRide",  "lvlComp",   "lvlHarm",
                                              "lvlDess", "lvlSpace", "combChord", "dlyChoir" };
    static const juce::StringArray since025 { "rvbDuck" };
    static const juce::StringArray since027 { "hBal" };

    const auto hint = since027.contains (id)   ? 5
                      : since025.contains (id) ? 4
                      : since018.contains (id) ? 3
                      : since014.contains (id) ? 2
                                               : 1;
    return { id, hint };
}

// The label is the unit that hosts can show beside the value.
juce::AudioParameterFloatAttributes withLabel (const juce::String& label)
{
    return juce::AudioParameterFloatAttributes().withLabel (label);
}

// The raw value runs from 0 to 100, not 0 to 1, so readers divide it by 100 themselves, as the
// reverb size does in the tail estimate.
void percentParam (Layout& layout, const juce::String& id, const juce::String& name, float defaultValue)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (versionedId (id), name,
                                                             juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f),
                                                             defaultValue, withLabel ("%")));
}

// A float whose optional centre sits at the middle of the knob travel.
void rangedParam (Layout& layout, const juce::String& id, const juce::String& name, float min, float max,
                  float defaultValue, const juce::String& label, float centre, float step = 0.01f)
{
    // JUCE raises the proportion of the range to the power of skew, so this solves for the power
    // that takes the centre to 0.5. For 5 to 400 with centre 60, the proportion is 55 / 395 =
    // 0.139 and the skew 0.352. A centre must lie strictly between min and max; 0 or less means no
    // centre and a linear knob.
    const auto skew = centre > 0.0f ? std::log (0.5f) / std::log ((centre - min) / (max - min)) : 1.0f;
    layout.add (std::make_unique<juce::AudioParameterFloat> (versionedId (id), name,
                                                             juce::NormalisableRange<float> (min, max, step, skew),
                                                             defaultValue, withLabel (label)));
}

// Takes a finished ParameterID instead of a string, so the caller sets the version hint itself and
// versionedId() is not consulted. The parameter is linear and has no unit.
void plainParam (Layout& layout, juce::ParameterID id, const juce::String& name, float min, float max, float step,
                 float defaultValue)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (std::move (id), name,
                                                             juce::NormalisableRange<float> (min, max, step),
                                                             defaultValue));
}

// The raw value is the index of the choice, while hosts automate a normalised position. Even an
// entry added at the end moves those positions: index 3 of seven choices is 0.5, but with an
// eighth choice 0.5 would select index 4.
void choiceParam (Layout& layout, const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                  int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (versionedId (id), name, choices, defaultIndex));
}

void boolParam (Layout& layout, const juce::String& id, const juce::String& name, bool defaultValue)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (versionedId (id), name, defaultValue));
}

// JUCE's integer parameter calls itself continuous, so VST3 and LV2 hosts would sweep it; this one
// steps through the whole numbers, with the same range and normalised values.
class WholeNumberParameter final : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;

    // With this, the step count that AudioParameterInt already reports is taken as real steps: 4
    // to 32 gives 29 values.
    bool isDiscrete() const override { return true; }
};

// Both ends of the range are included.
void intParam (Layout& layout, const juce::String& id, const juce::String& name, int min, int max, int defaultValue)
{
    layout.add (std::make_unique<WholeNumberParameter> (versionedId (id), name, min, max, defaultValue));
}

// Adds three parameters for each lane, with the lane number at the end of the id. The ids are
// assembled here and given hint 1 directly.
void addLaneFamily (Layout& layout)
{
    // Indices into carrierNames(): 2 is Song chords for the vowel and nasal lanes, 3 is Noise for
    // the sibilant and plosive lanes. Both default tables need an entry for each lane.
    const int carrierDefaults[] { 2, 3, 3, 2 };
    const float levelDefaults[] { 100.0f, 70.0f, 70.0f, 90.0f };

    for (int c = 0; c < Parameters::numLanes; ++c)
    {
        const auto index = juce::String (c);
        const auto& lane = laneNames[c];
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "car" + index, 1 },
                                                                  lane + " Carrier", Parameters::carrierNames(),
                                                                  carrierDefaults[c]));
        plainParam (layout, { "lvl" + index, 1 }, lane + " Level", 0.0f, 100.0f, 0.1f, levelDefaults[c]);
        plainParam (layout, { "sens" + index, 1 }, lane + " Sensitivity", 0.0f, 100.0f, 0.1f, 60.0f);
    }
}

// Adds seven parameters for each voice. All voices start switched off, so the interval, level and
// pan defaults only matter once a voice is turned on.
void addVoiceFamily (Layout& layout)
{
    // Indices into intervalNames, in voice order: Unison, +3rd, +5th, -oct, +oct, -3rd, +4th and
    // +oct +5th. This table and the one for panning need an entry for each of the numVoices
    // voices.
    const int intervalDefaults[] { 5, 6, 8, 1, 10, 4, 7, 12 };
    const float panDefaults[] { 0.0f, -45.0f, 45.0f, 0.0f, -80.0f, 80.0f, -25.0f, 25.0f };

    for (int v = 0; v < Parameters::numVoices; ++v)
    {
        // Ids count from 0 and names from 1, so v2Lvl is shown as Voice 3 Level.
        const auto id = "v" + juce::String (v);
        const auto name = "Voice " + juce::String (v + 1);
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id + "On", 1 }, name + " On", false));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id + "Int", 1 }, name + " Interval",
                                                                  intervalNames, intervalDefaults[v]));
        // The third voice, a fifth up by default, starts a little quieter than the others.
        plainParam (layout, { id + "Lvl", 1 }, name + " Level", 0.0f, 100.0f, 0.1f, v == 2 ? 55.0f : 65.0f);
        plainParam (layout, { id + "Det", 1 }, name + " Detune", 0.0f, 50.0f, 0.1f, 8.0f);
        plainParam (layout, { id + "Pan", 1 }, name + " Pan", -100.0f, 100.0f, 0.1f, panDefaults[v]);
        plainParam (layout, { id + "Drift", 1 }, name + " Drift", 0.0f, 100.0f, 0.1f, 20.0f);
        // Hint 2 is set by hand here, since versionedId() does not know the voice ids. It must not
        // be brought into line with the 1 of its neighbours.
        plainParam (layout, { id + "Fmt", 2 }, name + " Formant", -6.0f, 6.0f, 0.01f, 0.0f);
    }
}

// Most of these ids are also listed in the tables of EngineParamSources, where each fills the
// engine field of the same name. An id renamed only here would leave that field at its default
// without any error. The lanes, engMode and padMode are not in those tables.
void addVocoderParameters (Layout& l)
{
    // The tail estimate reads this as a number: above 0.5 means Vocoder, so the order of the two
    // choices matters.
    choiceParam (l, "engMode", "Sound", { "Real voices", "Vocoder" }, 0);
    choiceParam (l, "bandMode", "Band Placement", { "Key-locked", "Classic even", "Hybrid" }, 2);
    boolParam (l, "keyAuto", "Auto Key", true);
    choiceParam (l, "keyHold", "Auto Key Mode", { "Keep following", "Lock when sure" }, 1);
    choiceParam (l, "root", "Key Root", kNotes, 5);
    choiceParam (l, "scale", "Scale", { "Minor", "Major", "Dorian", "Pentatonic", "Harmonic minor", "Chromatic" }, 0);
    intParam (l, "bands", "Bands", 8, 64, 32);
    // The value after the unit is the centre, not the default: 0 leaves the knob linear from 3 to
    // 8 octaves.
    rangedParam (l, "range", "Range", 3.0f, 8.0f, 7.5f, "oct", 0.0f);
    percentParam (l, "res", "Resonance", 30.0f);
    // The final 0 is again no centre, but 0 semitones still falls mid-travel because the range is
    // symmetrical.
    rangedParam (l, "formant", "Formant", -12.0f, 12.0f, 0.0f, "st", 0.0f);
    percentParam (l, "sib", "Sibilance", 45.0f);
    // Centre 60 gives the short times, up to 60 ms, half of the knob's travel.
    rangedParam (l, "release", "Release", 5.0f, 400.0f, 35.0f, "ms", 60.0f);
    percentParam (l, "width", "Width", 40.0f);
    addLaneFamily (l);
    percentParam (l, "follow", "Chord Follow", 70.0f);
    percentParam (l, "blend", "Song Blend", 100.0f);
    percentParam (l, "bright", "Brightness", 50.0f);
    rangedParam (l, "detune", "Detune", 0.0f, 50.0f, 12.0f, "ct", 0.0f);
    choiceParam (l, "voicing", "Voicing", { "Close", "Spread", "Octaves", "Bass only" }, 0);
    boolParam (l, "seqOn", "Sequencer On", false);
    choiceParam (l, "seqRate", "Seq Rate", { "1/8", "1/16", "1/32", "1/8T" }, 1);
    percentParam (l, "swing", "Swing", 0.0f);
    percentParam (l, "seqDepth", "Seq Depth", 80.0f);
    percentParam (l, "glide", "Seq Glide", 25.0f);
    intParam (l, "seqSteps", "Seq Steps", 4, 32, 16);
    percentParam (l, "morph", "Scramble", 0.0f);
    percentParam (l, "guard", "Consonant Guard", 70.0f);
    percentParam (l, "smear", "Smear", 0.0f);
    choiceParam (l, "echoTime", "Echo Time", { "1/32", "1/16", "1/8", "1/4", "1/2", "1 bar", "2 bars" }, 3);
    percentParam (l, "consEcho", "Consonant Echo", 50.0f);
    percentParam (l, "hold", "Vowel Hold", 0.0f);
    // The maximum of 95 is also the divisor in tailSeconds(), where full feedback gives the
    // vocoder a base tail of 2.5 seconds. The two numbers have to change together.
    rangedParam (l, "feedback", "Feedback", 0.0f, 95.0f, 30.0f, "%", 0.0f);
    boolParam (l, "freeze", "Freeze", false);
    boolParam (l, "padMode", "Play Frozen From MIDI", false);
    choiceParam (l, "era", "Era",
                 { "Clean Digital", "Analog Bank", "Lo-fi Radio", "HD Spectral", "Talkbox", "Retro 78", "Whisper",
                   "Robot", "Space" },
                 0);
    percentParam (l, "drift", "Drift", 20.0f);
    percentParam (l, "noise", "Noise", 0.0f);
    percentParam (l, "bwidth", "Bandwidth", 100.0f);
    percentParam (l, "drive", "Drive", 0.0f);
}

// Adds the voices first and then the settings they share. Of the shared ones, hGlide and hMode go
// to the engine's record through EngineParamSources.
void addHarmonyParameters (Layout& l)
{
    addVoiceFamily (l);
    choiceParam (l, "singer", "Singer Character", { "Classic", "Natural", "Studio", "Synthetic" }, 1);
    percentParam (l, "singSep", "Singer Separation", 65.0f);
    percentParam (l, "singExpr", "Singer Expression", 42.0f);
    percentParam (l, "singBreath", "Breath and Consonants", 30.0f);
    boolParam (l, "hBal", "Record Balance", true);
    choiceParam (l, "arrange", "Arrangement",
                 { "As set", "Tight Pop", "Soul / R&B", "Gospel", "Electronic", "Cinematic", "Minimal" }, 0);
    // A time of 0 is allowed; centre 60 puts a fifth of the range on the first half of the knob.
    rangedParam (l, "hGlide", "Harmony Glide", 0.0f, 300.0f, 30.0f, "ms", 60.0f);
    choiceParam (l, "hMode", "Harmony Follows", { "Key", "Chords" }, 1);
    boolParam (l, "sectionsOn", "Follow Song Sections", false);
    choiceParam (l, "part", "Song Section", { "Off", "Verse", "Lift", "Chorus", "Ad-lib" }, 0);
}

// Each effect has its own On switch, and all of them start off, so the other defaults here are
// only starting points for when an effect is switched on.
void addLeadEffectParameters (Layout& l)
{
    boolParam (l, "pitchOn", "Pitch On", false);
    rangedParam (l, "pitchSt", "Pitch Shift", -24.0f, 24.0f, 0.0f, "st", 0.0f);
    percentParam (l, "pitchMix", "Pitch Mix", 100.0f);
    boolParam (l, "pitchKeep", "Pitch Keep Formants", true);
    rangedParam (l, "pitchFmt", "Pitch Formant", -6.0f, 6.0f, 0.0f, "st", 0.0f);
    percentParam (l, "pitchTune", "Pitch Correction", 0.0f);
    // The lowest value is 0 ms and half travel is 60 ms, which leaves fine control over fast
    // retuning.
    rangedParam (l, "pitchSpeed", "Retune Speed", 0.0f, 400.0f, 40.0f, "ms", 60.0f);
    boolParam (l, "pitchInKey", "Pitch Shift In Key", false);
    boolParam (l, "ringOn", "Ring On", false);
    boolParam (l, "ringFollow", "Ring Follows Voice", false);
    // Half travel is 250 Hz, although the arithmetic middle of the range would be 1510 Hz.
    rangedParam (l, "ringHz", "Ring Frequency", 20.0f, 3000.0f, 120.0f, "Hz", 250.0f);
    // A step of 0.005 lets the range hold its default and centre of exactly 1.
    rangedParam (l, "ringRatio", "Ring Ratio", 0.125f, 8.0f, 1.0f, "x", 1.0f, 0.005f);
    percentParam (l, "ringMix", "Ring Mix", 50.0f);
    boolParam (l, "distOn", "Drive On", false);
    choiceParam (l, "distType", "Drive Type", { "Tube", "Fold", "Fuzz", "Crush" }, 0);
    percentParam (l, "distDrive", "Drive Amount", 40.0f);
    percentParam (l, "distMix", "Drive Mix", 100.0f);
    boolParam (l, "combOn", "Metal On", false);
    choiceParam (l, "combOct", "Metal Octave", { "Low", "Mid", "High", "Top" }, 1);
    rangedParam (l, "combFb", "Metal Feedback", 0.0f, 98.0f, 70.0f, "%", 0.0f);
    percentParam (l, "combMix", "Metal Mix", 40.0f);
    boolParam (l, "combChord", "Metal Key Chord", false);
    boolParam (l, "filtOn", "Sweep On", false);
    choiceParam (l, "filtType", "Sweep Type", { "Low-pass", "Band-pass", "High-pass" }, 0);
    choiceParam (l, "filtRate", "Sweep Rate", { "1/4", "1/2", "1 bar", "2 bars", "4 bars" }, 2);
    // The default is also the centre, so the knob starts at exactly half travel.
    rangedParam (l, "filtFreq", "Sweep Centre", 100.0f, 12000.0f, 1200.0f, "Hz", 1200.0f);
    percentParam (l, "filtDepth", "Sweep Depth", 60.0f);
    percentParam (l, "filtRes", "Sweep Resonance", 40.0f);
    boolParam (l, "glitchOn", "Glitch On", false);
    choiceParam (l, "glitchRate", "Glitch Grid", { "1/4", "1/8", "1/16", "1/32", "1/8T" }, 2);
    choiceParam (l, "glitchDiv", "Glitch Repeat", { "Random", "1/2", "1/4", "1/8" }, 0);
    percentParam (l, "glitchChance", "Glitch Chance", 30.0f);
    percentParam (l, "glitchRev", "Glitch Reverse", 20.0f);
    boolParam (l, "tapeOn", "Tape Stop On", false);
    choiceParam (l, "tapeLen", "Tape Stop Length", { "1/8", "1/4", "1/2", "1 bar" }, 1);
    percentParam (l, "tapeChance", "Tape Stop Chance", 25.0f);
}

// Besides the effects themselves, this adds fxTarget, which chooses between the whole mix and the
// harmony bus. The delay and reverb settings also feed the tail estimate, so a changed range or
// unit here may need a change there.
void addSpaceEffectParameters (Layout& l)
{
    boolParam (l, "dblOn", "Double On", false);
    choiceParam (l, "dblStyle", "Double Style", { "Natural", "Wobbly" }, 0);
    percentParam (l, "dblWidth", "Double Width", 70.0f);
    percentParam (l, "dblMix", "Double Mix", 50.0f);
    percentParam (l, "dblTight", "Double Tightness", 50.0f);
    boolParam (l, "choOn", "Chorus On", false);
    rangedParam (l, "choRate", "Chorus Rate", 0.05f, 5.0f, 0.6f, "Hz", 0.8f);
    percentParam (l, "choDepth", "Chorus Depth", 50.0f);
    percentParam (l, "choMix", "Chorus Mix", 50.0f);
    boolParam (l, "wdOn", "Widen On", false);
    // Linear on purpose of its range: 100 % lies at half travel, and the default of 150 % at three
    // quarters.
    rangedParam (l, "wdWidth", "Widen Width", 0.0f, 200.0f, 150.0f, "%", 0.0f);
    percentParam (l, "wdSpread", "Widen Spread", 40.0f);
    boolParam (l, "dlyOn", "Delay On", false);
    // The order must match kDelayBeats in the tail estimate, which uses the index directly. The
    // default index 3 is 1/4, or one beat: 0.5 seconds at 120 bpm.
    choiceParam (l, "dlyTime", "Delay Time", { "1/16", "1/8", "1/8 dotted", "1/4", "1/4 dotted", "1/2", "1 bar" }, 3);
    boolParam (l, "dlyPing", "Delay Ping-pong", true);
    // The tail estimate limits this to 95 before scaling it, so settings from 95 to 100 give the
    // same estimate.
    percentParam (l, "dlyFb", "Delay Feedback", 30.0f);
    percentParam (l, "dlyTone", "Delay Tone", 50.0f);
    percentParam (l, "dlyDuck", "Delay Duck", 30.0f);
    percentParam (l, "dlyMix", "Delay Amount", 30.0f);
    boolParam (l, "rvbOn", "Reverb On", false);
    percentParam (l, "rvbSize", "Reverb Size", 45.0f);
    percentParam (l, "rvbDamp", "Reverb Damping", 50.0f);
    // Stored in milliseconds; the tail estimate divides by 1000 and adds it to the reverb time.
    rangedParam (l, "rvbPre", "Reverb Pre-delay", 0.0f, 150.0f, 20.0f, "ms", 0.0f);
    percentParam (l, "rvbMix", "Reverb Amount", 25.0f);
    choiceParam (l, "fxTarget", "FX On", { "Everything", "Harmonies only" }, 0);
    boolParam (l, "toneOn", "Tone On", false);
    rangedParam (l, "tnLow", "Tone Low Cut", 20.0f, 1000.0f, 80.0f, "Hz", 150.0f);
    // The default is the top of the range, so the knob starts fully open, while half travel is
    // 5000 Hz.
    rangedParam (l, "tnHigh", "Tone High Cut", 1000.0f, 20000.0f, 20000.0f, "Hz", 5000.0f);
    percentParam (l, "tnRes", "Tone Edge Resonance", 0.0f);
    rangedParam (l, "tnBody", "Tone Body", -12.0f, 12.0f, 0.0f, "dB", 0.0f);
    rangedParam (l, "tnPres", "Tone Presence", -12.0f, 12.0f, 0.0f, "dB", 0.0f);
    rangedParam (l, "tnAir", "Tone Air", -12.0f, 12.0f, 0.0f, "dB", 0.0f);
    percentParam (l, "tnDrive", "Tone Drive", 0.0f);
    boolParam (l, "tnAuto", "Tone Level Match", true);
    choiceParam (l, "choMode", "Chorus Mode", { "Chorus", "Flanger", "Phaser" }, 0);
    choiceParam (l, "choSync", "Chorus Sync", { "Free", "1 beat", "1 bar", "2 bars", "4 bars" }, 0);
    percentParam (l, "dlyThrow", "Delay Throw", 0.0f);
    percentParam (l, "dlyWash", "Delay into Reverb", 0.0f);
    choiceParam (l, "dlyPitch", "Delay Pitch", { "Off", "Octave up", "Octave down", "Fifth up" }, 0);
    choiceParam (l, "dlyChoir", "Throw Choir", { "Off", "Thirds", "Octaves", "Full choir" }, 0);
    percentParam (l, "rvbGate", "Reverb Gate", 0.0f);
    // Any amount above 0 makes the reverb's estimated decay half as long again.
    percentParam (l, "rvbShimmer", "Reverb Shimmer", 0.0f);
    rangedParam (l, "rvbDuck", "Reverb Duck", 0.0f, 24.0f, 0.0f, "dB", 0.0f);
}

// Adds the leveller, the gains and mixes, and the switches for the whole plug-in. The gains are in
// decibels, so 0 means unchanged.
void addOutputParameters (Layout& l)
{
    boolParam (l, "lvlOn", "Level On", false);
    percentParam (l, "lvlRide", "Level Ride", 0.0f);
    percentParam (l, "lvlComp", "Level Compress", 0.0f);
    percentParam (l, "lvlHarm", "Level Fingerprint", 0.0f);
    percentParam (l, "lvlDess", "Level De-ess", 0.0f);
    boolParam (l, "lvlSpace", "Space From Dry Voice", false);
    rangedParam (l, "inGain", "Input", -24.0f, 24.0f, 0.0f, "dB", 0.0f);
    percentParam (l, "mix", "Mix", 100.0f);
    // Allows less boost than the input: at most 12 dB up, against 24 dB there.
    rangedParam (l, "outGain", "Output", -24.0f, 12.0f, 0.0f, "dB", 0.0f);
    percentParam (l, "dryWet", "Dry/Wet", 100.0f);
    boolParam (l, "wetSolo", "Wet Solo", false);
    boolParam (l, "bypass", "Bypass", false);
    boolParam (l, "fixedLat", "Fixed Latency", false);
}
} // namespace

// The lane carriers store an index into this list. It is a function-local static, built on first
// use, so other files can call this at any time and keep the reference.
const juce::StringArray& Parameters::carrierNames()
{
    static const juce::StringArray names { "Pad",   "Saw choir", "Song chords", "Noise",       "Hi-hat",
                                           "Shaker", "Kick",     "Click",       "Snare",       "Muted",
                                           "Lane sample", "Harmony", "MIDI keys" };
    return names;
}

juce::AudioProcessorValueTreeState::ParameterLayout Parameters::createLayout()
{
    Layout layout;
    // The order of these calls is the order of the parameters in the processor. Hosts that address
    // parameters by number depend on it, so moving a group renumbers what follows.
    addVocoderParameters (layout);
    addHarmonyParameters (layout);
    addLeadEffectParameters (layout);
    addSpaceEffectParameters (layout);
    addOutputParameters (layout);
    return layout;
}
