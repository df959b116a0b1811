#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OstrelProcessor;

// The plug-in window. It will host the page; for now it is an empty window of the default size.
class OstrelEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int defaultWidth = 1180, defaultHeight = 800;
    static constexpr int minWidth = 860, minHeight = 600, maxWidth = 2400, maxHeight = 1600;

    explicit OstrelEditor (OstrelProcessor&);
    ~OstrelEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;

    OstrelProcessor& proc;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelEditor)
};
