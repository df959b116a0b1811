// Opens the real plug-in window of the built VST3 bundles in a host, as a DAW would, and follows the
// page inside it. The page starts sending its page memory ("ui" {meta}) only once "hello" has
// brought the stored one, so finding the page's memory in the plug-in's saved state shows that the
// page's script runs in the web view under its security policy, sent "ready", received and applied
// "hello", and reached the editor again through the event channel, non-ASCII text intact.
// Where a test needs to look inside the page, a GTK module (WebViewProbe.cpp) loaded into the web
// view's helper process runs a script in it.
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include "tests/host/XErrorHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace
{
struct Bundle
{
    const char* path;
    Deliverable build;
};

void PrintTo (const Bundle& bundle, std::ostream* os)
{
    *os << bundle.path;
}

const Bundle kBundles[] { { OSTREL_VST3_AUDIO, Deliverable::audioEffect }, { OSTREL_VST3_MIDI, Deliverable::midi } };

// The plug-in's own state inside the hosted VST3's: JUCE's XML-in-binary block within the component state.
std::unique_ptr<juce::XmlElement> pluginState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hosted;
    plugin.getStateInformation (hosted);
    const auto head = juce::AudioProcessor::getXmlFromBinary (hosted.getData(), (int) hosted.getSize());
    if (head == nullptr || head->getChildByName ("IComponent") == nullptr)
        return nullptr;

    juce::MemoryBlock component;
    if (! component.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText()))
        return nullptr;

    static constexpr unsigned char magic[] { 0x56, 0x43, 0x32, 0x21 };
    const auto* bytes = static_cast<const unsigned char*> (component.getData());
    for (size_t i = 0; i + 8 < component.getSize(); ++i)
        if (std::memcmp (bytes + i, magic, sizeof (magic)) == 0)
            return juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (component.getSize() - i));
    return nullptr;
}

// An environment variable set for one test and put back after it.
class ScopedEnv
{
public:
    ScopedEnv (const char* nameIn, const juce::String& value)
        : name (nameIn)
    {
        if (const auto* current = std::getenv (name))
            saved = juce::String (current);
        if (value.isEmpty())
            unsetenv (name);
        else
            setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnv()
    {
        if (saved.has_value())
            setenv (name, saved->toRawUTF8(), 1);
        else
            unsetenv (name);
    }

    ScopedEnv (const ScopedEnv&) = delete;
    ScopedEnv& operator= (const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<juce::String> saved;
};

// Opens the plug-in's window as a host does, runs the message loop until `done` holds or 40 s have
// passed, and closes the window. Returns whether `done` held.
bool runWindow (juce::AudioPluginInstance& plugin, const std::function<bool()>& done)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return false;

    juce::DocumentWindow window ("Ostrel", juce::Colours::black, 0);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);

    auto held = false;
    const auto deadline = juce::Time::getMillisecondCounter() + 40000;
    while (! held && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        held = done();
    }

    window.clearContentComponent();
    editor.reset();
    // The web view's helper processes end a moment after the window; let them go before their home does.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    return held;
}

// A cached update answer from just now in `home`, so the update module the page starts never goes online.
void seedFreshUpdateAnswer (const juce::File& home)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("answer", R"({"ostrel":{"version":")" OSTREL_VERSION R"("}})");
    entry->setProperty ("checkedAt", juce::Time::currentTimeMillis());
    entry->setProperty ("skip", "");
    auto* document = new juce::DynamicObject();
    document->setProperty ("ostrel", juce::var (entry));
    const auto stateFile = home.getChildFile (".config/Tarnwick/Updates/state.json");
    stateFile.getParentDirectory().createDirectory();
    ASSERT_TRUE (stateFile.replaceWithText (juce::JSON::toString (juce::var (document))));
}

std::unique_ptr<juce::AudioPluginInstance> loadBundle (juce::AudioPluginFormatManager& formats, const Bundle& bundle)
{
    if (formats.getNumFormats() == 0)
        formats.addFormat (new juce::VST3PluginFormat());
    juce::OwnedArray<juce::PluginDescription> found;
    formats.getFormat (0)->findAllTypesForFile (found, juce::File (bundle.path).getFullPathName());
    if (found.isEmpty())
        return nullptr;
    juce::String error;
    return formats.createPluginInstance (*found[0], 48000.0, 512, error);
}

// Opens the window and returns the page memory once the page has sent it (void if it never did).
juce::var pageMemoryFromWindow (juce::AudioPluginInstance& plugin)
{
    juce::var memory;
    runWindow (plugin,
               [&]
               {
                   if (auto state = pluginState (plugin))
                       memory = juce::JSON::parse (state->getStringAttribute ("uiMeta"));
                   return memory.isObject();
               });
    return memory;
}

