#pragma once

#include "update/DebianPackage.h"
#include "update/FeedReply.h"
#include "update/PluginInfo.h"
#include "update/UpdateInfo.h"

#include <atomic>
#include <functional>
#include <memory>

namespace tarnwick
{
// The update checker and installer of one plug-in window. Its work runs on the process-wide update
// threads; results reach `listener` on the message thread. Everything a running job needs lives in the
// shared `Core`, which the updater marks dead when it is destroyed, so late results are dropped.
class Updater
{
public:
    struct Core
    {
        explicit Core (PluginInfo product) : info (std::move (product)) {}

        PluginInfo info;
        std::atomic<bool> alive { true };
        std::atomic<bool> cancelRequested { false }; // Stop was pressed, or the updater is gone
        juce::CriticalSection lock;                   // guards the members below it
        UpdateInfo last;                              // the last answer shown; install uses it
        bool checking = false;                        // an online check is queued or running
        bool installing = false;                      // an install is queued or running
        bool manualPending = false;                   // a requested check still owes its answer
        juce::WebInputStream* stream = nullptr;       // the transfer in flight
        std::atomic<juce::uint32> deadline { 0 };     // millisecond counter at which the watchdog cancels it
        std::atomic<bool> timedOut { false };         // the watchdog cancelled it for passing its deadline
        int feedBudgetMs = 15000;                     // read budget of a feed fetch
        int stallMs = 30000;                          // longest wait for one package read
    };

    explicit Updater (PluginInfo product);
    ~Updater();

    void checkIfDue(); // the cached answer at once; an online check when it is older than checkIntervalMs
    void check();      // an online check that always answers
    void skip();       // remembers the last answer's latest version as skipped
    void cancel();     // stops a running download
    void install();    // downloads, verifies and opens the last answer's package
    void openPage();   // the product page in the default browser

    // SHA-256 of the whole file as 64 lower-case hex digits, "" when it cannot be read.
    static juce::String sha256Of (const juce::File& file);

    std::function<void (const juce::var&)> listener;
    std::function<bool (const juce::File&, juce::String& reason)> verifyInstaller;
    std::function<std::optional<PackageFields> (const juce::File&, juce::String& reason)> readPackage;
    std::function<bool (const juce::File&)> openInstaller;
    std::function<FeedReply (const juce::URL&)> fetchText;
    std::function<void (const juce::URL&)> openInBrowser;
    juce::File downloadFolder;
    juce::int64 checkIntervalMs = 72'000'000;
    PluginInfo info;
    std::shared_ptr<Core> core;

    JUCE_DECLARE_NON_COPYABLE (Updater)
    JUCE_DECLARE_NON_MOVEABLE (Updater)
};
} // namespace tarnwick
