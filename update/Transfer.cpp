/*
 * Opens one GET over https, following redirects by hand, and keeps the stream only when the last
 * answer has status 200 or 0. The constructor does all the connecting on the calling thread, with
 * one connect() for each hop. Each hop publishes its raw stream pointer and a deadline in the
 * shared Core, so that other threads can cancel it.
 */
#include "update/Transfer.h"

#include "update/Canceller.h"
#include "update/Redirects.h"
#include "update/SharedPool.h"

namespace tarnwick
{
namespace
{
constexpr int maxRedirects = 3;
constexpr int connectGraceMs = 2000;

// Must run before the stream object is destroyed: Updater::cancel() uses the raw pointer under
// this same lock, so once it is null no one can reach a freed stream.
void releaseStream (Updater::Core& core)
{
    core.deadline = 0;
    const juce::ScopedLock sl (core.lock);
    core.stream = nullptr;
}

bool isRedirect (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

juce::uint32 deadlineAfter (int budgetMs)
{
    // The millisecond counter is 32 bits wide and wraps, so the sum can land on 0: 4294967290 + 6
    // gives 0, which is returned as 1.
    const auto d = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (1, budgetMs));
    return d == 0 ? 1u : d;
}

juce::String userAgentHeader (const PluginInfo& info) { return "User-Agent: Tarnwick-" + info.id + "/" + info.version; }

Transfer::Transfer (std::shared_ptr<Updater::Core> c, const juce::URL& url, int connectTimeoutMs,
                    const juce::String& extraHeaders)
    : core (std::move (c))
{
    core->timedOut = false;
    const auto first = url.toString (true);
    // Comparing the address with itself puts the first address through the same rule as a redirect
    // target, before any connection is made.
    if (! mayFollowRedirect (first, first))
    {
        result = Outcome::elsewhere;
        return;
    }

    auto address = first;
    for (int hop = 0;; ++hop)
    {
        auto s = connect (address, connectTimeoutMs, extraHeaders);
        if (s == nullptr)
            return;

        // Hops 0, 1 and 2 may redirect; a fourth redirect answer in a row falls through to
        // badStatus.
        if (isRedirect (status) && hop < maxRedirects)
        {
            const auto target = redirectTarget (address, s->getResponseHeaders()["Location"]);
            releaseStream (*core);
            s.reset();
            if (! mayFollowRedirect (first, target))
            {
                result = Outcome::elsewhere;
                return;
            }
            address = target;
            continue;
        }

        if (status == 0 || status == 200)
        {
            open = std::move (s);
            result = Outcome::open;
            return;
        }
        releaseStream (*core);
        result = Outcome::badStatus;
        return;
    }
}

std::unique_ptr<juce::WebInputStream> Transfer::connect (const juce::String& address, int connectTimeoutMs,
                                                         const juce::String& extraHeaders)
{
    status = 0;
    if (updateThreadsClosing())
        return {};

    auto s = std::make_unique<juce::WebInputStream> (juce::URL (address), false);
    s->withNumRedirectsToFollow (0).withExtraHeaders (extraHeaders);
    {
        // The updater's destructor clears alive before it takes this lock. So either this check
        // sees that, or the destructor finds the registered stream; testing alive outside the lock
        // would leave a gap between the two.
        const juce::ScopedLock sl (core->lock);
        if (! core->alive)
            return {};
        core->stream = s.get();
    }
    core->deadline = deadlineAfter (connectTimeoutMs + connectGraceMs);
    if (auto* pool = SharedPool::getInstance())
        if (auto* watchdog = pool->watchdog())
            watchdog->watch (core);

    // A body that ended badly right after its headers is still an answer: its reader finds it cut off.
    const bool connected = s->connect (nullptr);
    status = s->getStatusCode();
    if (connected && (status > 0 || ! s->isError()))
        return s;

    releaseStream (*core);
    status = 0;
    return {};
}

Transfer::~Transfer() { release(); }

void Transfer::release()
{
    // Makes a second call harmless: without it, the destructor could clear a stream that a later
    // transfer of the same core has registered.
    if (open == nullptr)
        return;
    releaseStream (*core);
    open.reset();
}
} // namespace tarnwick
