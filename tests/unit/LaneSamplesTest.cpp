// Lane samples in the processor: loading, the copies in the user folder, the embed and restore.
#include "plugin/state/LaneSampleData.h"
#include "plugin/state/SampleFiles.h"
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace ostrel::test;

// Checks how a lane's sample travels from a chosen audio file to a FLAC copy in the Samples
// folder, into the saved state as embedded text, and back out in another processor instance. The
// fixture's processor p does the loading. Tests then read its sample, sampleOrig, sampleName and
// sampleData properties, count the files in the folder, or restore p's state into a second
// instance. Restore tests delete files or edit the saved XML between saving and restoring, so the
// order of those steps decides which source is left to restore from.
class LaneSamples : public StateTest
{
protected:
    OstrelProcessor p { Deliverable::midi };

    // The lane number is appended to the prefix, so ("sampleData", 2) reads sampleData2. As text,
    // an absent property and an empty one look the same; a test that must tell them apart asks the
    // state tree with hasProperty.
    juce::String property (const char* prefix, int lane) const
    {
        return p.session().stateProperty (juce::String (prefix) + juce::String (lane)).toString();
    }

    // Counts files directly in the folder, whatever their extension, and ignores subfolders.
    int filesInSamples() const { return music.samples().getNumberOfChildFiles (juce::File::findFiles); }

    // The lane's embedded samples, decoded.
    std::vector<float> embedded (int lane) const
    {
        auto reader = ostrel::readEmbeddedLaneSample (property ("sampleData", lane));
        // An embed that cannot be decoded becomes an empty vector, so a size check fails with a
        // message instead of the test crashing.
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> buffer (1, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
    }

    // Saves this instance (edited as given) and restores the state into `target`.
    void moveProject (OstrelProcessor& target, const std::function<void (juce::XmlElement&)>& edit = {})
    {
        // Without an edit the state is saved as it stands. With one, the edit works on the XML
        // first, which lets a test take away or forge single attributes. The target is a separate
        // instance, so nothing in p's memory can help the restore.
        const auto block = edit ? editedState (p, edit) : saveState (p);
        restoreState (target, block);
    }
};

TEST_F (LaneSamples, LoadingCopiesIntoTheSamplesFolderAndEmbeds)
{
    const auto chosen = writeTone (music.outside ("voice.wav"));
    ASSERT_TRUE (p.session().loadLaneSample (2, chosen));

    // The copy is what the lane uses, as FLAC: the same bytes the state embeds.
    const auto copy = music.samples().getChildFile ("voice.flac");
    juce::MemoryBlock copied, embeddedBytes;
    ASSERT_TRUE (copy.loadFileAsData (copied));
    // The property holds JUCE's own base64 text, which starts with the decoded size and a dot, so
    // it has to be read by MemoryBlock and not by a standard base64 decoder.
    ASSERT_TRUE (embeddedBytes.fromBase64Encoding (property ("sampleData", 2)));
    EXPECT_EQ (copied, embeddedBytes);
    EXPECT_EQ (property ("sample", 2), copy.getFullPathName());
    EXPECT_EQ (property ("sampleOrig", 2), chosen.getFullPathName());
    EXPECT_EQ (property ("sampleName", 2), "voice.wav");
    EXPECT_EQ (embedded (2).size(), 4800u);
    EXPECT_EQ (p.session().sampleNames()[2].toString(), "voice.wav");
    EXPECT_EQ (p.session().sampleNames()[0].toString(), "");

    // The same file again reuses the copy; another file of that name gets " (2)".
    ASSERT_TRUE (p.session().loadLaneSample (3, chosen));
    // Lanes 2 and 3 now share one file on disk, so the count stays at one.
    EXPECT_EQ (filesInSamples(), 1);
    EXPECT_EQ (property ("sample", 3), copy.getFullPathName());

    // Same file name, but another level and length: the content, not the name, decides whether a
    // copy can be reused.
    const auto other = writeTone (music.outside ("other/voice.wav"), 0.3f, 2000);
    ASSERT_TRUE (p.session().loadLaneSample (0, other));
    EXPECT_EQ (property ("sample", 0), music.samples().getChildFile ("voice (2).flac").getFullPathName());
    // The number is added to the copy alone; the name shown to the user stays that of the chosen
    // file.
    EXPECT_EQ (property ("sampleName", 0), "voice.wav");
    ASSERT_TRUE (p.session().loadLaneSample (1, other));
    // Reuse must also find numbered copies: loading the same file into lane 1 settles on "voice
    // (2).flac" and does not create a third file.
    EXPECT_EQ (filesInSamples(), 2);

    // A file already inside the folder is used where it is.
    ASSERT_TRUE (p.session().loadLaneSample (1, copy));
    EXPECT_EQ (property ("sample", 1), copy.getFullPathName());
    EXPECT_EQ (filesInSamples(), 2);
}

TEST_F (LaneSamples, CutToFourSecondsAndNormalised)
{
    // 480000 frames at 48 kHz are ten seconds; the cut leaves 4 x 48000 = 192000. The peak of 0.5
    // shows whether the level is raised to 0.9.
    ASSERT_TRUE (p.session().loadLaneSample (0, writeWav (music.outside ("long.wav"), 48000.0, 2, 480000,
                                                [] (int, int i) { return 0.5f * std::sin (0.05f * (float) i); })));
    const auto samples = embedded (0);
    EXPECT_EQ (samples.size(), 192000u);
    // FLAC stores integers, so the decoded peak may be a rounding step away from 0.9. The float
    // samples handed to the engine are held to a tighter 1.0e-6 in the hand-over test.
    EXPECT_NEAR (peakOf (samples), 0.9f, 1.0e-3f);

    // Only what the lane uses is copied: four seconds, mono, not the ten stereo seconds chosen.
    juce::FlacAudioFormat flac;
    // The reader takes over the stream, and the true argument has the stream deleted if no reader
    // can be made, so neither path leaks it.
    std::unique_ptr<juce::AudioFormatReader> copy (flac.createReaderFor (
        new juce::FileInputStream (juce::File (property ("sample", 0))), true));
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->lengthInSamples, 192000);
    EXPECT_EQ (copy->numChannels, 1u);