// The plug-in and its web view keep their files in a home of their own, in its XDG folders.
struct OwnHome
{
    OwnHome() { seedFreshUpdateAnswer (path()); }

    const juce::File& path() const { return temp.folder; }

    ostrel::test::TempFolder temp;
    const ScopedEnv homeEnv { "HOME", path().getFullPathName() };
    const ScopedEnv dataHome { "XDG_DATA_HOME", {} }, cacheHome { "XDG_CACHE_HOME", {} };
};

class PageWindow : public ::testing::TestWithParam<Bundle>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load() { return loadBundle (formats, GetParam()); }

    // Opens the window with the probe running `script` (an async function body) in the page, and
    // returns what it returned.
    juce::String runInPage (juce::AudioPluginInstance& plugin, const juce::String& script)
    {
        const auto out = home.path().getNonexistentChildFile ("probe", ".txt", false);
        const ScopedEnv modules ("GTK_MODULES", OSTREL_WEBVIEW_PROBE), body ("OSTREL_PROBE_SCRIPT", script),
            target ("OSTREL_PROBE_OUT", out.getFullPathName());
        runWindow (plugin, [&] { return out.existsAsFile(); });
        return out.loadFileAsString();
    }

    OwnHome home;
    ostrel::test::JuceTestEnvironment juce;
    juce::AudioPluginFormatManager formats;
};

TEST_P (PageWindow, ThePageStartsAndReceivesTheStartUpEvents)
{
    ostrel::test::ignoreXErrors();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1180);
        EXPECT_EQ (editor->getHeight(), 800);
    }

    const auto memory = pageMemoryFromWindow (*plugin);
    ASSERT_TRUE (memory.isObject()) << "the page never sent its memory after \"hello\"";
    for (const auto* key : { "pre", "dirty", "idea", "seen", "base" })
        EXPECT_TRUE (memory.hasProperty (key)) << key;
    // The first factory preset, whose name holds a non-ASCII character.
    EXPECT_EQ (memory["pre"].toString(), juce::String (juce::CharPointer_UTF8 ("f:Init \xc2\xb7 Dry Vocal")));
    EXPECT_TRUE (memory["seen"].isArray());

    plugin->releaseResources();
}

// The page's own storage (here the dismissed first-use tip) is kept in one folder of the product's,
// so a window opened later, by a new instance with a new web view helper, still has it, and no
// folder named after a helper is left behind. Each script first waits for the controls to show,
// which the page allows once it has applied "hello" and "params".
TEST_P (PageWindow, ThePageKeepsItsStorageWhenTheWindowReopens)
{
    ostrel::test::ignoreXErrors();
    const juce::String shown =
        "await new Promise((done) => { const check = () => "
        "document.body.classList.contains('starting') ? setTimeout(check, 50) : done(); check(); });";
    {
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (runInPage (*plugin, shown + "const before = store.get('ostrel.hint1'); endHint(); "
                                               "return `${before} ${store.get('ostrel.hint1')}`;"),
                   "null done");
    }
    {
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (runInPage (*plugin, shown + "return `${FM.done} ${store.get('ostrel.hint1')}`;"), "true done")
            << "the reopened page lost its storage";
    }

    EXPECT_TRUE (home.path().getChildFile (".local/share/Tarnwick/Ostrel").isDirectory());
    for (const auto* xdg : { ".local/share", ".cache" })
        for (const auto& entry :
             home.path().getChildFile (xdg).findChildFiles (juce::File::findFilesAndDirectories, false))
            EXPECT_FALSE (entry.getFileName().startsWith ("temp_")) << entry.getFullPathName();
}

// Some hosts unload a plug-in's module with its last instance and load it again for the next. The
// web view's libraries cannot be unloaded (their threads outlive them), so they must stay loaded:
// each window here opens after both modules have been unloaded, JUCE shut down and started again.
TEST (PageWindowReload, TheWindowOpensAgainAfterTheHostReloadedThePlugIn)
{
    ostrel::test::ignoreXErrors();
    const OwnHome home;
    for (int round = 0; round < 2; ++round)
        for (const auto& bundle : kBundles)
        {
            SCOPED_TRACE (juce::String (bundle.path).toStdString() + ", round " + std::to_string (round));
            const ostrel::test::JuceTestEnvironment juce;
            juce::AudioPluginFormatManager formats;
            auto plugin = loadBundle (formats, bundle);
            ASSERT_NE (plugin, nullptr);
            EXPECT_TRUE (pageMemoryFromWindow (*plugin).isObject()) << "the page never reached the editor";
        }
}

std::string bundleName (const ::testing::TestParamInfo<Bundle>& info)
{
    return info.param.build == Deliverable::midi ? "VST3_Midi" : "VST3_Audio";
}

INSTANTIATE_TEST_SUITE_P (Bundles, PageWindow, ::testing::ValuesIn (kBundles), bundleName);
} // namespace
