#include "ui/PluginEditor.h"

#include "plugin/PluginProcessor.h"

OstrelEditor::OstrelEditor (OstrelProcessor& p) : juce::AudioProcessorEditor (p), proc (p)
{
    setResizable (true, false);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    setSize (defaultWidth, defaultHeight);
    startTimer (33);
}

OstrelEditor::~OstrelEditor()
{
    stopTimer();
}

void OstrelEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b0f14));
}

void OstrelEditor::resized() {}

void OstrelEditor::timerCallback() {}