    // Silence has a peak of zero, so no gain can bring it to 0.9. It must load and stay at zero
    // rather than be divided by its peak.
    ASSERT_TRUE (p.session().loadLaneSample (1, writeWav (music.outside ("silence.wav"), 48000.0, 2, 1000, [] (int, int) { return 0.0f; })));
    EXPECT_EQ (peakOf (embedded (1)), 0.0f);
}

TEST_F (LaneSamples, RefusedFilesChangeNothingAndLeaveNoCopy)
{
    // One good sample goes in first, so that a refused load has a state and a folder it could
    // damage. Its copy is the single file counted after each case below.
    ASSERT_TRUE (p.session().loadLaneSample (0, writeTone (music.outside ("keep.wav"))));
    const auto before = p.parameters().tree().state.createXml()->toString();

    const auto garbage = music.outside ("garbage.wav");
    garbage.replaceWithText ("RIFF but not really audio");
    const auto textFile = music.outside ("audio.txt");
    // The audio itself is valid, so the extension is what has to get this file refused. The
    // real.wav it is copied from stays on disk for the two lane-number cases, where the file is
    // fine and the lane is not.
    writeTone (music.outside ("real.wav")).copyFileTo (textFile);
    const auto m4a = music.outside ("song.m4a");
    m4a.replaceWithText (juce::String ("\0\0\0 ftypM4A ") + juce::String::repeatedString ("x", 2000));
    const auto folder = music.outside ("folder.wav");
    folder.createDirectory();
    const auto fifo = music.outside ("pipe.wav");
    // Opening a FIFO for reading normally blocks until something writes to it, so a load that
    // simply opened this path would hang the test instead of failing it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto huge = music.outside ("huge.wav");
    writeTone (huge);
    // Growing the file with truncate keeps the valid header and tone at the front and makes it one
    // byte longer than the cap, without writing all that data.
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), (off_t) ostrel::maxSampleFileBytes + 1), 0);

    const struct
    {
        const char* what;
        juce::File file;
        int lane;
    } cases[] {
        { "15 samples", writeTone (music.outside ("short.wav"), 0.5f, 15), 0 },
        { "unreadable", garbage, 0 },
        { "not an audio extension", textFile, 0 },
        { "M4A (no reader on Linux)", m4a, 0 },
        { "a folder", folder, 0 },
        { "a FIFO", fifo, 0 },
        { "larger than the cap", huge, 0 },
        { "missing", music.outside ("gone.wav"), 0 },
        { "lane 4", music.outside ("real.wav"), 4 },
        { "lane -1", music.outside ("real.wav"), -1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (p.session().loadLaneSample (c.lane, c.file)) << c.what;
        // The whole state tree is compared as text, so a change to another lane or to an unrelated
        // parameter fails as well.
        EXPECT_EQ (p.parameters().tree().state.createXml()->toString(), before) << c.what;
        EXPECT_EQ (filesInSamples(), 1) << c.what;
    }
}

