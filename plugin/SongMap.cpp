// The song map in the plug-in state. Until the state carries it, the section list stays as it is.
#include "plugin/PluginProcessor.h"

void OstrelProcessor::setSectionsFromVar (const juce::var&) {}

void OstrelProcessor::loadSectionsFromState() {}
