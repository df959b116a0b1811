#pragma once

// ui: the plug-in window and its page. OstrelEditor shows the page (page/, compiled in by PageResources)
// in a web view; PageChannel (events/: one file per group of page events) is the page protocol's native
// side on the message thread, and reaches the processor only through its parts' interfaces.

#include <juce_gui_extra/juce_gui_extra.h>

#include "ui/PageChannel.h"
#include "update/WebUpdateBridge.h"

#include <memory>

// The plug-in window: the page in a web view that fills it, created the first time the window is showing,
// so an editor built without a display (as plug-in build tools do) never starts one.
class OstrelEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit OstrelEditor (OstrelProcessor&);
    ~OstrelEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The page events' handlers, as the web view's listeners reach them.
    ostrel::PageChannel& pageChannel() noexcept { return channel; }
    bool hasPage() const noexcept { return web != nullptr; }

private:
    void timerCallback() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    void createPageWhenShowing();
    void chooseSample (const juce::File& folder, std::function<void (const juce::File&)> chosen);
    juce::WebBrowserComponent::Options pageOptions();
    void emit (const juce::Identifier&, const juce::var&);

    OstrelProcessor& proc;
    tarnwick::WebUpdateBridge tkw;
    ostrel::PageChannel channel;
    std::unique_ptr<juce::WebBrowserComponent> web;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelEditor)
};
