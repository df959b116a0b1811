// The per-user state file shared by every process of the user.
#include "tests/support/UpdateTestSupport.h"
#include "update/UpdateState.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnwick;
using ostrel::test::TempFolder;

// Gives each test its own state file in a temporary folder. The path override is static and so
// shared by the whole test process, which is why it is set before each test and cleared after it.
// The tests save and load through UpdateState, or write the file by hand, and then look at the
// entry, the whole document or the folder around it.
class UpdateStateFile : public ::testing::Test
{
protected:
    // The "Updates" folder is not created here: save has to make it, and tests that write the file
    // by hand create it first.
    void SetUp() override { UpdateState::stateFileForTests = folder.path.getChildFile ("Updates/state.json"); }
    void TearDown() override { UpdateState::stateFileForTests = juce::File(); }

    // Parses the file directly instead of through load, to show the whole document with the other
    // products' entries.
    juce::var document() const { return juce::JSON::parse (UpdateState::file().loadFileAsString()); }

    // Lists every plain file in the folder, so that a temporary file left behind by a save shows
    // up.
    juce::StringArray filesBesideState() const
    {
        juce::StringArray names;
        for (const auto& f : UpdateState::file().getParentDirectory().findChildFiles (juce::File::findFiles, false))
            names.add (f.getFileName());
        return names;
    }

    TempFolder folder;
};

TEST_F (UpdateStateFile, MissingOrUnreadableGivesNoEntry)
{
    EXPECT_TRUE (UpdateState::load ("ostrel").isVoid());
    UpdateState::file().getParentDirectory().createDirectory();
    // Left open on purpose: each case adds a value for "other" and the closing brace. This
    // product's entry is fine in itself, so a refusal comes from the rest of the file.
    const juce::String entry = R"({"ostrel": {"skip": "2.0.0"}, "other": )";
    const auto bytesOf = [] (const juce::String& text) {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    };
    auto notUtf8 = bytesOf (entry + "\"");
    // The bytes C0 AF never occur in valid UTF-8. The length 4 counts them, the quote and the
    // brace; apart from the encoding the JSON is well formed.
    notUtf8.append ("\xc0\xaf\"}", 4);
    const juce::MemoryBlock unreadable[] {
        bytesOf (""), bytesOf ("not json"), bytesOf ("[1, 2]"), bytesOf ("{\"other\": {}}"),
        // Nested deep enough to overflow a parser that recurses once per level.
        bytesOf (entry + juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000) + "}"),
        bytesOf (entry + "[[[[[[[[1]]]]]]]]}"),
        notUtf8,
    };
    for (const auto& bytes : unreadable)
    {
        UpdateState::file().replaceWithData (bytes.getData(), bytes.getSize());
        EXPECT_TRUE (UpdateState::load ("ostrel").isVoid()) << bytes.toString().substring (0, 60);
    }
    // The counterpart to the refusals: one object and six arrays make 7 levels and the entry is
    // read, while eight arrays (9 levels) were refused above.
    UpdateState::file().replaceWithText (entry + "[[[[[[1]]]]]]}");
    EXPECT_EQ (UpdateState::load ("ostrel")["skip"].toString(), "2.0.0");
}

TEST_F (UpdateStateFile, ReaderInAnotherProcessNeverFindsItMissing)
{
    // The file has to exist before the reader starts, or its first tries would count as missing.
    UpdateState::save ("ostrel", UpdateState::withSkip ({}, "0"));
    const auto stop = folder.path.getChildFile ("stop");
    juce::ChildProcess reader;
    // The reader opens the file in a tight loop until the stop file appears. Bad UTF-8 and bad
    // JSON both raise a ValueError in Python, so either counts as broken.
    ASSERT_TRUE (reader.start ({ "python3", "-c",
                                 "import json, os, sys\n"
                                 "missing = broken = reads = 0\n"
                                 "print('ready', flush=True)\n"
                                 "while not os.path.exists(sys.argv[2]):\n"
                                 "    try:\n"
                                 "        data = open(sys.argv[1], 'rb').read()\n"
                                 "    except FileNotFoundError:\n"
                                 "        missing += 1\n"
                                 "        continue\n"
                                 "    reads += 1\n"
                                 "    try:\n"
                                 "        json.loads(data.decode('utf-8'))\n"
                                 "    except ValueError:\n"
                                 "        broken += 1\n"
                                 "print(missing, broken, reads, flush=True)\n",
                                 UpdateState::file().getFullPathName(), stop.getFullPathName() },
                               juce::ChildProcess::wantStdOut));
    char ready[6] = {};
    // Blocks until the reader is running, so that the saves overlap with its loop. The six bytes
    // are "ready" and its newline, which leaves only the counts for the later read.
    ASSERT_EQ (reader.readProcessOutput (ready, 6), 6);

    // Each save replaces the whole file. Deleting it first would show up as missing, writing it in
    // place as broken.
    for (int i = 1; i <= 300; ++i)
        UpdateState::save ("ostrel", UpdateState::withSkip ({}, juce::String (i)));
    // Ends the reader's loop; without it the next line would wait forever for the process to
    // finish.
    stop.create();

    const auto counts = juce::StringArray::fromTokens (reader.readAllProcessOutput().trim(), " ", "");
    ASSERT_EQ (counts.size(), 3) << counts.joinIntoString (" ");
    EXPECT_EQ (counts[0], "0") << "times the file was missing";
    EXPECT_EQ (counts[1], "0") << "times it was half written";
    // Without a single read the two zeros above would prove nothing.
    EXPECT_GT (counts[2].getIntValue(), 0) << "reads";
    EXPECT_EQ (UpdateState::load ("ostrel")["skip"].toString(), "300");
}

