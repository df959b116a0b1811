// The effect settings records: defaults, conversion from plain parameter values, keys and the
// parameter ids they are filled from.
#include "dsp/fx/FxParams.h"
#include "dsp/fx/VocalFxParams.h"
#include "dsp/harmony/VoiceSettings.h"
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Checks how plain parameter values become the settings records the effects read, and that the
// field tables match the plug-in's real parameters. A table pairs a parameter id with a pointer to
// a record member, and the member's type decides the conversion: bool by threshold, int by
// truncation, the rest unchanged. The table tests walk these pairs generically, so a field added
// to a table is covered without a new case, while keys, voices, singers and glide are checked
// through their own functions with worked values.
TEST (EffectRecords, DefaultSpaceRecordHasEveryStageOffAndNoKey)
{
    const ostrel::FxParams p;
    EXPECT_FALSE (p.toneOn || p.dblOn || p.choOn || p.wdOn || p.dlyOn || p.rvbOn || p.level.on || p.lvlSpace);
    EXPECT_TRUE (p.tnAuto);
    EXPECT_TRUE (p.dlyPing);
    EXPECT_EQ (p.keyRoot, -1);
    EXPECT_EQ (p.keyScale, 0);
    EXPECT_EQ (p.heldPitchHz, 0.0f);
}

// Fills every field through its table with `plain`, chosen by the field's kind, and checks each one.
template <typename Record, std::size_t N>
void checkConversion (const std::array<ostrel::PlainField<Record>, N>& fields, float switchValue, bool switchOn,
                      float choiceValue, int choice)
{
    std::array<float, N> values{};
    // The member pointer's type picks the value. Plain fields get 10.25, 11.25 and so on,
    // different for each index, so two swapped fields are noticed. The quarter is exact in float,
    // which allows an exact comparison and would expose truncation.
    for (std::size_t i = 0; i < N; ++i)
        values[i] = std::visit (
            [&] (auto member)
            {
                using Field = std::remove_reference_t<decltype (std::declval<Record&>().*member)>;
                if constexpr (std::is_same_v<Field, bool>)
                    return switchValue;
                else if constexpr (std::is_same_v<Field, int>)
                    return choiceValue;
                else
                    return 10.0f + (float) i + 0.25f;
            },
            fields[i].member);

    Record record;
    // The span's length is part of its type, so a value array that doesn't fit the table fails to
    // compile.
    ostrel::assignPlainFields (record, fields, std::span<const float, N> (values));
    for (std::size_t i = 0; i < N; ++i)
        std::visit (
            [&] (auto member)
            {
                using Field = std::remove_reference_t<decltype (record.*member)>;
                // The same dispatch on type as above, now choosing what to expect.
                if constexpr (std::is_same_v<Field, bool>)
                    EXPECT_EQ (record.*member, switchOn) << fields[i].id;
                else if constexpr (std::is_same_v<Field, int>)
                    EXPECT_EQ (record.*member, choice) << fields[i].id;
                else
                    EXPECT_EQ (record.*member, values[i]) << fields[i].id;
            },
            fields[i].member);
}

TEST (EffectRecords, SwitchesAreOnAboveOneHalfAndChoicesTruncate)
{
    // Exactly 0.5 is still off. Truncation goes toward zero, so 2.99 gives 2 and -1.5 gives -1,
    // not -2.
    const struct
    {
        float switchValue;
        bool on;
        float choiceValue;
        int choice;
    } cases[]{{0.5f, false, 2.99f, 2}, {0.51f, true, 3.0f, 3}, {0.0f, false, -1.5f, -1}, {1.0f, true, 0.0f, 0}};

    for (const auto& c : cases)
    {
        checkConversion (ostrel::kFxFields, c.switchValue, c.on, c.choiceValue, c.choice);
        checkConversion (ostrel::kLevelFields, c.switchValue, c.on, c.choiceValue, c.choice);
        checkConversion (ostrel::kVocalFxFields, c.switchValue, c.on, c.choiceValue, c.choice);
    }
}

