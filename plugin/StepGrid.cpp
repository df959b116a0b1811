// The step grid in the plug-in state. Until the state carries it, the engine keeps its initial grid.
#include "plugin/PluginProcessor.h"

juce::var OstrelProcessor::gridToVar() const
{
    return {};
}

void OstrelProcessor::setGridFromVar (const juce::var&) {}

void OstrelProcessor::loadGridFromState() {}