TEST_F (LaneSamples, EveryNumberedNameTakenUsesTheChosenFileWithoutOverwriting)
{
    writeTone (music.samples().getChildFile ("take.flac"), 0.1f);
    // With take.flac this fills 1 + 998 = 999 names. Each file holds its own number as text, so an
    // overwritten one can be recognised.
    for (int k = 2; k <= 999; ++k)
        music.samples().getChildFile ("take (" + juce::String (k) + ").flac").replaceWithText (juce::String (k));

    const auto chosen = writeTone (music.outside ("take.wav"), 0.7f);
    ASSERT_TRUE (p.session().loadLaneSample (0, chosen));
    // With no free name left, the load still succeeds and the lane points at the chosen file
    // itself.
    EXPECT_EQ (property ("sample", 0), chosen.getFullPathName());
    EXPECT_EQ (filesInSamples(), 999);
    EXPECT_EQ (music.samples().getChildFile ("take (999).flac").loadFileAsString(), "999");
}

TEST_F (LaneSamples, ASampleFlacCannotTakeDropsTheOldEmbed)
{
    ASSERT_TRUE (p.session().loadLaneSample (0, writeTone (music.outside ("first.wav"))));
    ASSERT_TRUE (property ("sampleData", 0).isNotEmpty());

    // FLAC cannot describe a rate of 700 kHz; its limit is 655350 Hz. The load still succeeds, but
    // first.wav's embed has to go, or a restore could bring back the old sound under the new name.
    ASSERT_TRUE (p.session().loadLaneSample (0, writeTone (music.outside ("fast.wav"), 0.5f, 4800, 700000.0)));
    EXPECT_FALSE (p.parameters().tree().state.hasProperty ("sampleData0"));
    EXPECT_EQ (property ("sampleName", 0), "fast.wav");
}

TEST_F (LaneSamples, RestoreOnAMachineWithoutTheFiles)
{
    const auto chosen = writeTone (music.outside ("voice.wav"));
    ASSERT_TRUE (p.session().loadLaneSample (1, chosen));
    // Saved while the files still exist, then both the chosen file and the folder are removed,
    // which leaves the embed as the one source.
    const auto block = saveState (p);
    chosen.deleteFile();
    music.samples().deleteRecursively();

    OstrelProcessor q (Deliverable::midi);
    // The flag starts out as missing, so the false expected below has to come from the restore.
    q.session().setLaneMissingForTests (1, true);
    restoreState (q, block);
    EXPECT_FALSE ((bool) q.session().sampleMissing()[1]);
    EXPECT_EQ (q.session().sampleNames()[1].toString(), "voice.wav");
    EXPECT_EQ (q.session().stateProperty ("sampleOrig1").toString(), chosen.getFullPathName());
    EXPECT_FALSE (q.session().stateProperty ("sampleData1").toString().isEmpty());
}