TEST_F (UpdateStateFile, SaveKeepsOtherProductsAndLeavesNoTemporaryFile)
{
    UpdateState::file().getParentDirectory().createDirectory();
    UpdateState::file().replaceWithText (R"({"alpha": {"skip": "3.0"}, "beta": [1, 2]})");

    UpdateState::save ("ostrel", UpdateState::withSkip ({}, "2.0.0"));

    const auto doc = document();
    EXPECT_EQ (doc["alpha"]["skip"].toString(), "3.0");
    // A neighbour's value need not be an object; the array has to come through unchanged.
    EXPECT_EQ (juce::JSON::toString (doc["beta"], true), "[1, 2]");
    EXPECT_EQ (UpdateState::load ("ostrel")["skip"].toString(), "2.0.0");
    EXPECT_EQ (filesBesideState(), juce::StringArray ("state.json"));

    const auto text = UpdateState::file().loadFileAsString();
    // Pins the file's line ends to CR LF, so a change in how the text is written fails here.
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.startsWithChar (static_cast<juce::juce_wchar> (0xfeff)));
}

TEST_F (UpdateStateFile, SaveOverContentThatIsNoObjectStartsAfresh)
{
    UpdateState::file().getParentDirectory().createDirectory();
    // Valid JSON, but an array has no properties to carry over, so the save drops it and the new
    // document holds one entry only.
    UpdateState::file().replaceWithText ("[\"old\"]");
    UpdateState::save ("ostrel", UpdateState::withSkip ({}, "2.0.0"));

    const auto doc = document();
    const auto* o = doc.getDynamicObject();
    ASSERT_NE (o, nullptr);
    EXPECT_EQ (o->getProperties().size(), 1);
    EXPECT_EQ (o->getProperties().getName (0).toString(), "ostrel");
}

TEST_F (UpdateStateFile, AnswerAndSkipKeepEachOther)
{
    // Load, change, save: the change starts from the stored entry. Starting from {} as the other
    // tests do would give it no answer or skip to keep.
    const auto save = [] (const std::function<juce::var (const juce::var&)>& change) {
        UpdateState::save ("ostrel", change (UpdateState::load ("ostrel")));
    };

    // There is no file yet, so withSkip receives a void entry and has to build a new one.
    save ([] (const juce::var& e) { return UpdateState::withSkip (e, "2.0.0"); });
    save ([] (const juce::var& e) { return UpdateState::withAnswer (e, R"({"ostrel":{"version":"2.0.0"}})", 1234); });
    auto entry = UpdateState::load ("ostrel");
    EXPECT_EQ (entry["skip"].toString(), "2.0.0");
    EXPECT_EQ (entry["answer"].toString(), R"({"ostrel":{"version":"2.0.0"}})");
    EXPECT_EQ (static_cast<juce::int64> (entry["checkedAt"]), 1234);

    // A new skip replaces the old one and leaves the answer and its time alone.
    save ([] (const juce::var& e) { return UpdateState::withSkip (e, "2.1.0"); });
    entry = UpdateState::load ("ostrel");
    EXPECT_EQ (entry["skip"].toString(), "2.1.0");
    EXPECT_EQ (entry["answer"].toString(), R"({"ostrel":{"version":"2.0.0"}})");
    EXPECT_EQ (static_cast<juce::int64> (entry["checkedAt"]), 1234);

    // An answer save carries only the skip over.
    save ([] (const juce::var& e) {
        // A var holding an object only shares it, so without the clone the property would be set
        // on the loaded entry itself. The saves above make sure that there is an object here.
        auto withExtra = e.clone();
        withExtra.getDynamicObject()->setProperty ("extra", 1);
        return UpdateState::withAnswer (withExtra, "{}", 5);
    });
    EXPECT_FALSE (UpdateState::load ("ostrel").hasProperty ("extra"));
}

TEST_F (UpdateStateFile, SaveWaitsBrieflyForAnotherProcessAndStillWrites)
{
    // The lock file JUCE's inter-process lock uses on Linux.
    const juce::File lockFolder (juce::File ("/var/tmp").isDirectory() ? "/var/tmp" : "/tmp");
    // Has to be the name that save uses for its lock; with another name nothing would hold save up
    // and the waiting time below would fail.
    const auto lockFile = lockFolder.getChildFile ("TarnwickUpdateState");

    juce::ChildProcess holder;
    // Takes the lock in another process and keeps it for 10 seconds, or until it is killed.
    ASSERT_TRUE (holder.start ({ "python3", "-c",
                                 "import fcntl, sys, time\n"
                                 "f = open(sys.argv[1], 'a+')\n"
                                 "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                 "print('held', flush=True)\n"
                                 "time.sleep(10)\n",
                                 lockFile.getFullPathName() },
                               juce::ChildProcess::wantStdOut));
    char held[5] = {};
    // Save may start only once the lock is held. Four bytes are read into five, so the text stays
    // terminated.
    ASSERT_EQ (holder.readProcessOutput (held, 4), 4);

    const auto start = juce::Time::getMillisecondCounter();
    UpdateState::save ("ostrel", UpdateState::withSkip ({}, "2.0.0"));
    // The counter is unsigned, so the difference is right even if it wraps in between.
    const auto waited = juce::Time::getMillisecondCounter() - start;
    // Killed before the checks, so the lock does not outlast the test when one of them fails.
    holder.kill();

    // Shows that save did try for the lock. There is only a lower bound, as a loaded machine may
    // take longer.
    EXPECT_GE (waited, 450u);
    EXPECT_EQ (UpdateState::load ("ostrel")["skip"].toString(), "2.0.0");
}
} // namespace
