// The host-facing parameter list, held against a table written out by hand.
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
// One row per parameter, in host order: id | name | kind | default | version hint.
// Kinds: percent; ranged min max centre label; plain min max step; int min max; bool; choice a;b;c
// "lanes" and "voices" expand to their families as written below the table.
constexpr const char* kTable = R"(
engMode|Sound|choice Real voices;Vocoder|0|1
bandMode|Band Placement|choice Key-locked;Classic even;Hybrid|2|1
keyAuto|Auto Key|bool|1|1
keyHold|Auto Key Mode|choice Keep following;Lock when sure|1|1
root|Key Root|choice C;C#;D;D#;E;F;F#;G;G#;A;A#;B|5|1
scale|Scale|choice Minor;Major;Dorian;Pentatonic;Harmonic minor;Chromatic|0|1
bands|Bands|int 8 64|32|1
range|Range|ranged 3 8 0 oct|7.5|1
res|Resonance|percent|30|1
formant|Formant|ranged -12 12 0 st|0|1
sib|Sibilance|percent|45|1
release|Release|ranged 5 400 60 ms|35|1
width|Width|percent|40|1
lanes
follow|Chord Follow|percent|70|1
blend|Song Blend|percent|100|1
bright|Brightness|percent|50|1
detune|Detune|ranged 0 50 0 ct|12|1
voicing|Voicing|choice Close;Spread;Octaves;Bass only|0|1
seqOn|Sequencer On|bool|0|1
seqRate|Seq Rate|choice 1/8;1/16;1/32;1/8T|1|1
swing|Swing|percent|0|1
seqDepth|Seq Depth|percent|80|1
glide|Seq Glide|percent|25|1
seqSteps|Seq Steps|int 4 32|16|1
morph|Scramble|percent|0|1
guard|Consonant Guard|percent|70|1
smear|Smear|percent|0|1
echoTime|Echo Time|choice 1/32;1/16;1/8;1/4;1/2;1 bar;2 bars|3|1
consEcho|Consonant Echo|percent|50|1
hold|Vowel Hold|percent|0|1
feedback|Feedback|ranged 0 95 0 %|30|1
freeze|Freeze|bool|0|1
padMode|Play Frozen From MIDI|bool|0|1
era|Era|choice Clean Digital;Analog Bank;Lo-fi Radio;HD Spectral;Talkbox;Retro 78;Whisper;Robot;Space|0|1
drift|Drift|percent|20|1
noise|Noise|percent|0|1
bwidth|Bandwidth|percent|100|1
drive|Drive|percent|0|1
voices
singer|Singer Character|choice Classic;Natural;Studio;Synthetic|1|2
singSep|Singer Separation|percent|65|2
singExpr|Singer Expression|percent|42|2
singBreath|Breath and Consonants|percent|30|2
hBal|Record Balance|bool|1|5
arrange|Arrangement|choice As set;Tight Pop;Soul / R&B;Gospel;Electronic;Cinematic;Minimal|0|2
hGlide|Harmony Glide|ranged 0 300 60 ms|30|1
hMode|Harmony Follows|choice Key;Chords|1|1
sectionsOn|Follow Song Sections|bool|0|1
part|Song Section|choice Off;Verse;Lift;Chorus;Ad-lib|0|2
pitchOn|Pitch On|bool|0|1
pitchSt|Pitch Shift|ranged -24 24 0 st|0|1
pitchMix|Pitch Mix|percent|100|1
pitchKeep|Pitch Keep Formants|bool|1|1
pitchFmt|Pitch Formant|ranged -6 6 0 st|0|1
pitchTune|Pitch Correction|percent|0|1
pitchSpeed|Retune Speed|ranged 0 400 60 ms|40|1
pitchInKey|Pitch Shift In Key|bool|0|1
ringOn|Ring On|bool|0|1
ringFollow|Ring Follows Voice|bool|0|1
ringHz|Ring Frequency|ranged 20 3000 250 Hz|120|1
ringRatio|Ring Ratio|ranged 0.125 8 1 x|1|1
ringMix|Ring Mix|percent|50|1
distOn|Drive On|bool|0|1
distType|Drive Type|choice Tube;Fold;Fuzz;Crush|0|1
distDrive|Drive Amount|percent|40|1
distMix|Drive Mix|percent|100|1
combOn|Metal On|bool|0|1
combOct|Metal Octave|choice Low;Mid;High;Top|1|1
combFb|Metal Feedback|ranged 0 98 0 %|70|1
combMix|Metal Mix|percent|40|1
combChord|Metal Key Chord|bool|0|3
filtOn|Sweep On|bool|0|1
filtType|Sweep Type|choice Low-pass;Band-pass;High-pass|0|1
filtRate|Sweep Rate|choice 1/4;1/2;1 bar;2 bars;4 bars|2|1
filtFreq|Sweep Centre|ranged 100 12000 1200 Hz|1200|1
filtDepth|Sweep Depth|percent|60|1
filtRes|Sweep Resonance|percent|40|1
glitchOn|Glitch On|bool|0|1
glitchRate|Glitch Grid|choice 1/4;1/8;1/16;1/32;1/8T|2|1
glitchDiv|Glitch Repeat|choice Random;1/2;1/4;1/8|0|1
glitchChance|Glitch Chance|percent|30|1
glitchRev|Glitch Reverse|percent|20|1
tapeOn|Tape Stop On|bool|0|1
tapeLen|Tape Stop Length|choice 1/8;1/4;1/2;1 bar|1|1
tapeChance|Tape Stop Chance|percent|25|1
dblOn|Double On|bool|0|1
dblStyle|Double Style|choice Natural;Wobbly|0|1
dblWidth|Double Width|percent|70|1
dblMix|Double Mix|percent|50|1
dblTight|Double Tightness|percent|50|1
choOn|Chorus On|bool|0|1
choRate|Chorus Rate|ranged 0.05 5 0.8 Hz|0.6|1
choDepth|Chorus Depth|percent|50|1
choMix|Chorus Mix|percent|50|1
wdOn|Widen On|bool|0|1
wdWidth|Widen Width|ranged 0 200 0 %|150|1
wdSpread|Widen Spread|percent|40|1
dlyOn|Delay On|bool|0|1
dlyTime|Delay Time|choice 1/16;1/8;1/8 dotted;1/4;1/4 dotted;1/2;1 bar|3|1
dlyPing|Delay Ping-pong|bool|1|1
dlyFb|Delay Feedback|percent|30|1
dlyTone|Delay Tone|percent|50|1
dlyDuck|Delay Duck|percent|30|1
dlyMix|Delay Amount|percent|30|1
rvbOn|Reverb On|bool|0|1
rvbSize|Reverb Size|percent|45|1
rvbDamp|Reverb Damping|percent|50|1
rvbPre|Reverb Pre-delay|ranged 0 150 0 ms|20|1
rvbMix|Reverb Amount|percent|25|1
fxTarget|FX On|choice Everything;Harmonies only|0|1
toneOn|Tone On|bool|0|1
tnLow|Tone Low Cut|ranged 20 1000 150 Hz|80|1
tnHigh|Tone High Cut|ranged 1000 20000 5000 Hz|20000|1
tnRes|Tone Edge Resonance|percent|0|1
tnBody|Tone Body|ranged -12 12 0 dB|0|1
tnPres|Tone Presence|ranged -12 12 0 dB|0|1
tnAir|Tone Air|ranged -12 12 0 dB|0|1
tnDrive|Tone Drive|percent|0|1
tnAuto|Tone Level Match|bool|1|1
choMode|Chorus Mode|choice Chorus;Flanger;Phaser|0|1
choSync|Chorus Sync|choice Free;1 beat;1 bar;2 bars;4 bars|0|1
dlyThrow|Delay Throw|percent|0|1
dlyWash|Delay into Reverb|percent|0|1
dlyPitch|Delay Pitch|choice Off;Octave up;Octave down;Fifth up|0|1
dlyChoir|Throw Choir|choice Off;Thirds;Octaves;Full choir|0|3
rvbGate|Reverb Gate|percent|0|1
rvbShimmer|Reverb Shimmer|percent|0|1
rvbDuck|Reverb Duck|ranged 0 24 0 dB|0|4
lvlOn|Level On|bool|0|3
lvlRide|Level Ride|percent|0|3
lvlComp|Level Compress|percent|0|3
lvlHarm|Level Fingerprint|percent|0|3
lvlDess|Level De-ess|percent|0|3
lvlSpace|Space From Dry Voice|bool|0|3
inGain|Input|ranged -24 24 0 dB|0|1
mix|Mix|percent|100|1
outGain|Output|ranged -24 12 0 dB|0|1
dryWet|Dry/Wet|percent|100|1
wetSolo|Wet Solo|bool|0|1
bypass|Bypass|bool|0|1
fixedLat|Fixed Latency|bool|0|1
)";

