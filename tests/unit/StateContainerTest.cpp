// The host's state block: its layout, and the blocks a restore refuses without changing anything.
#include "plugin/state/StateContainer.h"
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;

using StateContainer = StateTest;

TEST_F (StateContainer, SavedBlockIsTheXmlWrapperAroundTheParameterTree)
{
    OstrelProcessor p (Deliverable::midi);
    const auto block = saveState (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Nine bytes are the header of eight plus the closing zero. A smaller block would make the
    // reads below run past its end and the unsigned subtraction wrap round.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = stateText (block);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    // Parsing the text independently of the plug-in's own restore checks that the saved state is
    // ordinary XML.
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "OSTREL");
    EXPECT_EQ (xml->getNumChildElements(), 208);
    EXPECT_EQ (xml->getIntAttribute ("stateVersion"), 2);
    EXPECT_TRUE (xml->hasAttribute ("parts"));
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_TRUE (child->hasAttribute ("id") && child->hasAttribute ("value"));
    }
}

// All cases but the nested and the plain-text one are derived from a valid block, each with a
// single thing wrong. Every target starts with values the source lacks, so a partial restore
// cannot pass for a refusal.
TEST_F (StateContainer, RefusedBlocksChangeNothing)
{
    OstrelProcessor source (Deliverable::midi);
    setPlain (source, "mix", 12.0f);
    const auto valid = saveState (source);
    const auto validText = stateText (valid);

    // Overwrites the two 32-bit header words in a copy, little-endian on any host, and leaves the
    // text as it was.
    const auto withHeader = [&] (juce::uint32 magic, juce::int32 length)
    {
        auto block = valid;
        static_cast<juce::uint32*> (block.getData())[0] = juce::ByteOrder::swapIfBigEndian (magic);
        static_cast<juce::uint32*> (block.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) length);
        return block;
    };
    // The header keeps its old length, which now points beyond the block. Since such a length is
    // cut to the block, the case of 40 bytes fails on its text: after the header only 32 bytes are
    // left, ending inside the XML declaration.
    const auto truncated = [&] (size_t size)
    {
        auto block = valid;
        block.setSize (size);
        return block;
    };
    const auto withFirstTextByteZero = [&]
    {
        auto block = valid;
        // Index 8 is the first byte after the header, so the text reads as empty although the
        // length says otherwise.
        block[8] = 0;
        return block;
    };
    // Opening and closing tags balance, so the text is well-formed and only its depth can be the
    // reason to refuse it. A parser that recurses once per level could exhaust the stack on it.
    const auto nested = [] (int depth)
    {
        return "<OSTREL>" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth)
               + "</OSTREL>";
    };

    // The wrong magic comes with a correct length, so the magic alone decides. A length of -5 is
    // stored as 0xfffffffb and must be refused, not treated as a very long text and cut to the
    // block.
    const struct
    {
        const char* what;
        juce::MemoryBlock block;
    } cases[] {
        { "empty", {} },
        { "eight bytes", truncated (8) },
        { "wrong magic", withHeader (0x21324357, (juce::int32) valid.getSize() - 9) },
        { "zero length", withHeader (0x21324356, 0) },
        { "negative length", withHeader (0x21324356, -5) },
        { "text starting with a zero byte", withFirstTextByteZero() },
        { "not XML", containerFor ("this is not xml") },
        { "cut mid-tag", truncated (40) },
        { "another root tag", containerFor (validText.replace ("<OSTREL", "<OTHER").replace ("</OSTREL>", "</OTHER>")) },
        { "elements nested without end", containerFor (nested (200000)) },
        { "a document type", containerFor (validText.replace ("<OSTREL", "<!DOCTYPE OSTREL><OSTREL")) },
        { "a million empty elements", containerFor (validText.replace ("</OSTREL>", juce::String::repeatedString ("<a/>", 1000000) + "</OSTREL>")) },
        { "a million attributes", containerFor (validText.replace ("<OSTREL ", "<OSTREL " + juce::String::repeatedString ("b=\"\" ", 1000000))) },
        { "larger than any state the plug-in writes", containerFor (validText.replace ("<OSTREL ", "<OSTREL x=\"" + juce::String::repeatedString ("x", ostrel::maxStateBytes) + "\" ")) },
    };

    for (const auto& c : cases)
    {
        OstrelProcessor p (Deliverable::midi);
        setPlain (p, "mix", 77.0f);
        // A property next to the parameter, so that the comparison also notices a restore that
        // clears or replaces properties only.
        p.session().setStateProperty ("uiW", 900);
        p.session().stateChanged.store (false);
        const auto before = p.parameters().tree().copyState().toXmlString();

        p.setStateInformation (c.block.getData(), (int) c.block.getSize());

        EXPECT_FALSE (p.session().stateChanged.load()) << c.what;
        EXPECT_EQ (p.parameters().tree().copyState().toXmlString(), before) << c.what;
    }
}

