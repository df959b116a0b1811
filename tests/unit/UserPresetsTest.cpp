// User presets: the files in the Presets folder and the page events that list, save, load and
// delete them.
#include "tests/support/PageTest.h"
#include "ui/PresetFiles.h"

#include <gtest/gtest.h>

namespace
{
using ostrel::test::json;

juce::StringArray listed (const juce::var& list)
{
    juce::StringArray names;
    if (auto* a = list.getArray())
        for (const auto& name : *a)
            names.add (name.toString());
    return names;
}

class UserPresets : public ostrel::test::PageTest
{
protected:
    void SetUp() override { presets().createDirectory(); }

    juce::File presets() const { return music.root.getChildFile ("Tarnwick/Ostrel/Presets"); }

    void save (const juce::String& name, const char* data)
    {
        auto payload = json ("{}");
        payload.getDynamicObject()->setProperty ("name", name);
        payload.getDynamicObject()->setProperty ("data", json (data));
        send ("presetSave", payload);
    }

};

TEST_F (UserPresets, SaveWritesTheSnapshotAsMultiLineJsonWithCrlf)
{
    save ("  Big: Choir  ", R"({"params":{"mix":42.5,"bands":32},"order":[0,1],"pre":"u:Big Choir","dirty":false})");

    const auto file = presets().getChildFile ("Big Choir.ostrel");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (listed (page.last ("presetList")), juce::StringArray ({ "Big Choir" }));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_NE (static_cast<unsigned char> (bytes[0]), 0xefu) << "no byte-order mark";
    EXPECT_TRUE (text.contains ("\r\n")) << "multi-line";
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends with CRLF";
    EXPECT_EQ (static_cast<double> (juce::JSON::parse (text)["params"]["mix"]), 42.5);

    // Saving under the same name replaces the file without asking; nothing else is left behind.
    save ("Big: Choir", R"({"params":{"mix":10}})");
    EXPECT_EQ (static_cast<double> (juce::JSON::parse (file.loadFileAsString())["params"]["mix"]), 10.0);
    EXPECT_EQ (presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (UserPresets, NamesThatGiveNoSafeFileAreIgnored)
{
    for (const auto* name : { "", "   ", ".", "..", "...", ".hidden", ":", "?*", "../Escape", "/", ".ostrel" })
    {
        SCOPED_TRACE (name);
        page.clear();
        save (name, R"({"params":{}})");
        EXPECT_TRUE (page.events.empty()) << "no file, no list";
    }
    EXPECT_EQ (presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (presets().getSiblingFile ("Escape.ostrel").exists());

    // Separators are removed, so a path becomes a plain name inside the folder.
    save ("a/b\\c", R"({})");
    EXPECT_TRUE (presets().getChildFile ("abc.ostrel").existsAsFile());
}

TEST_F (UserPresets, ListingSortsIgnoringCaseAndSkipsEverythingElse)
{
    for (const auto* name : { "b", "A", "c" })
        presets().getChildFile (juce::String (name) + ".ostrel").replaceWithText ("{}");
    presets().getChildFile ("notes.txt").replaceWithText ("x");
    presets().getChildFile (".Draft_temp1a2b.ostrel").replaceWithText ("{}");
    presets().getChildFile ("Folder.ostrel").createDirectory();
    presets().getChildFile ("sub").getChildFile ("Deep.ostrel").replaceWithText ("{}");

    send ("presetList");
    EXPECT_EQ (listed (page.last ("presetList")), juce::StringArray ({ "A", "b", "c" }));
}

TEST_F (UserPresets, LoadAnswersOnlyForAnExistingFile)
{
    save ("Warm", R"({"params":{"mix":33}})");
    presets().getChildFile ("Broken.ostrel").replaceWithText ("{not json");
    presets().getChildFile ("Folder.ostrel").createDirectory();
    page.clear();

    send ("presetLoad", json (R"({"name":"Warm"})"));
    ASSERT_EQ (page.ids(), juce::StringArray ({ "presetData" }));
    EXPECT_EQ (ostrel::test::keysOf (page.last ("presetData")), juce::StringArray ({ "name", "data" }));
    EXPECT_EQ (page.last ("presetData")["name"].toString(), "Warm");
    EXPECT_EQ (static_cast<double> (page.last ("presetData")["data"]["params"]["mix"]), 33.0);

    send ("presetLoad", json (R"({"name":"Broken"})"));
    EXPECT_EQ (page.last ("presetData")["name"].toString(), "Broken");
    EXPECT_TRUE (page.last ("presetData")["data"].isVoid());

    page.clear();
    for (const auto* payload : { R"({"name":"Missing"})", R"({"name":"Folder"})", R"({"name":"../Presets/Warm"})",
                                 R"({"name":".."})", R"({})" })
        send ("presetLoad", json (payload));
    EXPECT_TRUE (page.events.empty());
}

TEST_F (UserPresets, DeleteRemovesOnlyThePresetFile)
{
    save ("Gone", R"({})");
    save ("Kept", R"({})");
    presets().getChildFile ("Folder.ostrel").createDirectory();
    presets().getSiblingFile ("Outside.ostrel").replaceWithText ("{}");

    send ("presetDelete", json (R"({"name":"Gone"})"));
    EXPECT_EQ (listed (page.last ("presetList")), juce::StringArray ({ "Kept" }));
    EXPECT_FALSE (presets().getChildFile ("Gone.ostrel").exists());

    page.clear();
    for (const auto* payload : { R"({"name":"Gone"})", R"({"name":"Folder"})", R"({"name":"../Outside"})", R"({})" })
        send ("presetDelete", json (payload));
    EXPECT_EQ (page.ids(), juce::StringArray ({ "presetList", "presetList", "presetList", "presetList" }));
    EXPECT_TRUE (presets().getChildFile ("Folder.ostrel").isDirectory());
    EXPECT_TRUE (presets().getSiblingFile ("Outside.ostrel").existsAsFile());
}

TEST_F (UserPresets, FailedSavesToastAndLeaveTheOldFile)
{
    save ("Keep", R"({"params":{"mix":1}})");
    const auto file = presets().getChildFile ("Keep.ostrel");

    // Too big to be a page snapshot.
    auto huge = json ("{}");
    huge.getDynamicObject()->setProperty ("name", "Keep");
    huge.getDynamicObject()->setProperty ("data", juce::String::repeatedString ("x", (int) ostrel::PresetFiles::maxBytes + 1));
    page.clear();
    send ("presetSave", huge);
    EXPECT_EQ (page.ids(), juce::StringArray ({ "toast" }));
    EXPECT_EQ (page.last ("toast").toString(), "That preset could not be saved.");
    EXPECT_EQ (static_cast<double> (juce::JSON::parse (file.loadFileAsString())["params"]["mix"]), 1.0);

    // A name the file system cannot hold: 128 characters of four bytes each.
    page.clear();
    save (juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x8e\xa4"), 128), R"({})");
    EXPECT_EQ (page.ids(), juce::StringArray ({ "toast" }));
    EXPECT_EQ (presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left";

    // The folder is gone and cannot be made again.
    presets().deleteRecursively();
    presets().replaceWithText ("a file where the folder was");
    page.clear();
    save ("Keep", R"({})");
    EXPECT_EQ (page.ids(), juce::StringArray ({ "toast" }));
}

TEST_F (UserPresets, ShowFolderOpensThePresetsFolder)
{
    send ("presetFolder");
    ASSERT_EQ (page.shownFolders.size(), 1u);
    EXPECT_EQ (page.shownFolders[0], presets());
    EXPECT_TRUE (page.events.empty());
}
} // namespace
