/*
 * Pairs each field of the effect records with the parameter of its id, then builds the records
 * from the current values. The value arrays keep the order of the field lists, because
 * fxParamsFrom() and vocalFxParamsFrom() receive bare floats without ids.
 */
#include "plugin/params/EffectParamSources.h"

namespace
{
template <typename Record, size_t N>
std::array<RawParameter, N> sourcesOf (juce::AudioProcessorValueTreeState& state,
                                       const std::array<ostrel::PlainField<Record>, N>& fields)
{
    std::array<RawParameter, N> sources;
    for (size_t i = 0; i < N; ++i)
        sources[i] = RawParameter (state, fields[i].id);
    return sources;
}

template <size_t N>
std::array<float, N> valuesOf (const std::array<RawParameter, N>& sources) noexcept
{
    std::array<float, N> values {};
    for (size_t i = 0; i < N; ++i)
        values[i] = sources[i].get();
    return values;
}

// Clears the on flags alone; the other settings stay in the record. A new space stage needs its
// flag cleared here too, or it would run in both chains.
void switchSpaceStagesOff (ostrel::FxParams& p) noexcept
{
    p.toneOn = p.dblOn = p.choOn = p.wdOn = p.dlyOn = p.rvbOn = false;
    p.level.on = false;
}
} // namespace

EffectParamSources::EffectParamSources (juce::AudioProcessorValueTreeState& state)
    : fx (sourcesOf (state, ostrel::kFxFields)),
      level (sourcesOf (state, ostrel::kLevelFields)),
      lead (sourcesOf (state, ostrel::kVocalFxFields))
{
}

ostrel::FxParams EffectParamSources::spaceRecord (ostrel::EffectKey key, float heldPitchHz) const noexcept
{
    const auto fxValues = valuesOf (fx);
    const auto levelValues = valuesOf (level);
    return ostrel::fxParamsFrom (fxValues, levelValues, key, heldPitchHz);
}

ostrel::VocalFxParams EffectParamSources::leadRecord() const noexcept
{
    const auto values = valuesOf (lead);
    return ostrel::vocalFxParamsFrom (values);
}

ChainRecords routeChainRecords (const ostrel::FxParams& record, bool harmoniesOnly) noexcept
{
    ChainRecords records { record, record };
    // Both records start as full copies, and the chain that must not apply the effects then loses
    // its flags.
    switchSpaceStagesOff (harmoniesOnly ? records.wholeMix : records.harmony);
    return records;
}
