#include "update/FeedFetcher.h"

#include "update/StrictText.h"
#include "update/Transfer.h"

namespace tarnwick
{
namespace
{
constexpr int connectTimeoutMs = 6000;
constexpr int maxFeedCharacters = 1'048'576;
// A character takes at most 4 bytes of UTF-8, so this many bytes always hold the characters kept; a
// longer body could only be cut inside a character.
constexpr size_t maxFeedBytes = 4 * maxFeedCharacters;
} // namespace

std::function<FeedReply (const juce::URL&)> makeFeedFetcher (std::weak_ptr<Updater::Core> weakCore, PluginInfo info)
{
    return [weakCore, info] (const juce::URL& address) -> FeedReply {
        const auto core = weakCore.lock();
        if (core == nullptr)
            return {};

        Transfer transfer (core, address, connectTimeoutMs, "Cache-Control: no-cache\r\n" + userAgentHeader (info));
        if (transfer.outcome() == Transfer::Outcome::elsewhere)
            return FeedReply::elsewhereReply();
        if (transfer.stream() == nullptr)
            return {};

        core->deadline = deadlineAfter (core->feedBudgetMs);
        juce::MemoryBlock body;
        transfer.stream()->readIntoMemoryBlock (body, static_cast<ssize_t> (maxFeedBytes + 1));
        const bool failed = transfer.stream()->isError();
        transfer.release();

        if (core->timedOut || failed || body.isEmpty())
            return {};
        if (body.getSize() > maxFeedBytes)
            return FeedReply::unreadableBody();
        if (const auto text = textFromUtf8 (body))
            return FeedReply (text->substring (0, maxFeedCharacters));
        return FeedReply::unreadableBody();
    };
}
} // namespace tarnwick
