#include "ui/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "ui/FolderReveal.h"
#include "ui/PageResources.h"
#include "ui/WindowSize.h"

OstrelEditor::OstrelEditor (OstrelProcessor& p)
    : juce::AudioProcessorEditor (p)
    , proc (p)
    , tkw ({ "ostrel", "Ostrel", OSTREL_VERSION },
           [this] (const juce::Identifier& id, const juce::var& payload) { emit (id, payload); })
    , channel (p, { [this] (const juce::Identifier& id, const juce::var& payload) { emit (id, payload); },
                    [this] { return juce::Point<int> (getWidth(), getHeight()); },
                    [this] (int w, int h) { setSize (w, h); },
                    {},
                    [] (const juce::File& folder) { ostrel::showInFileBrowser (folder); } })
{
    using namespace ostrel::window;
    const auto& state = proc.valueTreeState.state;
    const auto width = clampWidth (state.getProperty ("uiW", defaultWidth));
    const auto height = clampHeight (state.getProperty ("uiH", defaultHeight));

    setResizable (true, false);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    setSize (width, height);
    startTimer (33);
}

OstrelEditor::~OstrelEditor()
{
    stopTimer();
    channel.endOpenGestures();
    web.reset();
}

juce::WebBrowserComponent::Options OstrelEditor::pageOptions()
{
    auto options = juce::WebBrowserComponent::Options()
                       .withNativeIntegrationEnabled()
                       .withKeepPageLoadedWhenBrowserIsHidden()
                       .withResourceProvider ([] (const juce::String& path) { return ostrel::pageResource (path); });

    for (const auto& id : ostrel::PageChannel::pageEventIds())
        options = options.withEventListener (id, [this, id] (const juce::var& payload) { channel.dispatch (id, payload); });

    return tkw.addTo (options);
}

void OstrelEditor::createPageWhenShowing()
{
    if (web != nullptr || ! isShowing())
        return;

    web = std::make_unique<juce::WebBrowserComponent> (pageOptions());
    addAndMakeVisible (*web);
    web->goToURL (juce::WebBrowserComponent::getResourceProviderRoot());
    resized();
}

void OstrelEditor::visibilityChanged()
{
    createPageWhenShowing();
}

void OstrelEditor::parentHierarchyChanged()
{
    createPageWhenShowing();
}

// Events reach the page only while its view exists and is visible; otherwise they are dropped.
void OstrelEditor::emit (const juce::Identifier& id, const juce::var& payload)
{
    if (web != nullptr)
        web->emitEventIfBrowserIsVisible (id, payload);
}

void OstrelEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b0f14));
}

void OstrelEditor::resized()
{
    if (web != nullptr)
        web->setBounds (getLocalBounds());

    auto& state = proc.valueTreeState.state;
    state.setProperty ("uiW", getWidth(), nullptr);
    state.setProperty ("uiH", getHeight(), nullptr);
}

void OstrelEditor::timerCallback()
{
    // Hosts show the window in different orders; a parent made visible later tells this editor nothing.
    createPageWhenShowing();
    channel.tick();
}
