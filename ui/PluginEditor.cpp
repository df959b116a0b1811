/*
 * Fills the plug-in window with a web view and connects that view to the page channel. Page events
 * arrive through the listeners set up in pageOptions and go to channel.dispatch; events for the
 * page leave through emit, which serves both the channel and the update bridge. The view is
 * created late, by whichever of a visibility change, a hierarchy change or the 33 ms timer first
 * finds the window showing, so emit and resized must cope without it. The window size goes into
 * the session on each resize and is read back by the next editor's constructor.
 */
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
                    [] (const juce::File& folder) { ostrel::showInFileBrowser (folder); },
                    [this] (const juce::File& folder, std::function<void (const juce::File&)> chosen)
                    { chooseSample (folder, std::move (chosen)); } })
{
    using namespace ostrel::window;
    // Both stored sizes are read before any call that can size the window, because resized()
    // overwrites uiW and uiH with the current size.
    const auto storedWidth = proc.session().stateProperty ("uiW"), storedHeight = proc.session().stateProperty ("uiH");
    // A void value would convert to 0 and clamp to the minimum of 860, so a session without a
    // stored width is given the default of 1180 first. A stored 5000 comes out as 2400.
    const auto width = clampWidth (storedWidth.isVoid() ? juce::var (defaultWidth) : storedWidth);
    const auto height = clampHeight (storedHeight.isVoid() ? juce::var (defaultHeight) : storedHeight);

    // A count, not a flag: each editor adds one here and takes one away in its destructor, so the
    // two must stay paired.
    proc.requests().openEditors.fetch_add (1);
    setResizable (true, false);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    setSize (width, height);
    startTimer (33);
}

OstrelEditor::~OstrelEditor()
{
    stopTimer();
    proc.requests().openEditors.fetch_sub (1);
    // The page that would close these gestures is about to go, so the host would otherwise be left
    // with a parameter change that never ends.
    channel.endOpenGestures();
    chooser.reset();
    // The view's listeners call into channel, so the view is destroyed while the channel still
    // exists.
    web.reset();
}

// A new chooser replaces, and so closes, one still open.
void OstrelEditor::chooseSample (const juce::File& folder, std::function<void (const juce::File&)> chosen)
{
    chooser = std::make_unique<juce::FileChooser> ("Choose a sample for this lane", folder,
                                                   "*.wav;*.aif;*.aiff;*.flac;*.mp3;*.m4a", true);
    // launchAsync returns at once, and destroying the chooser closes its dialog, which is why it
    // is held in a member and not in a local. After a cancel getResult gives an empty File, and
    // chosen is still called with it.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [chosen = std::move (chosen)] (const juce::FileChooser& fc) { chosen (fc.getResult()); });
}

juce::WebBrowserComponent::Options OstrelEditor::pageOptions()
{
    // One data folder for every window of both builds (under the XDG data and cache folders on
    // Linux), so the page's own storage survives a reopened window and leaves nothing else behind.
    auto options = juce::WebBrowserComponent::Options()
                       .withNativeIntegrationEnabled()
                       .withKeepPageLoadedWhenBrowserIsHidden()
                       .withLinuxDataFolderName ("Tarnwick/Ostrel")
                       .withResourceProvider ([] (const juce::String& path) { return ostrel::pageResource (path); });

    // withEventListener returns a changed copy of the options, so the result has to be assigned
    // back. The lambda copies id because it is called long after the loop has ended.
    for (const auto& id : ostrel::PageChannel::pageEventIds())
        options = options.withEventListener (id, [this, id] (const juce::var& payload) { channel.dispatch (id, payload); });

    return tkw.addTo (options);
}

void OstrelEditor::createPageWhenShowing()
{
    // isShowing needs this component and its parents to be visible in a window on screen. Once the
    // view exists the first test ends the call, so the timer can repeat it at little cost.
    if (web != nullptr || ! isShowing())
        return;

    web = std::make_unique<juce::WebBrowserComponent> (pageOptions());
    addAndMakeVisible (*web);
    web->goToURL (juce::WebBrowserComponent::getResourceProviderRoot());
    // Adding a child does not resize its parent, so the new view would keep empty bounds until the
    // user next resized the window.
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

    // Stored even while there is no page, so a size set before the view exists is kept too.
    proc.session().setStateProperty ("uiW", getWidth());
    proc.session().setStateProperty ("uiH", getHeight());
}

void OstrelEditor::timerCallback()
{
    // Hosts show the window in different orders; a parent made visible later tells this editor nothing.
    createPageWhenShowing();
    channel.tick();
}
