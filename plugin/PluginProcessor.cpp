/*
 * Forwards the host's calls to the parts that do the work: audio goes to `audioPath`, saved state
 * to `sessionState`, and the bypass lookup to the parameter tree. Preparation comes in two steps,
 * the audio path first and then the session's grid and sections, which are loaded into it. What is
 * answered here directly is fixed, apart from the name and MIDI input, which depend on the build.
 */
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

// Members are built in the order the class declares them, so `audioPath` receives a reference to a
// `sessionState` that does not exist yet and may only store it during construction. `sessionState`
// comes last and can already use the engine grid and the lane-sample callback.
OstrelProcessor::OstrelProcessor (Deliverable whichBuild)
    : juce::AudioProcessor (busLayout()),
      build (whichBuild),
      allParameters (*this),
      audioPath (*this, allParameters, sessionState, whichBuild == Deliverable::midi),
      sessionState (allParameters, audioPath.engineGrid(),
                    [this] (int lane, std::vector<float> samples, double rate)
                    { audioPath.setLaneSample (lane, std::move (samples), rate); })
{
    startTimer (33);
}

OstrelProcessor::~OstrelProcessor()
{
    // Stopped before the members are destroyed, because timerCallback() uses both the session and
    // the audio path.
    stopTimer();
}

const juce::String OstrelProcessor::getName() const
{
    return isMidiBuild() ? "Ostrel MIDI" : "Ostrel";
}

void OstrelProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    audioPath.prepare (sampleRate, samplesPerBlock);
    // The grid and the song map the state holds reach the freshly prepared engine and path.
    sessionState.loadGridFromState();
    sessionState.loadSectionsFromState();
}

void OstrelProcessor::releaseResources() {}

void OstrelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    audioPath.process (buffer, midi);
}

double OstrelProcessor::getTailLengthSeconds() const
{
    return audioPath.tailLengthSeconds();
}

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
    // JUCE asks for at least one program, as some hosts cope badly with zero.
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
    // Main input and output must match, so mono to stereo is refused.
    if (! isMonoOrStereo (mainOut) || layout.getMainInputChannelSet() != mainOut)
        return false;

    // The sidechain may be absent, disabled, mono or stereo, whatever the width of the main buses.
    if (layout.inputBuses.size() > 1)
    {
        const auto& sidechain = layout.getChannelSet (true, 1);
        return sidechain.isDisabled() || isMonoOrStereo (sidechain);
    }
    return true;
}

void OstrelProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    sessionState.save (destData);
}

void OstrelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    sessionState.restore (data, sizeInBytes);
}
