#pragma once

#include "update/Updater.h"

namespace tarnwick
{
// One GET transfer of a core, known to the watchdog while it is open. The stream is the core's transfer
// in flight until release(), which the destructor also calls.
class Transfer
{
public:
    // Connects (at most 3 redirects); the stream is kept only when it connected with status 0 or 200.
    // Until then the core's deadline is the connection time-out + 2 s.
    Transfer (std::shared_ptr<Updater::Core> core, const juce::URL& url, int connectTimeoutMs,
              const juce::String& extraHeaders);
    ~Transfer();

    juce::WebInputStream* stream() const { return open.get(); }
    int statusCode() const { return status; } // 0 when there was no response

    // Clears the core's deadline and transfer in flight, then closes the stream.
    void release();

private:
    std::shared_ptr<Updater::Core> core;
    std::unique_ptr<juce::WebInputStream> open;
    int status = 0;

    JUCE_DECLARE_NON_COPYABLE (Transfer)
};

// A watchdog deadline budgetMs from now (a budget below 2 counts as 1 ms; never 0, which means none).
juce::uint32 deadlineAfter (int budgetMs);

// "User-Agent: Tarnwick-" + product id + "/" + installed version.
juce::String userAgentHeader (const PluginInfo& info);
} // namespace tarnwick
