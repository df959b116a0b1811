#pragma once

#include "update/Updater.h"

namespace tarnwick
{
// One GET transfer of a core, known to the watchdog while it is open. The stream is the core's transfer
// in flight until release(), which the destructor also calls.
//
// Only https is spoken, and redirects are followed by hand (at most 3), each one only to the host and
// port of the first address: the transfer never goes where its caller did not send it. curl's own time
// limits are off (its low-speed limit would end a stalled transfer as if it had simply ended); the
// watchdog keeps every limit: connecting gets the connection time-out + 2 s, reads the caller's budget.
class Transfer
{
public:
    enum class Outcome
    {
        open,      // connected with status 200 (or 0)
        noAnswer,  // no connection or no answer in time, or the update threads are closing
        badStatus, // the server answered with another status (statusCode())
        elsewhere  // the address, or a redirect, leaves https on the first address's host and port
    };

    Transfer (std::shared_ptr<Updater::Core> core, const juce::URL& url, int connectTimeoutMs,
              const juce::String& extraHeaders);
    ~Transfer();

    Outcome outcome() const noexcept { return result; }
    juce::WebInputStream* stream() const { return open.get(); }
    int statusCode() const { return status; } // 0 or less when there was no answer

    // Clears the core's deadline and transfer in flight, then closes the stream.
    void release();

private:
    // One request, registered as the core's transfer while it connects; null when it did not connect.
    std::unique_ptr<juce::WebInputStream> connect (const juce::String& address, int connectTimeoutMs,
                                                   const juce::String& extraHeaders);

    std::shared_ptr<Updater::Core> core;
    std::unique_ptr<juce::WebInputStream> open;
    Outcome result = Outcome::noAnswer;
    int status = 0;

    JUCE_DECLARE_NON_COPYABLE (Transfer)
};

// A watchdog deadline budgetMs from now (a budget below 2 counts as 1 ms; never 0, which means none).
juce::uint32 deadlineAfter (int budgetMs);

// "User-Agent: Tarnwick-" + product id + "/" + installed version.
juce::String userAgentHeader (const PluginInfo& info);
} // namespace tarnwick
