/*
 * Builds the parameter state, then looks up the atomic value behind each lane, voice and song-part
 * id once, so that later reads need no string search. One id list serves both the voice table and
 * the song-part index, so its order must match the arithmetic used on it here.
 */
#include "plugin/params/Parameters.h"

Parameters::Parameters (juce::AudioProcessor& processor) : state (processor, nullptr, "OSTREL", createLayout())
{
    cacheRawValuePointers();
}

const juce::StringArray& Parameters::partIds()
{
    static const juce::StringArray ids = []
    {
        // Field f of voice v sits at v * 7 + f: v2Det is at 2 * 7 + 3 = 17. The five ids added
        // below start at 56 and bring the total to numPartIds, 61.
        static constexpr const char* voiceFields[] { "On", "Int", "Lvl", "Det", "Pan", "Drift", "Fmt" };
        juce::StringArray list;
        for (int v = 0; v < numVoices; ++v)
            for (auto* field : voiceFields)
                list.add ("v" + juce::String (v) + field);
        list.addArray ({ "singer", "singSep", "singExpr", "singBreath", "arrange" });
        return list;
    }();
    return ids;
}

void Parameters::cacheRawValuePointers()
{
    for (int c = 0; c < numLanes; ++c)
    {
        const auto index = juce::String (c);
        carrier[(size_t) c] = state.getRawParameterValue ("car" + index);
        level[(size_t) c] = state.getRawParameterValue ("lvl" + index);
        sensitivity[(size_t) c] = state.getRawParameterValue ("sens" + index);
    }

    for (int v = 0; v < numVoices; ++v)
        for (int field = 0; field < numVoiceFields; ++field)
            voices[(size_t) v][(size_t) field] = state.getRawParameterValue (partIds()[v * numVoiceFields + field]);

    for (int i = 0; i < numPartIds; ++i)
    {
        partRawValues[(size_t) i] = state.getRawParameterValue (partIds()[i]);
        partIndex[partIds()[i]] = i;
    }
}

int Parameters::partIndexOf (const juce::String& id) const
{
    const auto found = partIndex.find (id);
    return found != partIndex.end() ? found->second : -1;
}