TEST_F (LaneSamples, RestoreFallsBackThroughTheFiles)
{
    const auto chosen = writeTone (music.outside ("voice.wav"));
    const auto other = writeTone (music.outside ("other/voice.wav"), 0.2f);
    ASSERT_TRUE (p.session().loadLaneSample (0, chosen));
    ASSERT_TRUE (p.session().loadLaneSample (0, other)); // its copy is "voice (2).flac"
    const auto copy = music.samples().getChildFile ("voice (2).flac");
    // Without the embed the restore has to turn to files. The blocks below then take those away
    // one at a time, and each builds on what the one before left on disk.
    const auto withoutData = [] (juce::XmlElement& xml) { xml.removeAttribute ("sampleData0"); };

    {
        SCOPED_TRACE ("the copy stands in: what the user chose and the name stay");
        other.deleteFile();
        OstrelProcessor q (Deliverable::midi);
        moveProject (q, withoutData);
        EXPECT_FALSE (q.session().laneMissing (0));
        EXPECT_EQ (q.session().stateProperty ("sample0").toString(), copy.getFullPathName());
        EXPECT_EQ (q.session().stateProperty ("sampleOrig0").toString(), other.getFullPathName());
        EXPECT_EQ (q.session().stateProperty ("sampleName0").toString(), "voice.wav");
        EXPECT_TRUE (q.session().stateProperty ("sampleData0").toString().isNotEmpty()); // embedded again
    }
    {
        SCOPED_TRACE ("only the chosen file is left: copied into the folder again");
        // The same tone is written again before the copy goes. The first file's voice.flac is
        // still in the folder, so the new copy gets the " (2)" name once more.
        writeTone (other, 0.2f);
        copy.deleteFile();
        OstrelProcessor q (Deliverable::midi);
        moveProject (q, withoutData);
        EXPECT_FALSE (q.session().laneMissing (0));
        EXPECT_TRUE (copy.existsAsFile());
        EXPECT_EQ (q.session().stateProperty ("sample0").toString(), copy.getFullPathName());
    }
    {
        SCOPED_TRACE ("a file of that name in the Samples folder");
        OstrelProcessor q (Deliverable::midi);
        moveProject (q, [&] (juce::XmlElement& xml)
        {
            withoutData (xml);
            // Neither stored path exists, so only the file name can lead to the sample. It matches
            // the copy that the restore in the previous block made again.
            xml.setAttribute ("sample0", "/nowhere/voice (2).flac");
            xml.setAttribute ("sampleOrig0", "/nowhere/else.wav");
        });
        EXPECT_FALSE (q.session().laneMissing (0));
        EXPECT_EQ (q.session().stateProperty ("sample0").toString(), copy.getFullPathName());
        EXPECT_EQ (q.session().stateProperty ("sampleOrig0").toString(), "/nowhere/else.wav");
    }
}

