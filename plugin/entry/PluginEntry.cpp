// The one file per plug-in target that sees the JucePlugin_* settings.
#include "plugin/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OstrelProcessor (JucePlugin_WantsMidiInput ? Deliverable::midi : Deliverable::audioEffect);
}
