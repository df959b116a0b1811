#pragma once

// plugin/params: the plug-in's parameters. Parameters owns the value tree state the host and the editor
// set, builds its layout (ParameterLayout.cpp) and caches the raw values the audio path reads: the
// engine's and the effects' record sources, the path's own parameters and the song-part values.

#include "plugin/params/EffectParamSources.h"
#include "plugin/params/EngineParamSources.h"
#include "plugin/params/PathParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <unordered_map>

// Built on the message thread with the processor; the raw values are read on any thread without locks.
class Parameters
{
public:
    static constexpr int numParameters = 208;
    static constexpr int numPartIds = 61;
    static constexpr int numLanes = 4;
    static constexpr int numVoices = 8;
    static constexpr int numVoiceFields = 7;

    explicit Parameters (juce::AudioProcessor&);

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
    static const juce::StringArray& carrierNames();
    // The ids of the song-part values, in their stored order.
    static const juce::StringArray& partIds();

    juce::AudioProcessorValueTreeState& tree() noexcept { return state; }
    const juce::AudioProcessorValueTreeState& tree() const noexcept { return state; }

    const EngineParamSources& engineSources() const noexcept { return engineParamSources; }
    const EffectParamSources& effectSources() const noexcept { return effectParamSources; }
    const PathParameters& path() const noexcept { return pathParams; }

    // Raw values, null for a missing parameter.
    std::atomic<float>* partRaw (int index) const noexcept { return partRawValues[(size_t) index]; }
    std::atomic<float>* carrierRaw (int lane) const noexcept { return carrier[(size_t) lane]; }
    std::atomic<float>* levelRaw (int lane) const noexcept { return level[(size_t) lane]; }
    std::atomic<float>* sensitivityRaw (int lane) const noexcept { return sensitivity[(size_t) lane]; }
    std::atomic<float>* voiceRaw (int v, int field) const noexcept { return voices[(size_t) v][(size_t) field]; }
    // A song-part value's raw value, or fallback for a missing parameter (relaxed: any thread, no lock).
    float partValue (int index, float fallback) const noexcept
    {
        const auto* raw = partRawValues[(size_t) index];
        return raw != nullptr ? raw->load (std::memory_order_relaxed) : fallback;
    }
    // The position of a song-part value's id in partIds(), or -1.
    int partIndexOf (const juce::String& id) const;

private:
    void cacheRawValuePointers();

    juce::AudioProcessorValueTreeState state;
    EngineParamSources engineParamSources { state };
    EffectParamSources effectParamSources { state };
    PathParameters pathParams { state };
    std::array<std::atomic<float>*, numPartIds> partRawValues {};
    std::unordered_map<juce::String, int> partIndex;
    std::array<std::atomic<float>*, numLanes> carrier {}, level {}, sensitivity {};
    std::array<std::array<std::atomic<float>*, numVoiceFields>, numVoices> voices {};
};
