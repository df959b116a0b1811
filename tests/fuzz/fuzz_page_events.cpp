// The page's events into the editor's handlers: the first byte picks the event, the rest is its
// JSON payload as the page would send it. The window around the channel does nothing.
#include "tests/fuzz/FuzzSupport.h"
#include "ui/PageChannel.h"
#include "update/StrictText.h"

namespace
{
ostrel::PageChannel::Host quietHost()
{
    return { [] (const juce::Identifier&, const juce::var&) {}, [] { return juce::Point<int> (1000, 700); },
             [] (int, int) {}, [] (const juce::File&) {},
             [] (const juce::File&, std::function<void (const juce::File&)> chosen) { chosen ({}); } };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    ostrel::fuzz::environment();
    static auto& processor = *new OstrelProcessor (Deliverable::midi); // never torn down: see FuzzSupport.h
    static auto& channel = *new ostrel::PageChannel (processor, quietHost());

    const auto& ids = ostrel::PageChannel::pageEventIds();
    const auto& id = ids.getReference (data[0] % ids.size());
    const auto text = tarnwick::textFromUtf8 (data + 1, size - 1);
    if (! text.has_value())
        return 0;

    channel.dispatch (id, tarnwick::parseJsonWithin (*text, 64));
    channel.tick();
    return 0;
}