TEST (EffectRecords, SpaceRecordTakesTheLevellerTheKeyAndTheHeldPitch)
{
    std::array<float, ostrel::kFxFields.size()> fx{};
    // Given in table order: the switch comes first, ride second and dess last, so 1.0 turns the
    // leveller on and 10.0 ends up in dess.
    const std::array<float, ostrel::kLevelFields.size()> level{1.0f, 60.0f, 40.0f, 20.0f, 10.0f};
    const auto p = ostrel::fxParamsFrom (fx, level, {9, 1}, 220.0f);
    EXPECT_TRUE (p.level.on);
    EXPECT_EQ (p.level.ride, 60.0f);
    EXPECT_EQ (p.level.dess, 10.0f);
    EXPECT_EQ (p.keyRoot, 9);
    EXPECT_EQ (p.keyScale, 1);
    EXPECT_EQ (p.heldPitchHz, 220.0f);
}

TEST (EffectRecords, EffectKeys)
{
    // Following the key: none for the space effects until one is known; the lead effects already
    // take the engine's root.
    const auto unknown = ostrel::spaceEffectKey (true, false, 4, 1, 7, 0);
    // The root 4 passed in is ignored while no key is known, and the scale falls back to 0 with
    // it.
    EXPECT_EQ (unknown.root, -1);
    EXPECT_EQ (unknown.scale, 0);
    const auto detected = ostrel::spaceEffectKey (true, true, 4, 1, 7, 0);
    EXPECT_EQ (detected.root, 4);
    EXPECT_EQ (detected.scale, 1);
    // With following off, the chosen pair 7 and 2 wins even though a key has been detected.
    const auto chosen = ostrel::spaceEffectKey (false, true, 4, 1, 7, 2);
    EXPECT_EQ (chosen.root, 7);
    EXPECT_EQ (chosen.scale, 2);

    EXPECT_EQ (ostrel::leadEffectKey (true, 4, 1, 7).root, 4);
    EXPECT_EQ (ostrel::leadEffectKey (false, 4, 1, 7).root, 7);
    // Only the root can be chosen for the lead effects; the scale still comes from the engine.
    EXPECT_EQ (ostrel::leadEffectKey (false, 4, 1, 7).scale, 1);
}

TEST (EffectRecords, HarmonyVoiceAndSingerSettings)
{
    // Level and pan arrive as percentages and are divided by 100, 80 becoming 0.8 and -50 becoming
    // -0.5. Detune, drift and formant pass through unchanged.
    const auto v = ostrel::harmonyVoiceFrom (true, 80.0f, -50.0f, 12.0f, 35.0f, -3.0f);
    EXPECT_TRUE (v.on);
    EXPECT_FLOAT_EQ (v.level, 0.8f);
    EXPECT_FLOAT_EQ (v.pan, -0.5f);
    EXPECT_EQ (v.detune, 12.0f);
    EXPECT_EQ (v.drift, 35.0f);
    EXPECT_EQ (v.formant, -3.0f);

    const ostrel::HarmonyVoiceSettings defaults;
    EXPECT_FALSE (defaults.on);
    // The default is already in the converted scale, equal to a parameter value of 80.
    EXPECT_EQ (defaults.level, 0.8f);
    EXPECT_EQ (defaults.detune, 8.0f);
    EXPECT_EQ (defaults.drift, 20.0f);

    // The singer choice truncates like the other choices, so 2.99 is entry 2, and a balance switch
    // at exactly 0.5 stays off.
    const auto s = ostrel::singerSettingsFrom (2.99f, 65.0f, 42.0f, 30.0f, 0.5f);
    EXPECT_EQ (s.singer, ostrel::Singer::studio);
    EXPECT_FLOAT_EQ (s.singSep, 0.65f);
    EXPECT_FLOAT_EQ (s.singExpr, 0.42f);
    EXPECT_FLOAT_EQ (s.singBreath, 0.30f);
    EXPECT_FALSE (s.recordBalance);
    // Choices outside the list go to its nearest end: 7 to the last singer, -1 to the first.
    EXPECT_EQ (ostrel::singerSettingsFrom (7.0f, 0, 0, 0, 1.0f).singer, ostrel::Singer::synthetic);
    EXPECT_EQ (ostrel::singerSettingsFrom (-1.0f, 0, 0, 0, 1.0f).singer, ostrel::Singer::classic);
    EXPECT_TRUE (ostrel::singerSettingsFrom (0, 0, 0, 0, 1.0f).recordBalance);
}

