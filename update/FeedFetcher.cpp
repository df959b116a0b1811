#include "update/FeedFetcher.h"

#include "update/Transfer.h"

namespace tarnwick
{
namespace
{
constexpr int connectTimeoutMs = 6000;
constexpr int maxFeedCharacters = 1'048'576;
// A character takes at most 4 bytes of UTF-8, so this many bytes always hold the characters kept.
constexpr ssize_t maxFeedBytes = 4 * maxFeedCharacters;
} // namespace

std::function<juce::String (const juce::URL&)> makeFeedFetcher (std::weak_ptr<Updater::Core> weakCore, PluginInfo info)
{
    return [weakCore, info] (const juce::URL& address) -> juce::String {
        const auto core = weakCore.lock();
        if (core == nullptr)
            return {};

        Transfer transfer (core, address, connectTimeoutMs, "Cache-Control: no-cache\r\n" + userAgentHeader (info));
        if (transfer.stream() == nullptr)
            return {};

        core->deadline = deadlineAfter (core->feedBudgetMs);
        juce::MemoryBlock body;
        transfer.stream()->readIntoMemoryBlock (body, maxFeedBytes);
        transfer.release();

        if (core->timedOut)
            return {};
        return juce::String::createStringFromData (body.getData(), static_cast<int> (body.getSize()))
            .substring (0, maxFeedCharacters);
    };
}
} // namespace tarnwick
