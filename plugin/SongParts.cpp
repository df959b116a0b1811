// The song parts in the plug-in state. Until the state carries them, nothing is written.
#include "plugin/PluginProcessor.h"

juce::var OstrelProcessor::partsVar() const
{
    return {};
}

void OstrelProcessor::savePartsToState() {}
