// Hostile project files: text that is not strict UTF-8 or holds malformed character references is
// refused, restore time and memory follow what a state keeps, and what a state does not hold is
// dropped.
#include "plugin/state/ChainOrder.h"
#include "plugin/state/LaneSampleData.h"
#include "plugin/state/SongMap.h"
#include "plugin/state/StateContainer.h"
#include "plugin/state/StateProperties.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>

namespace
{
using namespace ostrel::test;

using StateBounds = StateTest;

// A state block around raw bytes, which need not be valid text.
juce::MemoryBlock containerForBytes (const std::string& bytes)
{
    // Same layout as a saved block: four bytes of magic, four of length, the text, one zero. The
    // length leaves the zero out, so three bytes of text give a length of 3 and a block of 12
    // bytes.
    juce::MemoryBlock block;
    // The stream's writeInt stores little-endian on every platform, which is the byte order the
    // header needs.
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (bytes.size()));
    out.write (bytes.data(), bytes.size());
    out.writeByte (0);
    return block;
}

// As a std::string the text can be searched and cut by byte offset and joined with bytes that are
// not valid UTF-8.
std::string bytesOf (const juce::String& text)
{
    return text.toStdString();
}

// Only the restore is timed; callers build the processor and the block beforehand. The clock is
// steady, so a change of the system time cannot distort the result.
double secondsToRestore (OstrelProcessor& p, const juce::MemoryBlock& block)
{
    const auto start = std::chrono::steady_clock::now();
    restoreState (p, block);
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// Each case spoils an otherwise valid saved state at one point, so a refusal can only come from
// that point. The last part restores the same text with well-formed content, which shows that the
// splicing itself does no harm.
TEST_F (StateBounds, MalformedTextIsRefusedWholeAndUnchanged)
{
    OstrelProcessor source (Deliverable::midi);
    setPlain (source, "mix", 12.0f);
    const auto text = bytesOf (stateText (saveState (source)));
    // Either attribute name marks a place inside the root tag where another attribute can be
    // inserted without breaking the XML.
    const auto at = text.find ("uiW=") == std::string::npos ? text.find ("stateVersion=") : text.find ("uiW=");
    // Stops here if neither name was found: substr would throw on npos when the cases are built.
    ASSERT_NE (at, std::string::npos);
    // The bytes go into an attribute of their own, before the root's other attributes.
    const auto withAttribute = [&] (const std::string& value)
    { return text.substr (0, at) + "x=\"" + value + "\" " + text.substr (at); };
    // The text ends inside an attribute value: the last thing the parser reads.
    const auto endingWith = [&] (const std::string& tail) { return text.substr (0, at) + "uiMeta=\"" + tail; };

    // The overlong forms both spell U+002F in more bytes than it needs, and the value beyond the
    // range is U+110000, one past the last code point. The lead byte at the very end replaces the
    // text's last byte, so the sequence it announces would run past the stated length. The two cut
    // references end the text before any semicolon or closing quote.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[]{
        { "a lone lead byte", withAttribute ("a\xc3") },
        { "a lead byte before a non-continuation byte", withAttribute ("\xe2\x28\xa1") },
        { "a stray continuation byte", withAttribute ("\x80") },
        { "an overlong slash", withAttribute ("\xc0\xaf") },
        { "an overlong three-byte form", withAttribute ("\xe0\x80\xaf") },
        { "a surrogate", withAttribute ("\xed\xa0\x80") },
        { "beyond U+10FFFF", withAttribute ("\xf4\x90\x80\x80") },
        { "a lead byte at the very end", text.substr (0, text.size() - 1) + "\xf0" },
        { "a character reference to zero", withAttribute ("&#0;") },
        { "a character reference to a surrogate", withAttribute ("&#xD800;") },
        { "a character reference beyond U+10FFFF", withAttribute ("&#x110000;") },
        { "a character reference without digits", withAttribute ("&#;") },
        { "a character reference with a stray letter", withAttribute ("&#12a;") },
        { "a hex reference cut by the end of the text", endingWith ("&#x") },
        { "a decimal reference cut by the end of the text", endingWith ("&#12") },
    };
    for (const auto& c : cases)
    {
        // A fresh processor for each case keeps one case from hiding another. Its mix of 77
        // differs from the 12 in the text, so even a partly applied state would show.
        OstrelProcessor p (Deliverable::midi);
        setPlain (p, "mix", 77.0f);
        // Cleared after the parameter is set, so that a true flag further down points to the
        // restore.
        p.session().stateChanged.store (false);
        // The XML of the whole tree covers parameters and properties alike, so one comparison
        // catches a change to either.
        const auto before = p.parameters().tree().copyState().toXmlString();

        restoreState (p, containerForBytes (c.bytes));
        EXPECT_FALSE (p.session().stateChanged.load()) << c.what;
        EXPECT_EQ (p.parameters().tree().copyState().toXmlString(), before) << c.what;
    }

    // Well-formed references and multi-byte text restore as written.
    OstrelProcessor p (Deliverable::midi);
    // The first reference is a character outside the 16-bit range, and &#233; is the same letter
    // as the raw bytes c3 a9 after it, so that letter is expected twice. &#1; is kept although a
    // reference to zero is refused.
    restoreState (
        p, containerForBytes (text.substr (0, at) + "uiMeta=\"&#x1F600;&#233;\xc3\xa9&#1;\" " + text.substr (at)));
    EXPECT_EQ (p.session().stateProperty ("uiMeta").toString(), juce::String::fromUTF8 ("\xf0\x9f\x98\x80\xc3\xa9\xc3\xa9\x01"));
    // The value from the source shows that the rest of the state came along with the unusual
    // attribute.
    EXPECT_FLOAT_EQ (plainValue (p, "mix"), 12.0f);
}

