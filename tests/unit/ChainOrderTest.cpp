// The effect-chain order: its packed word, its "fxOrder" text and how a restore reads it.
#include "plugin/state/ChainOrder.h"
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;

// Follows an order through its three forms: an array of slots, a 64-bit word and a comma-separated
// text. Parsing checks just the number of tokens, so an array from it may still hold repeats or
// values out of range; the session refuses those when an order is set. A restore goes through the
// text as well and ends at identity when the text does not give a valid order.
TEST (ChainOrderText, IdentityPacksAndPrints)
{
    const auto identity = ostrel::identityChainOrderSlots();
    // Four bits for each position with position 0 lowest: slot 0 sits in the last hex digit and
    // slot 12 (C) in the thirteenth.
    EXPECT_EQ (ostrel::packChainOrder (identity), 0xCBA9876543210ull);
    EXPECT_EQ (ostrel::chainOrderText (identity), "0,1,2,3,4,5,6,7,8,9,10,11,12");
}

TEST (ChainOrderText, ParsingTokens)
{
    using Order = ostrel::ChainOrder;
    // Each token is read as a leading number: spaces and a plus sign are skipped, "2x" gives 2,
    // "abc" and an empty token give 0, and a huge number stops at 1000. A closing comma opens a
    // fourteenth token, which makes the whole text invalid.
    const struct
    {
        const char* text;
        std::optional<Order> expected;
    } cases[] {
        { "12,11,10,9,8,7,6,5,4,3,2,1,0", Order { 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 } },
        { " 1,+0,2x,3 ,4,5,6,7,8,9,10,11,12", Order { 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } },
        { "-1,,abc,99999999999,4,5,6,7,8,9,10,11,12", Order { -1, 0, 0, 1000, 4, 5, 6, 7, 8, 9, 10, 11, 12 } },
        { "0,1,2,3,4,5,6,7,8,9,10,11", std::nullopt },
        { "0,1,2,3,4,5,6,7,8,9,10,11,12,", std::nullopt },
        { "0,1,2,3,4,5,6,7,8,9,10,11,12,13", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ostrel::parseChainOrderText (c.text), c.expected) << c.text;
}

using ChainOrderState = StateTest;

TEST_F (ChainOrderState, RefusedOrdersChangeNothing)
{
    OstrelProcessor p (Deliverable::midi);
    // Starts from an order other than identity, so that a refusal which reset the order would
    // show.
    ASSERT_TRUE (p.session().setChainOrder ({ 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    const auto word = p.session().requestedChainOrder();

    // A repeat, a slot past 12 and a negative one. The 13 would fit into four bits, so the range
    // needs its own check.
    for (const ostrel::ChainOrder& order : { ostrel::ChainOrder { 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 },
                                             ostrel::ChainOrder { 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 },
                                             ostrel::ChainOrder { -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } })
    {
        EXPECT_FALSE (p.session().setChainOrder (order));
        EXPECT_EQ (p.session().requestedChainOrder(), word);
        EXPECT_EQ (p.session().stateProperty ("fxOrder").toString(), "1,0,2,3,4,5,6,7,8,9,10,11,12");
    }
}

TEST_F (ChainOrderState, RestoreFallsBackToIdentity)
{
    const struct
    {
        const char* stored;
        // Swapping the first two slots swaps the two lowest hex digits, from 10 to 01.
        std::uint64_t word;
    } cases[] {
        { "1,0,2,3,4,5,6,7,8,9,10,11,12", 0xCBA9876543201ull },
        { "0,1,2,3,4,5,6,7,8,9,10,11", OstrelProcessor::identityChainOrder },
        { "0,1,2,3,4,5,6,7,8,9,10,11,12,12", OstrelProcessor::identityChainOrder },
        { "0,0,2,3,4,5,6,7,8,9,10,11,12", OstrelProcessor::identityChainOrder },
        { "", OstrelProcessor::identityChainOrder },
    };

    for (const auto& c : cases)
    {
        OstrelProcessor source (Deliverable::midi);
        const auto block = editedState (source, [&] (juce::XmlElement& xml) { xml.setAttribute ("fxOrder", c.stored); });

        OstrelProcessor p (Deliverable::midi);
        // A valid order, the reversed one, is in force before the restore. A fallback must really
        // write identity over it, not just leave the present order.
        p.session().setRequestedChainOrderForTests (0x0123456789ABCull);
        restoreState (p, block);
        EXPECT_EQ (p.session().requestedChainOrder(), c.word) << c.stored;
    }
}
} // namespace
