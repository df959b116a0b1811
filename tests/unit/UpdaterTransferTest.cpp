// The default feed fetch over HTTPS and the watchdog that cancels stalled transfers.
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/LocalHttpsServer.h"
#include "update/UpdateState.h"
#include "update/Updater.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnwick;
using ostrel::test::EventLog;
using ostrel::test::pumpFor;
using ostrel::test::pumpUntil;
using ostrel::test::TempFolder;

// Runs the updater's own feed fetch against a local HTTPS server and checks the events it reports,
// the headers it sends and how its transfers end. The fixture saves the default fetch before a
// test replaces it; a test then wraps that saved function with a local address and calls check.
// Answers are awaited in the event log, and the updater's core is inspected for the timeout flag
// and the open stream.
class UpdaterTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning()) << "the local HTTPS server did not start (python3, openssl)";
        UpdateState::stateFileForTests = folder.path.getChildFile ("state.json");
        server.root().getChildFile ("feed.json").replaceWithText (R"({"ostrel": {"version": "2.0.0"}})");

        updater = std::make_unique<Updater> (PluginInfo { "ostrel", "Ostrel", "1.0.0" });
        // Saved once, because fetchFrom may run several times on one updater: a wrapper built from
        // the current fetchText would call the previous wrapper, which ignores its URL and still
        // goes to the first address.
        defaultFetch = updater->fetchText;
        log.attach (*updater);
    }
    void TearDown() override { UpdateState::stateFileForTests = juce::File(); }

    // Sends the updater's own feed fetch to the local server instead of the maker's site.
    void fetchFrom (const juce::String& address)
    {
        updater->fetchText = [fetch = defaultFetch, address] (const juce::URL&) { return fetch (juce::URL (address)); };
    }

    bool transferInFlight() const
    {
        const juce::ScopedLock sl (updater->core->lock);
        return updater->core->stream != nullptr;
    }

    // Members are destroyed in reverse order, so the updater goes before the log attached to it,
    // the folder and the server.
    ostrel::test::JuceTestEnvironment juce;
    ostrel::test::LocalHttpsServer server;
    TempFolder folder;
    EventLog log;
    std::unique_ptr<Updater> updater;
    std::function<FeedReply (const juce::URL&)> defaultFetch;
};

TEST_F (UpdaterTransfer, FeedIsFetchedWithTheUpdaterHeaders)
{
    fetchFrom (server.url ("file", "feed.json"));
    updater->check();
    ASSERT_TRUE (log.waitForCount (1, 10000));
    EXPECT_EQ (log.events[0]["type"].toString(), "info");
    EXPECT_EQ (log.events[0]["latest"].toString(), "2.0.0");

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0]["path"].toString(), "/file/feed.json");
    EXPECT_EQ (requests[0]["headers"]["User-Agent"].toString(), "Tarnwick-ostrel/1.0.0");
    EXPECT_EQ (requests[0]["headers"]["Cache-Control"].toString(), "no-cache");
}

TEST_F (UpdaterTransfer, FailedFetchesGiveNoAnswer)
{
    updater->core->feedBudgetMs = 300;
    for (const auto& address : { server.url ("status", "404"), server.url ("status", "500"),
                                 juce::String ("https://127.0.0.1:1/updates.json"), server.url ("stall", "feed.json") })
    {
        // Without this the wait for one event would succeed at once on the previous address's
        // event.
        log.events.clear();
        fetchFrom (address);
        updater->check();
        ASSERT_TRUE (log.waitForCount (1, 10000)) << address;
        EXPECT_EQ (log.events[0]["stage"].toString(), "check") << address;
    }
    EXPECT_TRUE (updater->core->timedOut); // the stalled one was cancelled by the watchdog
    EXPECT_FALSE (transferInFlight());
}

TEST_F (UpdaterTransfer, ClosingTheWindowCancelsAHangingFetch)
{
    fetchFrom (server.url ("stall", "feed.json"));
    updater->check();
    // Both conditions are needed so that the reset below hits a transfer in progress.
    ASSERT_TRUE (pumpUntil ([this] { return server.requests().size() == 1 && transferInFlight(); }, 10000));

    // A weak pointer, so the test does not itself keep the core alive.
    const std::weak_ptr<Updater::Core> core = updater->core;
    updater.reset();

    // Well before the 15 s read budget: the watchdog cancels an orphaned transfer at once.
    EXPECT_TRUE (pumpUntil ([&core] { return core.expired(); }, 5000));
    pumpFor (100);
    EXPECT_TRUE (log.events.empty());
}
} // namespace