// Restoring is linear in the state's size: 10 MB of entities, each of which JUCE's parser once
// answered by copying the whole value read so far.
TEST_F (StateBounds, TenMegabytesOfEntitiesRestoreInWellUnderASecond)
{
    OstrelProcessor source (Deliverable::midi);
    const auto text = stateText (saveState (source));
    // Each entity is six bytes long, so the division gives 1,747,626 of them, or 10,485,756 bytes.
    // That clears the 10,000,000 asserted for the block below.
    const auto quotes = juce::String::repeatedString ("&quot;", 10 * 1024 * 1024 / 6);
    // Address sanitizer slows the code down, so the bound is ten times wider there.
    const double bound = underAddressSanitizer ? 5.0 : 0.5;

    // Two names the plug-in stores and one it does not, since a long value has to be read quickly
    // in either case.
    for (const auto* name : {"sections", "uiMeta", "unknown"})
    {
        const auto block =
            containerFor (text.replace ("<OSTREL ", juce::String ("<OSTREL ") + name + "=\"" + quotes + "\" "));
        ASSERT_GT (block.getSize(), 10u * 1000 * 1000);

        OstrelProcessor p (Deliverable::midi);
        EXPECT_LT (secondsToRestore (p, block), bound) << name;
        // The state as a whole is accepted; only the oversized property is left out. This sets the
        // case apart from malformed text, where the flag stays false.
        EXPECT_TRUE (p.session().stateChanged.load()) << name;
        // A text beyond what the plug-in writes for that property is not kept.
        EXPECT_FALSE (p.parameters().tree().state.hasProperty (name)) << name;
    }
}

