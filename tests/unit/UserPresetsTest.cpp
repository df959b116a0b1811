// User presets: the files in the Presets folder and the page events that list, save, load and
// delete them.
#include "tests/support/PageTest.h"
#include "ui/PresetFiles.h"

#include <gtest/gtest.h>

namespace
{
using ostrel::test::json;

// Sends preset events as the page would and checks both sides of the result: the events that come
// back, in order, and the files on disk. The fixture creates the Presets folder first, so tests
// can also plant files there directly, and its helpers build a save payload and turn the last save
// answer into one string. The page keeps collecting events until it is cleared, so a test that
// compares the whole event list clears it before the step it is about.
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

    // The data text is parsed first, so the payload carries a JSON tree and not a string; callers
    // have to pass valid JSON.
    void save (const juce::String& name, const char* data)
    {
        auto payload = json ("{}");
        payload.getDynamicObject()->setProperty ("name", name);
        payload.getDynamicObject()->setProperty ("data", json (data));
        send ("presetSave", payload);
    }

    // The answer to the last save: the name as stored, or "refused: " and the reason.
    juce::String saveAnswer() const
    {
        const auto answer = page.last ("presetSaved");
        if (static_cast<bool> (answer["ok"]))
            return answer["name"].toString();
        return "refused: " + answer["reason"].toString();
    }

    // Hidden files are counted too, so a temporary file left beside the presets would show up.
    int filesInFolder() const { return presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories); }

};

