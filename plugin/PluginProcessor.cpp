#include "plugin/PluginProcessor.h"

#include "ui/PluginEditor.h"

namespace
{
bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

juce::AudioProcessor::BusesProperties OstrelProcessor::busLayout()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true);
}

const juce::StringArray& OstrelProcessor::partIds()
{
    static const juce::StringArray ids = []
    {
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

OstrelProcessor::OstrelProcessor (Deliverable whichBuild)
    : juce::AudioProcessor (busLayout()),
      valueTreeState (*this, nullptr, "OSTREL", createLayout()),
      build (whichBuild)
{
    forEachRangedParameterId ([this] (const juce::String& id) { valueTreeState.addParameterListener (id, this); });
    cacheRawValuePointers();

    for (auto& has : partHas)
        has.store (false);

    formatManager.registerBasicFormats();
    startTimer (33);
}

OstrelProcessor::~OstrelProcessor()
{
    stopTimer();
    forEachRangedParameterId ([this] (const juce::String& id) { valueTreeState.removeParameterListener (id, this); });
}

void OstrelProcessor::forEachRangedParameterId (const std::function<void (const juce::String&)>& visit) const
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            visit (ranged->getParameterID());
}

void OstrelProcessor::cacheRawValuePointers()
{
    for (int c = 0; c < numLanes; ++c)
    {
        const auto index = juce::String (c);
        carrierRaw[(size_t) c] = valueTreeState.getRawParameterValue ("car" + index);
        levelRaw[(size_t) c] = valueTreeState.getRawParameterValue ("lvl" + index);
        sensitivityRaw[(size_t) c] = valueTreeState.getRawParameterValue ("sens" + index);
    }

    for (int v = 0; v < numVoices; ++v)
        for (int field = 0; field < numVoiceFields; ++field)
            voiceRaw[(size_t) v][(size_t) field] =
                valueTreeState.getRawParameterValue (partIds()[v * numVoiceFields + field]);

    for (int i = 0; i < numPartIds; ++i)
    {
        partRawValues[(size_t) i] = valueTreeState.getRawParameterValue (partIds()[i]);
        partIndex[partIds()[i]] = i;
    }
}

const juce::String OstrelProcessor::getName() const
{
    return isMidiBuild() ? "Ostrel MIDI" : "Ostrel";
}

void OstrelProcessor::releaseResources() {}

bool OstrelProcessor::acceptsMidi() const
{
    return isMidiBuild();
}

bool OstrelProcessor::producesMidi() const
{
    return false;
}

bool OstrelProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorParameter* OstrelProcessor::getBypassParameter() const
{
    return valueTreeState.getParameter ("bypass");
}

juce::AudioProcessorEditor* OstrelProcessor::createEditor()
{
    return new OstrelEditor (*this);
}

bool OstrelProcessor::hasEditor() const
{
    return true;
}

int OstrelProcessor::getNumPrograms()
{
    return 1;
}

int OstrelProcessor::getCurrentProgram()
{
    return 0;
}

void OstrelProcessor::setCurrentProgram (int) {}

const juce::String OstrelProcessor::getProgramName (int)
{
    return "Default";
}

void OstrelProcessor::changeProgramName (int, const juce::String&) {}

bool OstrelProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto& mainOut = layout.getMainOutputChannelSet();
    if (! isMonoOrStereo (mainOut) || layout.getMainInputChannelSet() != mainOut)
        return false;

    if (layout.inputBuses.size() > 1)
    {
        const auto& sidechain = layout.getChannelSet (true, 1);
        return sidechain.isDisabled() || isMonoOrStereo (sidechain);
    }
    return true;
}