// The largest state the plug-in can write: four lanes at their embed cap and every other text at
// its bound. It stays below the whole-state cap, and it restores.
TEST_F (StateBounds, TheLargestRealStateRestores)
{
    OstrelProcessor source (Deliverable::midi);
    constexpr double highestFlacRate = 655350.0;
    // Noise leaves a lossless coder almost nothing to remove, so it makes the embedded data large.
    // The fixed seed repeats the same samples on every run, and since the lanes draw from one
    // generator in turn, their noise differs.
    juce::Random random (3);
    for (int lane = 0; lane < OstrelProcessor::numLanes; ++lane)
        ASSERT_TRUE (source.session().loadLaneSample (
            lane, writeWav (music.outside ("noise" + juce::String (lane) + ".wav"), highestFlacRate, 1,
                            (int) (highestFlacRate * ostrel::laneSampleSeconds),
                            [&] (int, int) { return 2.0f * random.nextFloat() - 1.0f; })));

    // Quotes are what JSON and XML escape longest ("\&quot;"); the map's text is at its bound.
    juce::Array<juce::var> items;
    // Section i runs from i to i + 1, so the sections follow each other without overlap up to the
    // highest count allowed.
    for (int i = 0; i < ostrel::maxSongSections; ++i)
    {
        // The object is reference-counted: the var that wraps it takes ownership, so nothing is
        // deleted by hand.
        auto* item = new juce::DynamicObject();
        item->setProperty ("start", i);
        item->setProperty ("end", i + 1);
        item->setProperty ("name", juce::String::repeatedString ("\"", 480));
        items.add (juce::var (item));
    }
    auto* map = new juce::DynamicObject();
    map->setProperty ("list", items);
    source.session().setSectionsFromVar (juce::var (map));
    const auto mapBytes = source.session().stateProperty ("sections").toString().getNumBytesAsUTF8();
    // The map has to fit its bound yet come within 8192 bytes of it. Without the second check, a
    // change to the section or name limits could leave this state well short of the largest one
    // unnoticed.
    ASSERT_LE (mapBytes, ostrel::maxSongMapTextBytes);
    ASSERT_GT (mapBytes, ostrel::maxSongMapTextBytes - 8192);
    // In an XML attribute each quote becomes the six bytes of &quot;, so the saved text is far
    // longer than the character count suggests.
    source.session().setStateProperty ("uiMeta", juce::String::repeatedString ("\"", ostrel::maxUiMetaChars));
    for (int part = 0; part < OstrelProcessor::numParts; ++part)
        source.session().setPartName (part, juce::String::repeatedString ("\"", SessionState::maxPartNameLength));

    const auto block = saveState (source);
    std::cout << "[ figure ] largest state: " << block.getSize() << " bytes; cap " << ostrel::maxStateBytes << "\n";
    EXPECT_LT ((int) block.getSize(), ostrel::maxStateBytes);
    EXPECT_GT ((int) block.getSize(), ostrel::maxStateBytes * 3 / 4); // the cap is not loose

    // Deleted after the save and before the restore, so that the lanes have to come back from the
    // data inside the state and not from sample files on disk.
    music.root.getChildFile ("elsewhere").deleteRecursively();
    music.samples().deleteRecursively();
    OstrelProcessor p (Deliverable::midi);
    restoreState (p, block);
    for (int lane = 0; lane < OstrelProcessor::numLanes; ++lane)
    {
        EXPECT_FALSE (p.session().laneMissing ((size_t) lane)) << lane;
        // Equal text means that the embedded data went through save and restore unaltered, which
        // laneMissing alone would not show.
        EXPECT_EQ (p.session().stateProperty ("sampleData" + juce::String (lane)),
                   source.session().stateProperty ("sampleData" + juce::String (lane)))
            << lane;
    }
    EXPECT_EQ (p.session().stateProperty ("sections"), source.session().stateProperty ("sections"));
    EXPECT_EQ (p.session().stateProperty ("uiMeta"), source.session().stateProperty ("uiMeta"));
    EXPECT_EQ (p.session().partName (3), source.session().partName (3));
}