TEST (EffectRecords, GlideFollowsTheArrangement)
{
    const double sr = 48000.0;
    // The glide of 30 ms plus a fixed 4 ms makes 34 ms, or 1632 samples, and the coefficient is 3
    // divided by that.
    EXPECT_DOUBLE_EQ (ostrel::glideCoefficient (30.0f, 0, sr), 3.0 / (0.034 * sr));
    // Here the glide is cut to a quarter: 7.5 ms plus 4 ms is 11.5 ms, or 552 samples.
    EXPECT_DOUBLE_EQ (ostrel::glideCoefficient (30.0f, 4, sr), 3.0 / ((0.0075 + 0.004) * sr)); // Electronic
    EXPECT_DOUBLE_EQ (ostrel::glideCoefficient (30.0f, 9, sr), 3.0 / (0.034 * sr));            // clamped: Minimal
    // A negative glide counts as zero and leaves the fixed 4 ms, 192 samples, so the divisor never
    // reaches zero.
    EXPECT_DOUBLE_EQ (ostrel::glideCoefficient (-20.0f, 2, sr), 3.0 / (0.004 * sr));
}

template <typename Record>
std::string kindOf (const ostrel::PlainField<Record>& field)
{
    // Compares the type of the member pointer itself, so no record is needed to tell the kind.
    return std::visit (
        [] (auto member) -> std::string
        {
            if constexpr (std::is_same_v<decltype (member), bool Record::*>)
                return "switch";
            else if constexpr (std::is_same_v<decltype (member), int Record::*>)
                return "whole";
            else
                return "plain";
        },
        field.member);
}

std::string kindOf (juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        return "switch";
    // Choice and integer parameters both carry whole numbers, so either may fill an int field.
    if (dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr ||
        dynamic_cast<juce::AudioParameterInt*> (&parameter) != nullptr)
        return "whole";
    // Whatever is left counts as continuous, the match for a float field.
    return "plain";
}

// Every field is filled from a parameter of the plug-in of the matching kind, and none twice.
TEST (EffectRecords, FieldsNameParametersOfTheMatchingKind)
{
    ostrel::test::JuceTestEnvironment juce;
    OstrelProcessor processor (Deliverable::midi);
    std::map<std::string, juce::RangedAudioParameter*> parameters;
    // Parameters that aren't ranged are left out of the map; a field naming one would fail as not
    // found.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            parameters[ranged->getParameterID().toStdString()] = ranged;

    // Shared by the three tables, so an id used in two of them fails just like one repeated within
    // a table.
    std::set<std::string> seen;
    const auto check = [&] (const auto& fields)
    {
        for (const auto& field : fields)
        {
            EXPECT_TRUE (seen.insert (field.id).second) << field.id;
            const auto found = parameters.find (field.id);
            // A failed assertion leaves only this lambda, so the remaining tables are still
            // checked. It also guards the dereference on the next line.
            ASSERT_NE (found, parameters.end()) << field.id;
            EXPECT_EQ (kindOf (field), kindOf (*found->second)) << field.id;
        }
    };
    check (ostrel::kFxFields);
    check (ostrel::kLevelFields);
    check (ostrel::kVocalFxFields);
}
} // namespace
