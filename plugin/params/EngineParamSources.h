#pragma once

#include "dsp/vocoder/EngineParams.h"
#include "plugin/params/RawParameter.h"

#include <vector>

// Fills the scalar fields of the engine's record from the parameters' raw values, each field from
// the parameter of the same id (lanes and voices are filled by the processor from its cached pointers).
class EngineParamSources
{
public:
    explicit EngineParamSources (juce::AudioProcessorValueTreeState&);

    // A field whose parameter is missing keeps the record's value. padMode is read only when asked.
    void fillScalars (ostrel::EngineParams&, bool readPadMode) const noexcept;

private:
    template <typename Value>
    struct Field
    {
        RawParameter source;
        Value ostrel::EngineParams::*field;
        bool present;
    };

    std::vector<Field<float>> floats;
    std::vector<Field<int>> ints;
    std::vector<Field<bool>> bools;
    RawParameter padMode;
    bool hasPadMode = false;
};