TEST_F (StateBounds, WhatAStateDoesNotHoldIsNotKept)
{
    OstrelProcessor source (Deliverable::midi);
    setPlain (source, "mix", 12.0f);
    setPlain (source, "dryWet", 40.0f);
    // Every edit adds something that must not survive. Lanes are numbered from 0, so sampleData4
    // lies one past the last of the four, while sample0 is a real property with a text too long to
    // keep.
    const auto block =
        editedState (source,
                     [] (juce::XmlElement& xml)
                     {
                         xml.setAttribute ("someday", "a property of a later version");
                         xml.setAttribute ("base64:blob", "2000000000.A"); // JUCE's tree would decode it into 2 GB
                         xml.setAttribute ("skin", juce::String::repeatedString ("x", 100));
                         xml.setAttribute ("sample0", "/" + juce::String::repeatedString ("x", 5000));
                         xml.setAttribute ("sampleData4", "3.+EE3");
                         // New children are appended, so this second mix comes after the genuine
                         // one; 99 would win if the last of an id were taken.
                         auto* duplicate = xml.createNewChildElement ("PARAM");
                         duplicate->setAttribute ("id", "mix");
                         duplicate->setAttribute ("value", "99");
                         for (int i = 0; i < 500; ++i)
                             xml.createNewChildElement ("PARAM")->setAttribute ("id", "nothing" + juce::String (i));
                         auto* dryWet = xml.getChildByAttribute ("id", "dryWet");
                         dryWet->setAttribute ("extra", juce::String::repeatedString ("y", 1000));
                         dryWet->createNewChildElement ("inner");
                     });

    OstrelProcessor p (Deliverable::midi);
    restoreState (p, block);
    EXPECT_FLOAT_EQ (plainValue (p, "mix"), 12.0f); // the first of an id holds
    EXPECT_FLOAT_EQ (plainValue (p, "dryWet"), 40.0f);

    const auto& tree = p.parameters().tree().state;
    // One child per parameter. Had the duplicate and the 500 unknown ids been kept, there would be
    // 709.
    EXPECT_EQ (tree.getNumChildren(), 208);
    for (int i = 0; i < tree.getNumProperties(); ++i)
        EXPECT_TRUE (ostrel::maxStoredBytes (tree.getPropertyName (i).toString()).has_value())
            << tree.getPropertyName (i).toString();
    // The blob is looked up under both names because JUCE strips the base64: prefix when it
    // decodes such an attribute.
    for (const auto* dropped : {"someday", "blob", "base64:blob", "skin", "sample0", "sampleData4"})
        EXPECT_FALSE (tree.hasProperty (dropped)) << dropped;
    const auto dryWet = tree.getChildWithProperty ("id", "dryWet");
    // The two that remain are id and value; the extra attribute and the inner element are gone.
    EXPECT_EQ (dryWet.getNumProperties(), 2);
    EXPECT_EQ (dryWet.getNumChildren(), 0);
}

TEST (StateBoundsChainOrder, CommasAreCountedBeforeSplitting)
{
    // Twenty million commas once became as many strings (1.3 GB).
    const auto text = juce::String::repeatedString (",", 20'000'000);
    // The clock starts once the long text exists, so only the parsing counts.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (ostrel::parseChainOrderText (text), std::nullopt);
    EXPECT_LT (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(),
               underAddressSanitizer ? 5.0 : 0.5);
}

TEST_F (StateBounds, UnusableEmbeddedDataIsDroppedOnceItFailed)
{
    OstrelProcessor source (Deliverable::midi);
    const auto file = writeTone (music.outside ("voice.wav"));
    ASSERT_TRUE (source.session().loadLaneSample (0, file));
    ASSERT_TRUE (source.session().loadLaneSample (1, writeTone (music.outside ("other.wav"))));
    // Both lanes get unreadable data, but only lane 1 also loses its paths. Lane 0 can therefore
    // still fall back on its file.
    const auto block = editedState (source,
                                    [] (juce::XmlElement& xml)
                                    {
                                        xml.setAttribute ("sampleData0", "12.not flac at all");
                                        xml.setAttribute ("sampleData1", "12.not flac at all");
                                        xml.setAttribute ("sample1", "/gone/missing.flac");
                                        xml.setAttribute ("sampleOrig1", "/gone/missing.wav");
                                    });

    OstrelProcessor p (Deliverable::midi);
    restoreState (p, block);
    // Lane 0 came back from its file and embeds it anew; lane 1 is missing and carries no data on.
    EXPECT_FALSE (p.session().laneMissing (0));
    // Data that can be read again proves the bad text was replaced, not just carried along.
    EXPECT_NE (ostrel::readEmbeddedLaneSample (p.session().stateProperty ("sampleData0").toString()), nullptr);
    EXPECT_TRUE (p.session().laneMissing (1));
    EXPECT_FALSE (p.parameters().tree().state.hasProperty ("sampleData1"));
    // Both bad texts contain these words, so one search over the newly saved state covers the two
    // lanes.
    EXPECT_FALSE (stateText (saveState (p)).contains ("not flac"));
}
} // namespace
