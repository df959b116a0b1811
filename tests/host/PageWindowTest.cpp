// Opens the real plug-in window of the built VST3 bundles in a host, as a DAW would, and follows the
// page inside it: the page must send "ready" and receive "hello", "params" and "meters". The page
// keeps a record of what it received as its page memory ("ui" {meta}), which the host reads back
// from the plug-in's saved state.
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/PageRecorder.h"
#include "tests/support/TempFolder.h"
#include "ui/PageChannel.h"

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

// How many keys the channel puts into "meters", counted on a processor of this library.
int meterKeyCount()
{
    const ostrel::test::TempFolder music;
    OstrelProcessor::musicRootForTests = music.folder;
    OstrelProcessor proc (Deliverable::audioEffect);
    ostrel::test::PageRecorder page;
    ostrel::PageChannel channel (proc, page.host());
    channel.dispatch ("ready", {});
    channel.tick();
    OstrelProcessor::musicRootForTests = juce::File();
    return ostrel::test::keysOf (page.last ("meters")).size();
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

    // The page's record of the connection, once it has one.
    juce::var record;
    const auto deadline = juce::Time::getMillisecondCounter() + 40000;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        if (auto state = pluginState (*plugin))
        {
            record = juce::JSON::parse (state->getStringAttribute ("uiMeta"))["bridge"];
            if (record.isObject())
                break;
        }
    }

    window.clearContentComponent();
    editor.reset();
    // The web view's helper processes end a moment after the window; let them go before their home does.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    ASSERT_TRUE (record.isObject()) << "the page never reported \"hello\", \"params\" and \"meters\"";
    EXPECT_EQ (record["version"].toString(), OSTREL_VERSION);
    EXPECT_EQ (static_cast<bool> (record["midi"]), GetParam().build == Deliverable::midi);
    EXPECT_EQ (static_cast<int> (record["params"]), OstrelProcessor::numParameters);
    EXPECT_EQ (static_cast<int> (record["meters"]), meterKeyCount());

    // Start-up order as the page saw it: "hello" first, "params" before the first "meters".
    juce::StringArray order;
    for (const auto& id : *record["order"].getArray())
        order.add (id.toString());
    ASSERT_FALSE (order.isEmpty());
    EXPECT_EQ (order[0], "hello");
    EXPECT_EQ (order[1], "presetList");
    EXPECT_GE (order.indexOf ("params"), 2);
    EXPECT_GT (order.indexOf ("meters"), order.indexOf ("params"));

    plugin->releaseResources();
}

std::string bundleName (const ::testing::TestParamInfo<Bundle>& info)
{
    return info.param.build == Deliverable::midi ? "VST3_Midi" : "VST3_Audio";
}

INSTANTIATE_TEST_SUITE_P (Bundles, PageWindow, ::testing::ValuesIn (kBundles), bundleName);
} // namespace