// The position in this list is the parameter's value: the lane default "2" means Song chords and
// "3" means Noise. The two literals join into one string, so the first must end in a semicolon.
constexpr const char* kCarriers = "Pad;Saw choir;Song chords;Noise;Hi-hat;Shaker;Kick;Click;Snare;Muted;Lane sample;"
                                  "Harmony;MIDI keys";
// Counted from 0, so Unison is 5 and +oct +5th is 12. Some entries contain spaces, so the list may
// only be split at semicolons.
constexpr const char* kIntervals = "-2 oct;-oct;-5th;-4th;-3rd;Unison;+3rd;+4th;+5th;+6th;+oct;+oct +3rd;+oct +5th;"
                                   "+2 oct";

// Turns one line of the table into the rows it stands for: "lanes" gives 4 x 3 = 12, "voices"
// gives 8 x 7 = 56, and any other line is passed on as it is. The order in which rows are added
// here is the host order being tested, so it matters as much as their text.
juce::StringArray expandFamilies (const juce::String& line)
{
    juce::StringArray rows;
    if (line == "lanes")
    {
        // The three arrays run in parallel with the lane index. Lane 1 thus gives car1, "Sibilant
        // Carrier", default 3 (Noise), and lvl1, "Sibilant Level", default 70.
        const char* lanes[] { "Vowel", "Sibilant", "Plosive", "Nasal" };
        const char* carrierDefault[] { "2", "3", "3", "2" };
        const char* levelDefault[] { "100", "70", "70", "90" };
        for (int c = 0; c < 4; ++c)
        {
            const juce::String n (c), lane (lanes[c]);
            rows.add ("car" + n + "|" + lane + " Carrier|choice " + kCarriers + "|" + carrierDefault[c] + "|1");
            rows.add ("lvl" + n + "|" + lane + " Level|plain 0 100 0.1|" + levelDefault[c] + "|1");
            rows.add ("sens" + n + "|" + lane + " Sensitivity|plain 0 100 0.1|60|1");
        }
    }
    else if (line == "voices")
    {
        // Indices into kIntervals, not semitones: voice 0 starts at 5 (Unison), voice 3 at 1
        // (-oct) and voice 7 at 12 (+oct +5th).
        const char* intervalDefault[] { "5", "6", "8", "1", "10", "4", "7", "12" };
        const char* panDefault[] { "0", "-45", "45", "0", "-80", "80", "-25", "25" };
        for (int v = 0; v < 8; ++v)
        {
            // Ids count from 0 and names from 1, so v0On is shown as "Voice 1 On".
            const auto id = "v" + juce::String (v), name = "Voice " + juce::String (v + 1);
            rows.add (id + "On|" + name + " On|bool|0|1");
            rows.add (id + "Int|" + name + " Interval|choice " + kIntervals + "|" + intervalDefault[v] + "|1");
            // Only v2, shown as Voice 3, has the lower default of 55.
            rows.add (id + "Lvl|" + name + " Level|plain 0 100 0.1|" + (v == 2 ? "55" : "65") + "|1");
            rows.add (id + "Det|" + name + " Detune|plain 0 50 0.1|8|1");
            rows.add (id + "Pan|" + name + " Pan|plain -100 100 0.1|" + panDefault[v] + "|1");
            rows.add (id + "Drift|" + name + " Drift|plain 0 100 0.1|20|1");
            // Unlike the six rows above it, this one has version hint 2, and its step is 0.01
            // where the other plain rows have 0.1.
            rows.add (id + "Fmt|" + name + " Formant|plain -6 6 0.01|0|2");
        }
    }
    else
    {
        rows.add (line);
    }
    return rows;
}