// The counterpart to the refused blocks: departures from the saved form that a restore tolerates,
// each still delivering the source's mix.
TEST_F (StateContainer, AcceptedBlockVariants)
{
    OstrelProcessor source (Deliverable::midi);
    setPlain (source, "mix", 12.0f);
    const auto valid = saveState (source);
    const auto text = stateText (valid);

    auto overlong = valid;
    // The largest positive 32-bit length, far beyond the real size.
    static_cast<juce::uint32*> (overlong.getData())[1] = juce::ByteOrder::swapIfBigEndian (0x7fffffffu);

    const struct
    {
        const char* what;
        juce::MemoryBlock block;
    } cases[] {
        { "lower-case root tag", containerFor (text.replace ("<OSTREL", "<ostrel").replace ("</OSTREL>", "</ostrel>")) },
        { "length beyond the block (cut to the block)", overlong },
        { "nesting within the limit", containerFor (text.replace ("</OSTREL>", "<x><y><z/></y></x></OSTREL>")) },
        // JUCE's parser once looped for ever on text after a processing instruction.
        { "a processing instruction before text", containerFor (text.replace ("</OSTREL>", "<?pi x?>text</OSTREL>")) },
        { "length counting the terminating zero", [&]
          {
              auto block = valid;
              // Size minus 8 instead of minus 9, so the length takes in the zero at the end, which
              // must not count as part of the text.
              static_cast<juce::uint32*> (block.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) block.getSize() - 8);
              return block;
          }() },
    };

    for (const auto& c : cases)
    {
        OstrelProcessor p (Deliverable::midi);
        p.session().stateChanged.store (false);
        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_TRUE (p.session().stateChanged.load()) << c.what;
        EXPECT_FLOAT_EQ (plainValue (p, "mix"), 12.0f) << c.what;
        // The tree keeps its upper-case type even when the block spelled the root tag in lower
        // case.
        EXPECT_EQ (p.parameters().tree().state.getType().toString(), "OSTREL") << c.what;
    }
}

// The bad values are written as text because they have to pass through the same parsing as any
// stored value. One is not a number and the other is infinite, so a check for only one kind would
// fail here.
TEST_F (StateContainer, NonFiniteStoredValuesTakeTheDefault)
{
    OstrelProcessor source (Deliverable::midi);
    setPlain (source, "mix", 12.0f);
    setPlain (source, "dryWet", 40.0f);
    const auto block = editedState (source, [] (juce::XmlElement& xml)
    {
        for (auto* child : xml.getChildIterator())
        {
            if (child->getStringAttribute ("id") == "mix")
                child->setAttribute ("value", "nan");
            if (child->getStringAttribute ("id") == "dryWet")
                child->setAttribute ("value", "-inf");
        }
    });

    OstrelProcessor p (Deliverable::midi);
    // A restore that merely skipped the bad value would leave this 50 in place instead of going to
    // the default.
    setPlain (p, "mix", 50.0f);
    restoreState (p, block);
    for (const auto* id : { "mix", "dryWet" })
    {
        auto* parameter = p.parameters().tree().getParameter (id);
        // getDefaultValue is normalised from 0 to 1 and has to be converted to the parameter's own
        // units first. A NaN that got through would fail too, as it equals nothing.
        EXPECT_FLOAT_EQ (plainValue (p, id), parameter->convertFrom0to1 (parameter->getDefaultValue())) << id;
    }
}

// Checks the scan of the raw text that runs without building a tree. Cases at a limit are paired
// with cases just over it, so an error of one in the counting shows up.
TEST (StateXmlGuard, ShapeBeforeParsing)
{
    const struct
    {
        const char* text;
        // In order: depth, elements, attributes. An empty element such as <c/> adds no depth, so
        // it passes inside two open elements at a depth of 2, while <c></c> in the same place
        // makes 3 and fails. The root counts as an element: with a limit of 4 it may have three
        // children, not four. Attributes add up over the whole text.
        ostrel::XmlLimits limits;
        // Angle brackets inside quoted values, comments and CDATA do not count as tags. A document
        // type is refused even when the shape is within all limits.
        bool safe;
    } cases[] {
        { "<a><b/><c x='<no>'>t</c></a>", { 2, 8, 8 }, true },
        { "<a><b><c/></b></a>", { 2, 8, 8 }, true },
        { "<a><b><c></c></b></a>", { 2, 8, 8 }, false },
        { "<a><!-- <b><c><d> --><b/></a>", { 2, 8, 8 }, true },
        { "<a><![CDATA[<b><c><d>]]></a>", { 1, 8, 8 }, true },
        { "<?xml version='1.0'?><a b=\"/>\"><c/></a>", { 1, 8, 8 }, true },
        { "<a><b/><b/><b/></a>", { 2, 4, 8 }, true },
        { "<a><b/><b/><b/><b/></a>", { 2, 4, 8 }, false },
        { "<a x='1' y=\"=\"><b z='2'/></a>", { 2, 4, 3 }, true },
        { "<a x='1' y='2'><b z='3' w='4'/></a>", { 2, 4, 3 }, false },
        { "<!DOCTYPE a><a><b/></a>", { 2, 8, 8 }, false },
        { "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>", { 2, 8, 8 }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ostrel::xmlShapeWithin (c.text, c.limits), c.safe) << c.text;
}
} // namespace
