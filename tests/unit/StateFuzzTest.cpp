// Random and mutated state blocks: restoring them never crashes, never allocates beyond the caps,
// and a refused block leaves the state as it was. Fixed seed, fixed count: deterministic and quick.
#include "tests/support/Sanitizers.h"
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>

namespace
{
using namespace ostrel::test;

// One generator seeded with this value supplies every random draw in fuzzBlocks(), so adding,
// removing or reordering a draw changes the blocks that come after it.
constexpr juce::int64 fuzzSeed = 0x05714e1;

// A token such as "2000000000.A" states a count of two billion with a single character of data
// behind it, which tests whether a size is believed before the data is looked at. "1e999"
// overflows a double, and "[[[[[[" opens levels it never closes.
const char* const kTokens[] {
    "nan", "-inf", "1e999", "-1", "0", "4294967296", "2000000000.A", "99999999999.AAAA", "-5.AAAA", "[[[[[[",
    "{\"list\":[{\"start\":0,\"end\":1e308,\"ov\":{\"bands\":1e999}}]}", "{\"has\":[true],\"vals\":[[1e999]]}",
    "<a>", "</OSTREL>", "\"", "&amp;", "&#0;", "/dev/zero", "/tmp", "..", "", ",,,,,,,,,,,,", "\xc3\x28",
};

// Adds the input blocks to StateTest. richState() gives one valid block, and fuzzBlocks() follows
// it with 380 random or altered ones. Both tests walk that list.
class StateFuzz : public StateTest
{
protected:

    // A state holding something of everything: parameters, lane samples, parts, map and order.
    juce::MemoryBlock richState()
    {
        OstrelProcessor p (Deliverable::midi);
        setPlain (p, "mix", 33.0f);
        p.session().loadLaneSample (0, writeTone (music.outside ("a.wav")));
        p.session().loadLaneSample (2, writeTone (music.outside ("b.wav"), 0.2f, 3000));
        p.session().setHasPart (1, true);
        p.session().savePartsToState();
        p.session().setSectionsFromVar (juce::JSON::parse (R"({"list":[{"start":0,"end":8,"ov":{"bands":16}}]})"));
        p.session().setChainOrder ({ 3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12 });
        return saveState (p);
    }

    static juce::MemoryBlock randomBytes (juce::Random& random, int size)
    {
        // The size may be 0, since the first loop of fuzzBlocks() draws from 0 to 399, so an empty
        // block is a possible input.
        juce::MemoryBlock block ((size_t) size);
        random.fillBitsRandomly (block.getData(), block.getSize());
        return block;
    }

    static juce::String mutatedText (juce::Random& random, juce::String text)
    {
        // Makes one to six edits: a count of 3 runs the body with 2, 1 and 0. Each edit works on
        // the result of the one before.
        for (int edits = 1 + random.nextInt (6); --edits >= 0;)
        {
            // An earlier cut can leave the text empty, and nextInt() needs a bound above zero. The
            // bound of 1 then gives position 0.
            const auto at = random.nextInt (juce::jmax (1, text.length()));
            // The four edits overwrite one to eight characters with a token, cut the text off at
            // the position, repeat up to 199 of the following characters in place, or replace one
            // character with printable ASCII (32 to 126).
            switch (random.nextInt (4))
            {
                case 0: text = text.replaceSection (at, 1 + random.nextInt (8), kTokens[random.nextInt (std::size (kTokens))]); break;
                case 1: text = text.substring (0, at); break;
                case 2: text = text.replaceSection (at, 0, text.substring (at, at + random.nextInt (200))); break;
                default: text = text.replaceSection (at, 1, juce::String::charToString ((juce::juce_wchar) (32 + random.nextInt (95)))); break;
            }
        }
        return text;
    }

    // Every root property of the rich state in turn set to a hostile value.
    static juce::String hostileAttribute (juce::Random& random, const juce::String& text)
    {
        auto xml = juce::parseXML (text);
        static const char* const names[] { "grid", "parts", "sections", "fxOrder", "sample0", "sampleOrig0",
                                           "sampleName0", "sampleData0", "sampleData2", "sample3", "uiW" };
        // Name and token are drawn independently on each call, and setAttribute() adds the
        // attribute if the state lacks it. Writing through the XML element escapes the token, so
        // "<a>" arrives as a value inside well-formed XML, whereas mutatedText() pastes it in raw.
        xml->setAttribute (names[random.nextInt (std::size (names))], kTokens[random.nextInt (std::size (kTokens))]);
        return xml->toString (juce::XmlElement::TextFormat().singleLine());
    }