juce::StringArray expectedRows()
{
    juce::StringArray rows;
    // The raw string opens and closes with a line break, so empty lines turn up and must be
    // skipped or they would count as rows.
    for (auto& line : juce::StringArray::fromLines (kTable))
        if (line.isNotEmpty())
            rows.addArray (expandFamilies (line));
    return rows;
}

class ParameterTable : public ::testing::Test
{
protected:
    // Declared before the processor, so it is constructed first and destroyed last, and the JUCE
    // environment is there for the processor's whole life.
    ostrel::test::JuceTestEnvironment juce;
    OstrelProcessor processor { Deliverable::midi };
};

TEST_F (ParameterTable, MatchesTheWrittenTableRowByRow)
{
    const auto rows = expectedRows();
    const auto& params = processor.getParameters();
    // Both sizes are asserted before the loop, since it uses one index for both lists. The 208 are
    // the 12 lane rows, the 56 voice rows and 140 lines that stand for themselves.
    ASSERT_EQ (rows.size(), 208);
    ASSERT_EQ (params.size(), 208);

    std::map<juce::String, int> kindCounts;
    for (int i = 0; i < rows.size(); ++i)
    {
        const auto cells = juce::StringArray::fromTokens (rows[i], "|", "");
        ASSERT_EQ (cells.size(), 5) << rows[i];
        const auto& id = cells[0];
        // The first word of the third cell is the kind and the rest are its arguments: "ranged 5
        // 400 60 ms" gives the kind "ranged" and the arguments 5, 400, 60 and ms. For a choice
        // these arguments are cut at spaces and are not used; its branch below splits the cell
        // again at semicolons.
        const auto kind = cells[2].upToFirstOccurrenceOf (" ", false, false);
        const auto args = juce::StringArray::fromTokens (cells[2].fromFirstOccurrenceOf (" ", false, false), " ", "");
        // In the parameter's own units; for a choice it is the index of the entry, for a bool 0 or
        // 1.
        const auto defaultValue = cells[3].getFloatValue();
        SCOPED_TRACE (("#" + juce::String (i + 1) + " " + id).toStdString());

        // Rows and parameters are paired by position, not looked up by id, so a parameter that
        // moves fails even if nothing else about it changed.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), id);
        // The argument is the longest name allowed, set well above any name in the table so that
        // nothing is cut off.
        EXPECT_EQ (ranged->getName (100), cells[1]);
        EXPECT_EQ (ranged->getVersionHint(), cells[4].getIntValue());
        // getDefaultValue is normalised to 0..1, so it is converted back before comparing. The
        // small tolerance covers rounding on the way through the skewed ranges.
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), defaultValue, 1e-4);
        // The live value of a new processor must start at the same default.
        EXPECT_NEAR (processor.parameters().tree().getRawParameterValue (id)->load(), defaultValue, 1e-4);
        ++kindCounts[kind];

        const auto& range = ranged->getNormalisableRange();
        if (kind == "percent" || kind == "ranged" || kind == "plain")
        {
            ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
            const auto isPercent = kind == "percent";
            const auto min = isPercent ? 0.0f : args[0].getFloatValue();
            const auto max = isPercent ? 100.0f : args[1].getFloatValue();
            // Only "plain" rows write their step in the table. Percent rows use 0.1 and ranged
            // rows 0.01, except ringRatio, which needs 0.005 to reach its default exactly.
            const auto step = isPercent ? 0.1f : kind == "plain" ? args[2].getFloatValue()
                              : id == "ringRatio"                ? 0.005f
                                                                 : 0.01f;
            EXPECT_FLOAT_EQ (range.start, min);
            EXPECT_FLOAT_EQ (range.end, max);
            EXPECT_FLOAT_EQ (range.interval, step);
            // The third argument of a ranged row is the value at the middle of the control's
            // travel: for release, 60 ms must sit at 0.5 although the range runs from 5 to 400. A
            // centre of 0 stands for a linear range, even where 0 is not the middle, as in
            // outGain's -24 to 12.
            const auto centre = kind == "ranged" ? args[2].getFloatValue() : 0.0f;
            if (centre > 0.0f)
                EXPECT_NEAR (range.convertTo0to1 (centre), 0.5f, 1e-5);
            else
                EXPECT_FLOAT_EQ (range.skew, 1.0f);
            // Plain rows have no unit, so their label must be empty.
            const auto label = isPercent ? juce::String ("%") : kind == "ranged" ? args[3] : juce::String();
            EXPECT_EQ (ranged->getLabel(), label);
        }
        else if (kind == "int")
        {
            ASSERT_NE (dynamic_cast<juce::AudioParameterInt*> (ranged), nullptr);
            EXPECT_FLOAT_EQ (range.start, args[0].getFloatValue());
            EXPECT_FLOAT_EQ (range.end, args[1].getFloatValue());
            // Hosts step through the whole numbers.
            EXPECT_TRUE (ranged->isDiscrete());
            // Both ends count: 8 to 64 makes 57 steps, 4 to 32 makes 29.
            EXPECT_EQ (ranged->getNumSteps(), args[1].getIntValue() - args[0].getIntValue() + 1);
        }
        else if (kind == "bool")
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr);
        }
        else
        {
            // Whatever matched no kind above must be a choice, so a mistyped kind in the table
            // stops the test here.
            ASSERT_EQ (kind, "choice");
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
            ASSERT_NE (choice, nullptr);
            EXPECT_EQ (choice->choices,
                       juce::StringArray::fromTokens (cells[2].fromFirstOccurrenceOf (" ", false, false), ";", ""));
        }
    }

    // Guards the table itself against a row changing its kind. The 129 float parameters are 57
    // percent, 24 ranged and 48 plain (8 from the lanes, 40 from the voices), and 129 + 39 + 38 +
    // 2 gives the 208 rows.
    EXPECT_EQ (kindCounts["percent"], 57);
    EXPECT_EQ (kindCounts["percent"] + kindCounts["ranged"] + kindCounts["plain"], 129);
    EXPECT_EQ (kindCounts["choice"], 39);
    EXPECT_EQ (kindCounts["bool"], 38);
    EXPECT_EQ (kindCounts["int"], 2);
}

