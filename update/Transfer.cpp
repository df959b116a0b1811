#include "update/Transfer.h"

#include "update/Canceller.h"

namespace tarnwick
{
namespace
{
constexpr int maxRedirects = 3;
constexpr int connectGraceMs = 2000;

void releaseStream (Updater::Core& core)
{
    core.deadline = 0;
    const juce::ScopedLock sl (core.lock);
    core.stream = nullptr;
}
} // namespace

juce::uint32 deadlineAfter (int budgetMs)
{
    const auto d = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (1, budgetMs));
    return d == 0 ? 1u : d;
}

juce::String userAgentHeader (const PluginInfo& info) { return "User-Agent: Tarnwick-" + info.id + "/" + info.version; }

Transfer::Transfer (std::shared_ptr<Updater::Core> c, const juce::URL& url, int connectTimeoutMs,
                    const juce::String& extraHeaders)
    : core (std::move (c))
{
    core->timedOut = false;
    auto s = std::make_unique<juce::WebInputStream> (url, false);
    s->withConnectionTimeout (connectTimeoutMs).withNumRedirectsToFollow (maxRedirects).withExtraHeaders (extraHeaders);

    {
        const juce::ScopedLock sl (core->lock);
        if (! core->alive)
            return;
        core->stream = s.get();
    }
    core->deadline = deadlineAfter (connectTimeoutMs + connectGraceMs);
    if (auto* watchdog = Canceller::getInstance())
        watchdog->watch (core);

    const bool connected = s->connect (nullptr);
    status = s->getStatusCode();
    if (connected && ! s->isError() && (status == 0 || status == 200))
    {
        open = std::move (s);
        return;
    }
    releaseStream (*core);
}

Transfer::~Transfer() { release(); }

void Transfer::release()
{
    if (open == nullptr)
        return;
    releaseStream (*core);
    open.reset();
}
} // namespace tarnwick