TEST_F (LaneSamples, LanesThatCannotBeRestoredAreClearedAndFlagged)
{
    const auto device = music.outside ("zero.wav");
    device.getParentDirectory().createDirectory();
    // The link has an audio extension but leads to a device that never reaches an end, so reading
    // it to the end would not return.
    ASSERT_EQ (::symlink ("/dev/zero", device.getFullPathName().toRawUTF8()), 0);

    // Nothing is loaded into p here, so each edit adds to a state without a sample. The expected
    // name is the stored sampleName if there is one, otherwise the last part of the sample path:
    // "/gone/a.wav" gives "a.wav".
    const struct
    {
        const char* what;
        std::function<void (juce::XmlElement&)> edit;
        bool missing;
        const char* name;
    } cases[] {
        { "nothing stored", [] (juce::XmlElement&) {}, false, "" },
        { "files gone, no data", [] (juce::XmlElement& xml) { xml.setAttribute ("sample0", "/gone/a.wav"); }, true, "a.wav" },
        { "stored name kept",
          [] (juce::XmlElement& xml)
          {
              xml.setAttribute ("sample0", "/gone/b.wav");
              xml.setAttribute ("sampleName0", "My take");
          },
          true, "My take" },
        { "unusable data and no files",
          [] (juce::XmlElement& xml)
          {
              // The number before the dot is the decoded size, so this text claims two billion
              // bytes and supplies a single character. The lane must end up missing and still show
              // its stored name.
              xml.setAttribute ("sampleData0", "2000000000.A");
              xml.setAttribute ("sampleName0", "big");
          },
          true, "big" },
        { "data that is not FLAC", [] (juce::XmlElement& xml) { xml.setAttribute ("sampleData0", juce::MemoryBlock ("abcdefgh", 8).toBase64Encoding()); }, true, "" },
        { "relative path", [] (juce::XmlElement& xml) { xml.setAttribute ("sample0", "voice.wav"); }, true, "voice.wav" },
        { "home shorthand", [] (juce::XmlElement& xml) { xml.setAttribute ("sample0", "~/voice.wav"); }, true, "voice.wav" },
        { "a device behind an audio name", [&] (juce::XmlElement& xml) { xml.setAttribute ("sample0", device.getFullPathName()); }, true, "zero.wav" },
        { "a name that climbs out of the folder",
          [] (juce::XmlElement& xml) { xml.setAttribute ("sample0", "/gone/.."); }, true, ".." },
        { "a chosen file alone, with no copy or data, is not restored",
          [] (juce::XmlElement& xml) { xml.setAttribute ("sampleOrig0", "/gone/c.wav"); }, false, "" },
    };

    writeTone (music.samples().getParentDirectory().getChildFile ("voice.wav")); // must not be found via ".."
    for (const auto& c : cases)
    {
        OstrelProcessor q (Deliverable::midi);
        // Set to the opposite of what is expected, so the restore has to write the flag in both
        // directions: raise it for a lost sample and lower it for an empty lane.
        q.session().setLaneMissingForTests (0, ! c.missing);
        moveProject (q, c.edit);
        EXPECT_EQ (q.session().laneMissing (0), c.missing) << c.what;
        EXPECT_EQ (q.session().sampleNames()[0].toString(), c.name) << c.what;
        EXPECT_EQ ((bool) q.session().sampleMissing()[0], c.missing) << c.what;
    }
}
// The sample each lane would play once the audio thread has taken what was handed over.
const ostrel::LaneSample* playedSample (OstrelProcessor& p, int lane)
{
    // Does the audio thread's part by hand, as no audio is running in the test. Without the swap,
    // current would not yet show a sample that was just loaded or restored.
    internals (p).engine.laneSamples.swapPending();
    return internals (p).engine.laneSamples.current (lane);
}

TEST_F (LaneSamples, SamplesReachTheEngineThroughTheHandOver)
{
    ASSERT_TRUE (p.session().loadLaneSample (1, writeTone (music.outside ("voice.wav"), 0.5f, 4800, 44100.0)));
    const auto* played = playedSample (p, 1);
    ASSERT_NE (played, nullptr);
    EXPECT_EQ (played->samples.size(), 4800u);
    // The file's own rate travels with the samples: 4800 samples at 44.1 kHz arrive as 4800, not
    // resampled.
    EXPECT_DOUBLE_EQ (played->sampleRate, 44100.0);
    EXPECT_NEAR (peakOf (played->samples), 0.9f, 1.0e-6f);
    EXPECT_EQ (playedSample (p, 0), nullptr);

    // Restored from the embed with the files gone, and cleared when nothing is stored.
    const auto block = saveState (p);
    music.root.getChildFile ("elsewhere").deleteRecursively();
    music.samples().deleteRecursively();
    OstrelProcessor q (Deliverable::midi);
    // Lane 2 gets a sample that p's state knows nothing about. It is swapped in before the
    // restore, so the null expected at the end shows that restoring clears a lane already in use.
    internals (q).engine.setLaneSample (2, std::vector<float> (100, 0.5f), 48000.0);
    ASSERT_NE (playedSample (q, 2), nullptr);
    restoreState (q, block);
    ASSERT_NE (playedSample (q, 1), nullptr);
    EXPECT_EQ (playedSample (q, 1)->samples.size(), 4800u);
    EXPECT_EQ (playedSample (q, 2), nullptr);
    internals (q).engine.freeRetiredLaneSamples();
}
} // namespace
