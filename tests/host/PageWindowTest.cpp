// Opens the real plug-in window of the built VST3 bundles in a host, as a DAW would, and follows the
// page inside it. The page starts sending its page memory ("ui" {meta}) only once "hello" has
// brought the stored one, so finding the page's memory in the plug-in's saved state shows that the
// page's script runs in the web view under its security policy, sent "ready", received and applied
// "hello", and reached the editor again through the event channel, non-ASCII text intact.
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include "tests/host/XErrorHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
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

class PageWindow : public ::testing::TestWithParam<Bundle>
{
protected:
    // The plug-in and its web view keep their files in a home of their own.
    void SetUp() override
    {
        if (const auto* current = std::getenv ("HOME"))
            savedHome = current;
        setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
        seedFreshUpdateAnswer();
    }

    // A cached update answer from just now, so the update module the page starts never goes online.
    void seedFreshUpdateAnswer() const
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("answer", R"({"ostrel":{"version":")" OSTREL_VERSION R"("}})");
        entry->setProperty ("checkedAt", juce::Time::currentTimeMillis());
        entry->setProperty ("skip", "");
        auto* document = new juce::DynamicObject();
        document->setProperty ("ostrel", juce::var (entry));
        const auto stateFile = home.folder.getChildFile (".config/Tarnwick/Updates/state.json");
        stateFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (stateFile.replaceWithText (juce::JSON::toString (juce::var (document))));
    }

    void TearDown() override
    {
        if (savedHome.isNotEmpty())
            setenv ("HOME", savedHome.toRawUTF8(), 1);
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        formats.addFormat (new juce::VST3PluginFormat());
        juce::OwnedArray<juce::PluginDescription> found;
        formats.getFormat (0)->findAllTypesForFile (found, juce::File (GetParam().path).getFullPathName());
        if (found.isEmpty())
            return nullptr;
        juce::String error;
        return formats.createPluginInstance (*found[0], 48000.0, 512, error);
    }

    ostrel::test::TempFolder home;
    juce::String savedHome;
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

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1180);
    EXPECT_EQ (editor->getHeight(), 800);

    juce::DocumentWindow window ("Ostrel", juce::Colours::black, 0);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);

    // The page memory, once the page has sent it.
    juce::var memory;
    const auto deadline = juce::Time::getMillisecondCounter() + 40000;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        if (auto state = pluginState (*plugin))
        {
            memory = juce::JSON::parse (state->getStringAttribute ("uiMeta"));
            if (memory.isObject())
                break;
        }
    }

    window.clearContentComponent();
    editor.reset();
    // The web view's helper processes end a moment after the window; let them go before their home does.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    ASSERT_TRUE (memory.isObject()) << "the page never sent its memory after \"hello\"";
    for (const auto* key : { "pre", "dirty", "idea", "seen", "base" })
        EXPECT_TRUE (memory.hasProperty (key)) << key;
    // The first factory preset, whose name holds a non-ASCII character.
    EXPECT_EQ (memory["pre"].toString(), juce::String (juce::CharPointer_UTF8 ("f:Init \xc2\xb7 Dry Vocal")));
    EXPECT_TRUE (memory["seen"].isArray());

    plugin->releaseResources();
}

std::string bundleName (const ::testing::TestParamInfo<Bundle>& info)
{
    return info.param.build == Deliverable::midi ? "VST3_Midi" : "VST3_Audio";
}

INSTANTIATE_TEST_SUITE_P (Bundles, PageWindow, ::testing::ValuesIn (kBundles), bundleName);
} // namespace
