#pragma once

#include "dsp/fx/FxParams.h"
#include "dsp/fx/VocalFxParams.h"
#include "plugin/params/RawParameter.h"

#include <array>

// Fills the effect settings records from the parameters' raw values, each listed field from the
// parameter of the same id.
class EffectParamSources
{
public:
    explicit EffectParamSources (juce::AudioProcessorValueTreeState&);

    // One space chain's record with the key the effects use and the engine's held pitch.
    ostrel::FxParams spaceRecord (ostrel::EffectKey, float heldPitchHz) const noexcept;
    ostrel::VocalFxParams leadRecord() const noexcept;

private:
    template <size_t N>
    using Sources = std::array<RawParameter, N>;

    Sources<ostrel::kFxFields.size()> fx;
    Sources<ostrel::kLevelFields.size()> level;
    Sources<ostrel::kVocalFxFields.size()> lead;
};

// The records of the two space chains. With "Harmonies only" the space effects and the leveller work
// on the harmony bus alone; otherwise on the whole mix, and the harmony chain passes its bus through.
struct ChainRecords
{
    ostrel::FxParams wholeMix, harmony;
};
ChainRecords routeChainRecords (const ostrel::FxParams&, bool harmoniesOnly) noexcept;
