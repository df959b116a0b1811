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

OstrelProcessor::OstrelProcessor (Deliverable whichBuild)
    : juce::AudioProcessor (busLayout()),
      allParameters (*this),
      build (whichBuild)
{
    auto& tree = allParameters.tree();
    forEachRangedParameterId ([this, &tree] (const juce::String& id) { tree.addParameterListener (id, this); });

    for (auto& has : partHas)
        has.store (false);

    formatManager.registerBasicFormats();
    startTimer (33);
}

OstrelProcessor::~OstrelProcessor()
{
    stopTimer();
    auto& tree = allParameters.tree();
    forEachRangedParameterId ([this, &tree] (const juce::String& id) { tree.removeParameterListener (id, this); });
}

void OstrelProcessor::forEachRangedParameterId (const std::function<void (const juce::String&)>& visit) const
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            visit (ranged->getParameterID());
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
    return allParameters.tree().getParameter ("bypass");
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