    std::vector<juce::MemoryBlock> fuzzBlocks()
    {
        juce::Random random (fuzzSeed);
        const auto valid = richState();
        const auto text = stateText (valid);
        std::vector<juce::MemoryBlock> blocks { valid };

        for (int i = 0; i < 60; ++i)
            blocks.push_back (randomBytes (random, random.nextInt (400)));
        for (int i = 0; i < 60; ++i)
        {
            // At least 9 bytes, so the 32-bit write on the next line always fits.
            auto block = randomBytes (random, 9 + random.nextInt (400));
            // The swap puts the same four bytes in memory whatever the host's byte order. What
            // follows them stays random.
            static_cast<juce::uint32*> (block.getData())[0] = juce::ByteOrder::swapIfBigEndian (0x21324356u);
            blocks.push_back (block);
        }
        for (int i = 0; i < 60; ++i)
        {
            auto block = valid;
            // Flips one to 16 single bits and keeps the block's size. A bit drawn twice returns to
            // its first value.
            for (int flips = 1 + random.nextInt (16); --flips >= 0;)
                static_cast<juce::uint8*> (block.getData())[random.nextInt ((int) block.getSize())] ^= (juce::uint8) (1 << random.nextInt (8));
            blocks.push_back (block);
        }
        // Here the text is altered first and then put into a container, while the bit flips above
        // strike the finished block.
        for (int i = 0; i < 120; ++i)
            blocks.push_back (containerFor (mutatedText (random, text)));
        for (int i = 0; i < 80; ++i)
            blocks.push_back (containerFor (hostileAttribute (random, text)));
        return blocks;
    }
};

TEST_F (StateFuzz, RefusedBlocksLeaveTheStateAsItWas)
{
    OstrelProcessor p (Deliverable::midi);
    int refused = 0, restored = 0;
    for (const auto& block : fuzzBlocks())
    {
        // The flag is read after the restore as the sign that the block was accepted. Left set
        // from an earlier block, it would count a refusal as a restore.
        p.session().stateChanged.store (false);
        // Taken anew for each block, because p carries over whatever the earlier accepted blocks
        // put into it.
        const auto before = p.parameters().tree().copyState().toXmlString();
        restoreState (p, block);

        if (p.session().stateChanged.load())
            ++restored;
        else
        {
            ++refused;
            EXPECT_EQ (p.parameters().tree().copyState().toXmlString(), before);
        }

        // Runs after refused and restored blocks alike, so a NaN or infinity taken from a block
        // stops the test at that block.
        for (auto* parameter : p.getParameters())
            ASSERT_TRUE (std::isfinite (parameter->getValue()));
    }
    // Both kinds occur, so the loop tests both paths.
    EXPECT_GT (refused, 100);
    // There are 381 blocks, and more than 100 must fall on each side. Changing the mix in
    // fuzzBlocks() can move these counts.
    EXPECT_GT (restored, 100);
}

// The current address-space size of this process.
rlim_t addressSpaceInUse()
{
    // The first field of statm is the total program size in pages: 50000 pages of 4096 bytes give
    // 204800000 bytes. If the file can't be read, the result is 0.
    std::ifstream statm ("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return (rlim_t) (pages * (unsigned long long) ::sysconf (_SC_PAGESIZE));
}

// Restores every block with the address space held to what is in use plus 512 MB: room for the
// restore's real needs, far less than the 2 GB a stated Base64 count could ask for.
[[noreturn]] void restoreAllWithinMemoryLimit (const std::vector<juce::MemoryBlock>& blocks)
{
    rlimit limit {};
    // Measured before the processor is built, so its construction uses part of the 512 MB too.
    limit.rlim_cur = addressSpaceInUse() + (rlim_t) 512 * 1024 * 1024;
    limit.rlim_max = RLIM_INFINITY;
    ::setrlimit (RLIMIT_AS, &limit);

    OstrelProcessor p (Deliverable::midi);
    for (const auto& block : blocks)
        restoreState (p, block);
    // Exit code 0 is the sign of success, reached only once every block has been through
    // restoreState(). A crash or an uncaught std::bad_alloc ends the process another way.
    std::exit (0);
}

TEST_F (StateFuzz, NoBlockAllocatesBeyondTheCaps)
{
    if (underAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: the plain build runs this";
    // In this style the child process starts the test binary afresh and runs this test again up to
    // EXPECT_EXIT, so it builds its own blocks from the same seed. The memory limit is set in the
    // child and doesn't touch the other tests.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const auto blocks = fuzzBlocks();
    EXPECT_EXIT (restoreAllWithinMemoryLimit (blocks), ::testing::ExitedWithCode (0), "");
}
} // namespace
