/*
 * Copies parameter values into the engine's record by table, through pointers to members. The
 * constructor turns the three tables, one per value type, into lists that also note whether each
 * parameter exists, and fillScalars() walks those lists.
 */
#include "plugin/params/EngineParamSources.h"

namespace
{
using P = ostrel::EngineParams;

// One table row: a parameter id and the record field it fills. A further scalar parameter needs
// only a row in the table of its field's type.
template <typename Value>
struct Source
{
    const char* id;
    Value P::*field;
};

const Source<float> kFloatFields[] {
    { "range", &P::range },       { "res", &P::res },           { "formant", &P::formant },   { "sib", &P::sib },
    { "release", &P::release },   { "width", &P::width },       { "follow", &P::follow },     { "blend", &P::blend },
    { "bright", &P::bright },     { "detune", &P::detune },     { "swing", &P::swing },       { "seqDepth", &P::seqDepth },
    { "glide", &P::glide },       { "morph", &P::morph },       { "guard", &P::guard },       { "smear", &P::smear },
    { "consEcho", &P::consEcho }, { "hold", &P::hold },         { "feedback", &P::feedback }, { "drift", &P::drift },
    { "noise", &P::noise },       { "bwidth", &P::bwidth },     { "drive", &P::drive },       { "hGlide", &P::hGlide },
};

const Source<int> kIntFields[] {
    { "bandMode", &P::bandMode }, { "root", &P::root },         { "scale", &P::scale },       { "bands", &P::bands },
    { "keyHold", &P::keyHold },   { "voicing", &P::voicing },   { "seqRate", &P::seqRate },   { "seqSteps", &P::seqSteps },
    { "echoTime", &P::echoTime }, { "era", &P::era },           { "hMode", &P::hMode },
};

const Source<bool> kBoolFields[] { { "keyAuto", &P::keyAuto }, { "seqOn", &P::seqOn }, { "freeze", &P::freeze } };

} // namespace

EngineParamSources::EngineParamSources (juce::AudioProcessorValueTreeState& state)
    : padMode (state, "padMode"), hasPadMode (state.getRawParameterValue ("padMode") != nullptr)
{
    const auto add = [&state] (auto& list, const auto& sources)
    {
        // A misspelt id is not reported: present becomes false and the field keeps whatever the
        // record already holds.
        for (const auto& source : sources)
            list.push_back ({ RawParameter (state, source.id), source.field,
                              state.getRawParameterValue (source.id) != nullptr });
    };
    add (floats, kFloatFields);
    add (ints, kIntFields);
    add (bools, kBoolFields);
}

void EngineParamSources::fillScalars (ostrel::EngineParams& p, bool readPadMode) const noexcept
{
    for (const auto& f : floats)
        if (f.present)
            p.*f.field = f.source.get();
    // Choices and whole numbers also arrive as floats, so they are converted here.
    for (const auto& f : ints)
        if (f.present)
            p.*f.field = truncatedToInt (f.source.get());
    for (const auto& f : bools)
        if (f.present)
            p.*f.field = f.source.isOn();
    // Kept out of kBoolFields because the caller decides on each call whether it is read.
    if (readPadMode && hasPadMode)
        p.padMode = padMode.isOn();
}
