// Lane samples as the page drives them: a chosen file, a dropped file, a cleared lane.
#include "tests/support/PageTest.h"

#include <gtest/gtest.h>

namespace
{
const char* const kUnreadable = "That file could not be read. Try a WAV or AIFF.";

class SampleEvents : public ostrel::test::PageTest
{
protected:
    static juce::var lanePayload (int lane)
    {
        auto payload = juce::JSON::parse ("{}");
        payload.getDynamicObject()->setProperty ("lane", lane);
        return payload;
    }

    void drop (int lane, const juce::String& name, const juce::String& base64)
    {
        auto payload = lanePayload (lane);
        payload.getDynamicObject()->setProperty ("name", name);
        payload.getDynamicObject()->setProperty ("b64", base64);
        send ("sampleDrop", payload);
    }

    static juce::String base64Of (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return juce::Base64::toBase64 (data.getData(), data.getSize());
    }

    juce::String laneName (int lane) const { return page.last ("samples")["names"][lane].toString(); }

    // A file by its full path: getChildFile would read a name starting with "~" as a home folder.
    static juce::File entry (const juce::File& folder, const juce::String& name)
    {
        return juce::File (folder.getFullPathName() + "/" + name);
    }

};

TEST_F (SampleEvents, LoadOpensAChooserInTheSamplesFolder)
{
    const auto tone = ostrel::test::writeTone (music.outside ("Choir.wav"));
    send ("sampleLoad", lanePayload (1));
    ASSERT_TRUE (page.chooserOpen != nullptr);
    EXPECT_EQ (page.chooserFolder, music.samples());
    EXPECT_TRUE (page.events.empty()) << "nothing until the chooser closes";

    page.closeChooser (tone);
    EXPECT_EQ (page.ids(), juce::StringArray ({ "samples" }));
    EXPECT_EQ (laneName (1), "Choir.wav");
    EXPECT_EQ (ostrel::test::keysOf (page.last ("samples")), juce::StringArray ({ "names", "missing" }));
    EXPECT_TRUE (music.samples().getChildFile ("Choir.flac").existsAsFile()); // what the lane uses

    // Cancelling still refreshes the names; an unreadable file also toasts.
    page.clear();
    send ("sampleLoad", lanePayload (2));
    page.closeChooser();
    EXPECT_EQ (page.ids(), juce::StringArray ({ "samples" }));

    const auto text = music.outside ("notes.wav");
    text.replaceWithText ("not audio");
    page.clear();
    send ("sampleLoad", lanePayload (2));
    page.closeChooser (text);
    EXPECT_EQ (page.ids(), juce::StringArray ({ "toast", "samples" }));
    EXPECT_EQ (page.last ("toast").toString(), kUnreadable);

    // A second load while a chooser is open replaces it; a lane outside 0..3 opens none.
    send ("sampleLoad", lanePayload (0));
    send ("sampleLoad", lanePayload (3));
    EXPECT_EQ (page.choosersOpened, 5);
    page.clear();
    send ("sampleLoad", lanePayload (7));
    EXPECT_EQ (page.choosersOpened, 5);
    EXPECT_EQ (page.ids(), juce::StringArray ({ "samples" }));
}

TEST_F (SampleEvents, DropStoresTheFileInTheSamplesFolderWithoutReplacingOthers)
{
    const auto kick = ostrel::test::writeTone (music.outside ("kick.wav"), 0.5f);
    const auto other = ostrel::test::writeTone (music.outside ("other.wav"), 0.25f);

    drop (0, "Kick: Hard.wav", base64Of (kick));
    EXPECT_EQ (page.ids(), juce::StringArray ({ "samples" }));
    const auto stored = music.samples().getChildFile ("Kick Hard.wav");
    ASSERT_TRUE (stored.existsAsFile());
    EXPECT_TRUE (stored.hasIdenticalContentTo (kick));
    EXPECT_EQ (laneName (0), "Kick Hard.wav");
    EXPECT_EQ (proc.session().stateProperty ("sample0").toString(), stored.getFullPathName());

    // The same name with other content goes beside it; the same content is used again.
    drop (1, "Kick: Hard.wav", base64Of (other));
    EXPECT_TRUE (stored.hasIdenticalContentTo (kick));
    EXPECT_TRUE (music.samples().getChildFile ("Kick Hard (2).wav").hasIdenticalContentTo (other));
    drop (2, "Kick Hard.wav", base64Of (kick));
    EXPECT_EQ (proc.session().stateProperty ("sample2").toString(), stored.getFullPathName());
    EXPECT_EQ (music.samples().getNumberOfChildFiles (juce::File::findFiles), 2);

    // Names that give no safe file name are stored under the default name.
    for (const auto* name : { "", "..", ".hidden.wav", "../../escape.wav" })
    {
        SCOPED_TRACE (name);
        drop (3, name, base64Of (kick));
        EXPECT_EQ (laneName (3), "Dropped sample.wav");
    }
    EXPECT_FALSE (music.root.getChildFile ("escape.wav").exists());
    EXPECT_TRUE (music.samples().getChildFile ("Dropped sample.wav").hasIdenticalContentTo (kick));
}

// Names JUCE's own file layer mishandles: a leading "~" (read as a home folder), a name that fits
// the 255-byte limit while a temporary file named after it would not, and names over the limit
// or whose " (k)" copy would pass it. Each drop keeps its own name, shortened only where it must.
TEST_F (SampleEvents, DroppedNamesTheFileLayerMishandlesKeepTheirName)
{
    const auto kick = ostrel::test::writeTone (music.outside ("kick.wav"), 0.5f);
    const auto snare = ostrel::test::writeTone (music.outside ("snare.wav"), 0.25f);
    const auto mic = juce::String::fromUTF8 ("\xf0\x9f\x8e\xa4");
    const auto fits = juce::String::repeatedString (mic, 62) + "a.wav";   // 253 bytes
    const auto over = juce::String::repeatedString (mic, 70) + ".wav";    // 284 bytes
    const auto shortened = juce::String::repeatedString (mic, 62) + ".wav";

    const struct
    {
        juce::String dropped;
        const juce::File& content;
        juce::String stored;
    } cases[] {
        { "~kick.wav", kick, "~kick.wav" },
        { "~kick.wav", snare, "~kick (2).wav" },
        { fits, kick, fits },
        { fits, snare, juce::String::repeatedString (mic, 61) + " (2).wav" },
        { over, kick, shortened },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        page.clear();
        drop (0, c.dropped, base64Of (c.content));
        EXPECT_EQ (page.ids(), juce::StringArray ({ "samples" })) << "no toast";
        EXPECT_EQ (laneName (0), c.stored);
        EXPECT_TRUE (entry (music.samples(), c.stored).hasIdenticalContentTo (c.content));
    }
    EXPECT_EQ (music.samples().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 5) << "no temporary file left";

    // A file chosen in the chooser is copied under its own name the same way.
    const auto chosen = ostrel::test::writeTone (entry (music.outside ("x").getParentDirectory(), "~Choir.wav"));
    send ("sampleLoad", lanePayload (1));
    page.closeChooser (chosen);
    EXPECT_EQ (laneName (1), "~Choir.wav");
    EXPECT_TRUE (entry (music.samples(), "~Choir.flac").existsAsFile()) << "the lane's copy, beside the others";
}

TEST_F (SampleEvents, BadDropsChangeNoFile)
{
    const auto kick = ostrel::test::writeTone (music.outside ("kick.wav"));
    const auto before = music.samples().getNumberOfChildFiles (juce::File::findFilesAndDirectories);

    // Not Base64: only the names are sent again.
    drop (0, "a.wav", "*** not base64 ***");
    EXPECT_EQ (page.ids(), juce::StringArray ({ "samples" }));

    // No data, or data that is not audio: the toast, and no file stays behind.
    page.clear();
    drop (0, "b.wav", "");
    drop (0, "c.wav", juce::Base64::toBase64 ("plain text, not audio"));
    EXPECT_EQ (page.ids(), juce::StringArray ({ "toast", "samples", "toast", "samples" }));
    EXPECT_EQ (page.last ("toast").toString(), kUnreadable);

    // A lane outside 0..3 is refused before any file is touched.
    page.clear();
    drop (4, "d.wav", base64Of (kick));
    drop (-1, "d.wav", base64Of (kick));
    EXPECT_EQ (page.ids(), juce::StringArray ({ "samples", "samples" }));
    EXPECT_FALSE (music.samples().getChildFile ("d.wav").exists());

    // More than the page ever sends (10 MB of file).
    page.clear();
    drop (0, "e.wav", juce::String::repeatedString ("AAAA", 3333335));
    EXPECT_EQ (page.last ("toast").toString(), "That file is too big. Use a one-shot under 10 MB.");
    EXPECT_FALSE (music.samples().getChildFile ("e.wav").exists());

    EXPECT_EQ (music.samples().getNumberOfChildFiles (juce::File::findFilesAndDirectories), before);
}

TEST_F (SampleEvents, ClearEmptiesTheLane)
{
    const auto tone = ostrel::test::writeTone (music.outside ("Vowel.wav"));
    ASSERT_TRUE (proc.session().loadLaneSample (1, tone));
    proc.session().setLaneMissingForTests (1, true);

    send ("sampleClear", lanePayload (1));
    for (const auto* key : { "sample1", "sampleOrig1", "sampleData1", "sampleName1" })
        EXPECT_TRUE (proc.session().stateProperty (key).isVoid()) << key;
    EXPECT_FALSE (proc.session().laneMissing (1));
    EXPECT_EQ (laneName (1), "");
    EXPECT_TRUE (tone.existsAsFile()) << "the user's file stays";

    page.clear();
    send ("sampleClear", lanePayload (7));
    EXPECT_EQ (page.ids(), juce::StringArray ({ "samples" }));
}
} // namespace