TEST_F (UserPresets, SaveWritesTheSnapshotAsMultiLineJsonWithCrlf)
{
    // The stored name comes from dropping the colon and trimming the outer spaces: "  Big: Choir
    // " becomes "Big Choir".
    save ("  Big: Choir  ", R"({"params":{"mix":42.5,"bands":32},"order":[0,1],"pre":"u:Big Choir","dirty":false})");

    const auto file = presets().getChildFile ("Big Choir.ostrel");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (page.ids(), juce::StringArray ({ "presetSaved", "presetList" })) << "confirmed once written, then listed";
    EXPECT_EQ (ostrel::test::keysOf (page.last ("presetSaved")), juce::StringArray ({ "ok", "name" }));
    EXPECT_EQ (saveAnswer(), "Big Choir") << "the name as stored";
    EXPECT_EQ (listed (page.last ("presetList")), juce::StringArray ({ "Big Choir" }));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    // A UTF-8 byte-order mark would start with the byte 0xef.
    EXPECT_NE (static_cast<unsigned char> (bytes[0]), 0xefu) << "no byte-order mark";
    EXPECT_TRUE (text.contains ("\r\n")) << "multi-line";
    // With the CRLF pairs taken out, a newline can remain only where a line ended without a
    // carriage return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends with CRLF";
    EXPECT_EQ (static_cast<double> (juce::JSON::parse (text)["params"]["mix"]), 42.5);

    // Saving under the same name replaces the file without asking; nothing else is left behind.
    save ("Big: Choir", R"({"params":{"mix":10}})");
    // "Big: Choir" is stored as "Big Choir" as well, so this save hits the same file and mix goes
    // from 42.5 to 10.
    EXPECT_EQ (static_cast<double> (juce::JSON::parse (file.loadFileAsString())["params"]["mix"]), 10.0);
    // The two counts differ only in hidden files: a hidden leftover would pass the first and fail
    // the second.
    EXPECT_EQ (presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (UserPresets, NamesThatGiveNoSafeFileAreRefusedWithTheReason)
{
    // These names are blank, start with a dot or consist of characters a file name cannot hold.
    // "../Escape" stays refused even without its slash, since "..Escape" still starts with a dot.
    for (const auto* name : { "", "   ", ".", "..", "...", ".hidden", ":", "???", "?*", "../Escape", "/", ".ostrel" })
    {
        SCOPED_TRACE (name);
        page.clear();
        save (name, R"({"params":{}})");
        EXPECT_EQ (page.ids(), juce::StringArray ({ "presetSaved" })) << "no list";
        EXPECT_EQ (saveAnswer(), "refused: That name cannot be a file name. Use letters or numbers, and do not start it "
                                 "with a dot.");
    }
    EXPECT_EQ (filesInFolder(), 0);
    // Had the path been followed, the file would lie beside the Presets folder and the count above
    // would miss it.
    EXPECT_FALSE (presets().getSiblingFile ("Escape.ostrel").exists());

    // Separators are removed, so a path becomes a plain name inside the folder.
    save ("a/b\\c", R"({})");
    EXPECT_TRUE (presets().getChildFile ("abc.ostrel").existsAsFile());
    EXPECT_EQ (saveAnswer(), "abc");
}

// Names a user may type that JUCE's own file layer mishandles: a leading "~" (read as a home
// folder by getChildFile) and a name whose file fits the 255-byte limit while JUCE's temporary
// file name beside it would not. They save, list, load and delete like any other.
TEST_F (UserPresets, NamesTheFileLayerMishandlesSaveLoadAndDelete)
{
    const auto mic = juce::String::fromUTF8 ("\xf0\x9f\x8e\xa4");
    // The microphone sign takes 4 bytes in UTF-8, so 60 of them and the 7 bytes of ".ostrel" make
    // 247 bytes, just under the limit of 255.
    const juce::String names[] { "~Lead", "~", juce::String::repeatedString (mic, 60) };
    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        page.clear();
        save (name, R"({"params":{"mix":7}})");
        EXPECT_EQ (saveAnswer(), name);
        // The path is joined as text because getChildFile would look for the "~" names in another
        // place.
        EXPECT_TRUE (juce::File (presets().getFullPathName() + "/" + name + ".ostrel").existsAsFile());
        EXPECT_TRUE (listed (page.last ("presetList")).contains (name));

        auto load = json ("{}");
        load.getDynamicObject()->setProperty ("name", name);
        send ("presetLoad", load);
        EXPECT_EQ (page.last ("presetData")["name"].toString(), name);
        EXPECT_EQ (static_cast<double> (page.last ("presetData")["data"]["params"]["mix"]), 7.0);
        send ("presetDelete", load);
        EXPECT_FALSE (listed (page.last ("presetList")).contains (name));
    }
    EXPECT_EQ (filesInFolder(), 0) << "no temporary file left";

    // A file name over the limit is refused before anything is written.
    page.clear();
    // 63 signs make 252 bytes, which would fit alone; with the ending it is 259, so the limit has
    // to be checked on the whole file name.
    save (juce::String::repeatedString (mic, 63), R"({})");
    EXPECT_EQ (page.ids(), juce::StringArray ({ "presetSaved" }));
    EXPECT_EQ (saveAnswer(), "refused: That name is too long for a file name. Use a shorter one.");
    EXPECT_EQ (filesInFolder(), 0);
}

TEST_F (UserPresets, ListingSortsIgnoringCaseAndSkipsEverythingElse)
{
    for (const auto* name : { "b", "A", "c" })
        presets().getChildFile (juce::String (name) + ".ostrel").replaceWithText ("{}");
    presets().getChildFile ("notes.txt").replaceWithText ("x");
    // A hidden file with the right ending: the ending alone does not make a list entry.
    presets().getChildFile (".Draft_temp1a2b.ostrel").replaceWithText ("{}");
    // A directory may carry the ending too, so the listing has to tell files from folders.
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
    // A file that exists but does not parse is still answered under its name, with void data, and
    // not with the toast used for a missing one.
    EXPECT_TRUE (page.last ("presetData")["data"].isVoid());

    // A preset gone from the folder (or never a preset file) says so and sends the list as it is.
    for (const auto* payload : { R"({"name":"Missing"})", R"({"name":"Folder"})" })
    {
        SCOPED_TRACE (payload);
        page.clear();
        send ("presetLoad", json (payload));
        EXPECT_EQ (page.ids(), juce::StringArray ({ "toast", "presetList" }));
        EXPECT_EQ (page.last ("toast").toString(), "That preset is no longer in your Presets folder.");
        // "Broken" is listed although its text is not JSON: the list goes by the files, not by
        // what they hold.
        EXPECT_EQ (listed (page.last ("presetList")), juce::StringArray ({ "Broken", "Warm" }));
    }

    // Payloads that name no file at all are ignored.
    page.clear();
    // "../Presets/Warm" would lead to the real Warm file if it were used as a path, so the silence
    // shows that the name itself is rejected.
    for (const auto* payload : { R"({"name":".."})", R"({"name":"../Presets/Warm"})", R"({})" })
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
    // "../Outside" would reach the file planted beside the folder if it were taken as a path, and
    // "Folder" matches a directory with the preset ending; both have to survive.
    for (const auto* payload : { R"({"name":"Gone"})", R"({"name":"Folder"})", R"({"name":"../Outside"})", R"({})" })
        send ("presetDelete", json (payload));
    // Each of the four requests is answered with the list and no toast, even when there was
    // nothing to delete.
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
    // One character over the limit before quotes and the rest of the JSON are added, so the
    // written form is too big in any case.
    huge.getDynamicObject()->setProperty ("data", juce::String::repeatedString ("x", (int) ostrel::PresetFiles::maxBytes + 1));
    page.clear();
    send ("presetSave", huge);
    EXPECT_EQ (page.ids(), juce::StringArray ({ "presetSaved" })) << "no list";
    EXPECT_EQ (saveAnswer(), "refused: That preset could not be saved.");
    // The refused save came after a good one under the same name; mix is still 1, so the old file
    // was not emptied or replaced.
    EXPECT_EQ (static_cast<double> (juce::JSON::parse (file.loadFileAsString())["params"]["mix"]), 1.0);

    // The folder is gone and cannot be made again.
    presets().deleteRecursively();
    // A plain file at the folder's path makes creating the directory fail.
    presets().replaceWithText ("a file where the folder was");
    page.clear();
    save ("Keep", R"({})");
    EXPECT_EQ (page.ids(), juce::StringArray ({ "presetSaved" }));
    EXPECT_EQ (saveAnswer(), "refused: That preset could not be saved.");
}

TEST_F (UserPresets, ShowFolderOpensThePresetsFolder)
{
    send ("presetFolder");
    ASSERT_EQ (page.shownFolders.size(), 1u);
    EXPECT_EQ (page.shownFolders[0], presets());
    EXPECT_TRUE (page.events.empty());
}
} // namespace