TEST_F (ParameterTable, SkewsAreTheStatedValues)
{
    // Each follows from the row's range and centre as log 0.5 / log ((centre - min) / (max -
    // min)). For release that is log 0.5 / log (55 / 395), about 0.3516. Written as numbers, they
    // also catch a change of range and centre made in both the table and the plug-in.
    const std::pair<const char*, float> skews[] { { "release", 0.351574f },  { "hGlide", 0.430677f },
                                                  { "pitchSpeed", 0.365368f }, { "ringHz", 0.270592f },
                                                  { "ringRatio", 0.315465f },  { "filtFreq", 0.291088f },
                                                  { "choRate", 0.367314f },    { "tnLow", 0.343139f },
                                                  { "tnHigh", 0.444854f } };
    for (auto [id, skew] : skews)
        EXPECT_NEAR (processor.parameters().tree().getParameterRange (id).skew, skew, 1e-6) << id;
}

TEST_F (ParameterTable, RingRatioHoldsItsDefaultAndCentreExactly)
{
    // Values snap to steps counted from the range's start, 0.125. With a step of 0.005, 1 lies 175
    // steps up and 2 lies 375, so both are hit; with 0.01, 1 would lie at 87.5 steps and be
    // missed. That is why these comparisons are exact.
    auto* ratio = processor.parameters().tree().getParameter ("ringRatio");
    EXPECT_EQ (ratio->convertFrom0to1 (ratio->getDefaultValue()), 1.0f);
    EXPECT_EQ (ratio->convertFrom0to1 (ratio->convertTo0to1 (2.0f)), 2.0f);
    EXPECT_FLOAT_EQ (processor.parameters().tree().getRawParameterValue ("ringRatio")->load(), 1.0f);
}

TEST_F (ParameterTable, SharedChoiceListsAndPartIds)
{
    EXPECT_EQ (Parameters::carrierNames(), juce::StringArray::fromTokens (kCarriers, ";", ""));

    const auto& ids = Parameters::partIds();
    // Eight voices with seven ids each fill 0 to 55, so voice v starts at 7 * v and its Fmt is at
    // 7 * v + 6: 13 for v1, 55 for v7. Five more follow, from singer to arrange. The table has six
    // rows in that stretch, so this list is not simply a slice of it.
    ASSERT_EQ (ids.size(), 61);
    EXPECT_EQ (ids[0], "v0On");
    EXPECT_EQ (ids[13], "v1Fmt");
    EXPECT_EQ (ids[55], "v7Fmt");
    EXPECT_EQ (ids[56], "singer");
    EXPECT_EQ (ids[60], "arrange");
    // Compares pointers, not values: partRaw must hand out the very atomic the tree holds for that
    // id, in the order of partIds.
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ (processor.parameters().partRaw (i), processor.parameters().tree().getRawParameterValue (ids[i]));
}
} // namespace
