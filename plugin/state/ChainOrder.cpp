/*
 * Converts a chain order between an array of slots, a packed 64-bit word and comma-separated text.
 * Parsing checks only the shape of the text; setChainOrder then admits nothing but a permutation
 * before it publishes the word and stores the text. Restoring runs through the same gate and falls
 * back to the identity order.
 */
#include "plugin/state/ChainOrder.h"

#include "plugin/state/SessionState.h"

namespace ostrel
{
namespace
{
// Leading whitespace, an optional sign, then digits up to the first non-digit. Values far outside
// the slot range are held at a bound so long digit runs cannot overflow.
int readSlotToken (const juce::String& token) noexcept
{
    auto p = token.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    // The bound must stay at or above chainSlotCount, so that a held value still fails the
    // permutation check: "99999" goes 9, 99, 999, 1000, 1000.
    constexpr int bound = 1000;
    int value = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin (bound, value * 10 + static_cast<int> (*p - '0'));

    return negative ? -value : value;
}
} // namespace

ChainOrder identityChainOrderSlots() noexcept
{
    ChainOrder order {};
    for (int i = 0; i < chainSlotCount; ++i)
        order[(size_t) i] = i;
    return order;
}

bool isChainPermutation (const ChainOrder& order) noexcept
{
    std::array<bool, chainSlotCount> seen {};
    for (auto slot : order)
    {
        // The range tests come first because they guard the index into seen. Thirteen in-range
        // values without a repeat must cover every slot, so no second pass looks for gaps.
        if (slot < 0 || slot >= chainSlotCount || seen[(size_t) slot])
            return false;
        seen[(size_t) slot] = true;
    }
    return true;
}

std::uint64_t packChainOrder (const ChainOrder& order) noexcept
{
    // Thirteen slots take 52 of the 64 bits; the identity order packs to 0xCBA9876543210. The mask
    // would fold an out-of-range value onto another slot (16 becomes 0), so the order has to be
    // checked beforehand.
    std::uint64_t word = 0;
    for (size_t i = 0; i < order.size(); ++i)
        word |= (static_cast<std::uint64_t> (order[i]) & 0xfu) << (4u * i);
    return word;
}

juce::String chainOrderText (const ChainOrder& order)
{
    juce::StringArray parts;
    for (auto slot : order)
        parts.add (juce::String (slot));
    return parts.joinIntoString (",");
}

std::optional<ChainOrder> parseChainOrderText (const juce::String& text)
{
    // Counted before splitting: a text of millions of commas would become as many strings.
    int commas = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == ',' && ++commas >= chainSlotCount)
            return std::nullopt;
    if (commas != chainSlotCount - 1)
        return std::nullopt;

    const auto tokens = juce::StringArray::fromTokens (text, ",", "");
    if (tokens.size() != chainSlotCount)
        return std::nullopt;

    ChainOrder order {};
    for (int i = 0; i < chainSlotCount; ++i)
        order[(size_t) i] = readSlotToken (tokens[i]);
    return order;
}
} // namespace ostrel

bool SessionState::setChainOrder (const ostrel::ChainOrder& order)
{
    // Checked before either store, so a refused order leaves both the word and the text as they
    // were.
    if (! ostrel::isChainPermutation (order))
        return false;

    requestedOrder.exchange (ostrel::packChainOrder (order));
    setStateProperty ("fxOrder", ostrel::chainOrderText (order));
    return true;
}

void SessionState::restoreChainOrder()
{
    const auto order = ostrel::parseChainOrderText (stateProperty ("fxOrder").toString());
    // The identity order always passes the check, so the word and the text agree again even after
    // missing or malformed text.
    if (! order.has_value() || ! setChainOrder (*order))
        setChainOrder (ostrel::identityChainOrderSlots());
}
