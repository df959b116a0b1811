// The updater's checks, cached answers, skip and the install decisions, with the feed fetch replaced.
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/UpdateTestSupport.h"
#include "update/MakerSite.h"
#include "update/OsRelease.h"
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
using ostrel::test::waitForStateQueue;

// The installed version is 1.0.0, so 2.0.0 and the cached 1.5.0 count as newer and a feed with
// 1.0.0 doesn't.
const PluginInfo product { "ostrel", "Ostrel", "1.0.0" };
constexpr juce::int64 hourMs = 3'600'000;

// Builds one product's entry. The defaults describe a version that can be installed here: an
// address on the maker's site and no minimum system version.
juce::String entryJson (const juce::String& version, const juce::String& url = siteRoot() + "/dl/Ostrel.deb",
                        const juce::String& minOs = "")
{
    // The system id is that of the computer running the test, so a minimum passed as minOs applies
    // to it whatever system that is.
    return R"({"version": ")" + version + R"(", "notes": "Better voices.", "minMacOS": ")" + minOs
           + R"(", "minOSId": ")" + currentOSId() + R"(", "pkg": {"url": ")" + url + R"(", "sha256": ")" + juce::String::repeatedString ("0", 64)
           + R"(", "bytes": 10}})";
}

// Puts a second product with a higher version beside the entry, so a lookup that took the wrong
// one would show 9.9.
juce::String feedJson (const juce::String& version, const juce::String& url = siteRoot() + "/dl/Ostrel.deb",
                       const juce::String& minOs = "")
{
    return R"({"another": {"version": "9.9"}, "ostrel": )" + entryJson (version, url, minOs) + "}";
}

// Replaces the network and the browser with members of the fixture: feed is what a fetch returns,
// fetches counts the calls, and holdFetch with release freezes one midway. Tests set these first,
// then drive an updater from makeUpdater() and read the events in log and the state file.
class UpdaterChecks : public ::testing::Test
{
protected:
    void SetUp() override { UpdateState::stateFileForTests = folder.path.getChildFile ("state.json"); }
    void TearDown() override
    {
        // Frees a fetch that is still held, for instance after a failed assertion, so it doesn't
        // sit out its five seconds.
        release.signal();
        UpdateState::stateFileForTests = juce::File();
    }

    std::unique_ptr<Updater> makeUpdater()
    {
        auto u = std::make_unique<Updater> (product);
        // The fetch runs off the test's thread. The address is stored before the counter rises, so
        // a test that has seen the new count can read it.
        u->fetchText = [this] (const juce::URL& address) {
            fetchedFrom = address.toString (true);
            ++fetches;
            if (holdFetch)
                release.wait (5000);
            return feed;
        };
        u->openInBrowser = [this] (const juce::URL& page) { opened.add (page.toString (true)); };
        // Updaters made in the same test share this log, so a test with several clears it or
        // counts on from the earlier events.
        log.attach (*u);
        return u;
    }

    // Writes the entry a past check would have left. A negative age puts checkedAt in the future:
    // -2 hours gives now plus two hours.
    void cacheAnswer (const juce::String& version, juce::int64 ageMs, const juce::String& skip = "")
    {
        // The juce::var made below takes a counted reference to the object and frees it, so there
        // is no delete here.
        auto* e = new juce::DynamicObject();
        // The answer is stored as JSON text inside the entry, not as a nested object.
        e->setProperty ("answer", R"({"ostrel": )" + entryJson (version) + "}");
        e->setProperty ("checkedAt", juce::Time::currentTimeMillis() - ageMs);
        e->setProperty ("skip", skip);
        UpdateState::save ("ostrel", juce::var (e));
    }

    static bool waitForSavedAnswer()
    {
        // The answer is saved after the event is sent, so the file is polled rather than read
        // once.
        return pumpUntil ([] { return UpdateState::load ("ostrel")["answer"].toString().isNotEmpty(); });
    }

    // Declared first, so it is built before the other members and destroyed after them.
    ostrel::test::JuceTestEnvironment juce;
    TempFolder folder;
    EventLog log;
    juce::String feed = feedJson ("2.0.0");
    std::atomic<int> fetches { 0 };
    juce::String fetchedFrom;
    bool holdFetch = false;
    // Manual reset: once signalled it stays so, and later waits return at once.
    juce::WaitableEvent release { true };
    juce::StringArray opened;
};

TEST_F (UpdaterChecks, CheckAnswersAndSavesTheAnswer)
{
    auto updater = makeUpdater();
    updater->check();
    ASSERT_TRUE (log.waitForCount (1));

    const auto info = log.events[0];
    EXPECT_EQ (info["type"].toString(), "info");
    // "auto" tells a check the user asked for from one that checkIfDue() started.
    EXPECT_FALSE (static_cast<bool> (info["auto"]));
    EXPECT_TRUE (static_cast<bool> (info["newer"]));
    EXPECT_TRUE (static_cast<bool> (info["canInstall"]));
    EXPECT_EQ (info["latest"].toString(), "2.0.0");
    EXPECT_EQ (info["current"].toString(), "1.0.0");
    // The window is told that it can install, but not the address or checksum the install will
    // use.
    EXPECT_FALSE (info.hasProperty ("url"));
    EXPECT_FALSE (info.hasProperty ("sha256"));
    EXPECT_EQ (fetchedFrom, siteRoot() + "/updates.json");

    ASSERT_TRUE (waitForSavedAnswer());
    const auto entry = UpdateState::load ("ostrel");
    // Parsing and printing the expected text gives it the same one-line layout as the saved one.
    // The feed's other product must not be in it.
    EXPECT_EQ (entry["answer"].toString(), juce::JSON::toString (juce::JSON::parse ("{\"ostrel\": " + entryJson ("2.0.0") + "}"), true));
    EXPECT_NEAR (static_cast<double> (entry["checkedAt"]), static_cast<double> (juce::Time::currentTimeMillis()), 60000.0);
    EXPECT_EQ (entry["skip"].toString(), "");
    EXPECT_EQ (fetches, 1);
}

// The rows at 19 and 21 hours stand on either side of the age at which a cached answer is due for
// renewal. At 21 hours the window first hears the cached 1.5.0, then 2.0.0 from one fetch; at 19
// hours it hears 1.5.0 and stays offline.
TEST_F (UpdaterChecks, CachedAnswerDecidesWhetherToGoOnline)
{
    const struct
    {
        std::optional<juce::int64> ageMs; // none: no state file
        int fetchesExpected;
        // Its length is also the exact number of events expected.
        std::vector<bool> fromCache; // one per "info" event (each with "auto" true): whether it is the cached answer
    } cases[] {
        { 19 * hourMs, 0, { true } },
        { 21 * hourMs, 1, { true, false } },
        { std::nullopt, 1, { false } },
        { -2 * hourMs, 1, { true, false } }, // fetched "in the future": a wrong clock must not stop checks
    };
    for (const auto& c : cases)
    {
        // The answer the previous case's check saves is written after its event: let it land first.
        ASSERT_TRUE (waitForStateQueue());
        UpdateState::file().deleteFile();
        if (c.ageMs.has_value())
            cacheAnswer ("1.5.0", *c.ageMs);
        // Both are shared by the whole test, so they start afresh for each case.
        fetches = 0;
        log.events.clear();

        auto updater = makeUpdater();
        updater->checkIfDue();
        ASSERT_TRUE (log.waitForCount (c.fromCache.size())) << c.ageMs.value_or (-1);
        // Leaves time for a surplus event or fetch to show up before the exact counts are
        // compared.
        pumpFor (200);

        ASSERT_EQ (log.events.size(), c.fromCache.size()) << c.ageMs.value_or (-1);
        for (size_t i = 0; i < log.events.size(); ++i)
        {
            EXPECT_TRUE (static_cast<bool> (log.events[i]["auto"]));
            EXPECT_EQ (log.events[i]["latest"].toString(), c.fromCache[i] ? "1.5.0" : "2.0.0") << c.ageMs.value_or (-1);
        }
        EXPECT_EQ (fetches, c.fetchesExpected) << c.ageMs.value_or (-1);
    }
}

TEST_F (UpdaterChecks, FailedCheckSpeaksOnlyWhenAskedFor)
{
    // Empty text is how the fetch reports that no answer came.
    feed = "";
    auto updater = makeUpdater();
    updater->checkIfDue();
    ASSERT_TRUE (pumpUntil ([this] { return fetches == 1; }));
    // The counter rises before the fetch returns, so a wrongly sent event would come a little
    // later.
    pumpFor (200);
    EXPECT_TRUE (log.events.empty());

    updater->check();
    ASSERT_TRUE (log.waitForCount (1));
    EXPECT_EQ (log.events[0]["type"].toString(), "error");
    EXPECT_EQ (log.events[0]["stage"].toString(), "check");
    EXPECT_EQ (log.events[0]["message"].toString(), "The Tarnwick site didn't answer. Ostrel keeps working as it is.");
    // A failure isn't recorded as a check: with no state file, the next quiet check is due at
    // once.
    EXPECT_FALSE (UpdateState::file().exists());
}

TEST_F (UpdaterChecks, SkipIsRememberedAcrossUpdaters)
{
    {
        auto first = makeUpdater();
        first->check();
        ASSERT_TRUE (log.waitForCount (1));
        ASSERT_TRUE (waitForSavedAnswer());
        // The skip applies to the version in the last answer, here 2.0.0, and reaches the file
        // later, hence the polling on the next line.
        first->skip();
        ASSERT_TRUE (pumpUntil ([] { return UpdateState::load ("ostrel")["skip"].toString() == "2.0.0"; }));
    }

    // Another window: the cached answer is fresh, so it stays offline and reports the skip.
    log.events.clear();
    fetches = 0;
    auto second = makeUpdater();
    second->checkIfDue();
    ASSERT_TRUE (log.waitForCount (1));
    EXPECT_TRUE (static_cast<bool> (log.events[0]["skipped"]));
    EXPECT_TRUE (static_cast<bool> (log.events[0]["auto"]));
    EXPECT_EQ (fetches, 0);

    // Asking by hand shows the version as not skipped, yet the stored skip has to survive the save
    // that follows this check.
    second->check();
    ASSERT_TRUE (log.waitForCount (2));
    EXPECT_FALSE (static_cast<bool> (log.events[1]["skipped"]));
    EXPECT_FALSE (static_cast<bool> (log.events[1]["auto"]));
    ASSERT_TRUE (pumpUntil ([] { return UpdateState::load ("ostrel")["skip"].toString() == "2.0.0"; }));
}

TEST_F (UpdaterChecks, SkipBeforeAnyAnswerDoesNothing)
{
    auto updater = makeUpdater();
    // Without an answer there is no version to skip, so nothing may be written.
    updater->skip();
    pumpFor (200);
    EXPECT_FALSE (UpdateState::file().exists());
}

TEST_F (UpdaterChecks, RequestedCheckDuringAQuietOneGetsItsOwnAnswer)
{
    holdFetch = true;
    auto updater = makeUpdater();
    updater->checkIfDue(); // no cache: a quiet check starts
    ASSERT_TRUE (pumpUntil ([this] { return fetches == 1; }));
    // Arrives while the quiet fetch is held. It has to share that fetch, and the single event that
    // results must be marked as asked for.
    updater->check();
    release.signal();

    ASSERT_TRUE (log.waitForCount (1));
    pumpFor (200);
    ASSERT_EQ (log.events.size(), 1u);
    EXPECT_FALSE (static_cast<bool> (log.events[0]["auto"]));
    EXPECT_EQ (fetches, 1);
}

TEST_F (UpdaterChecks, NoCheckWhileInstalling)
{
    auto updater = makeUpdater();
    {
        // The lock guards installing. The block ends before check(), so the lock isn't held while
        // the updater works.
        const juce::ScopedLock sl (updater->core->lock);
        updater->core->installing = true;
    }
    updater->check();
    pumpFor (200);
    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (fetches, 0);
}

// The rows stand for no answer yet, the same version as installed, a system that is too old, and a
// download address that isn't https. The last is the one that sends the user to the browser.
TEST_F (UpdaterChecks, InstallRefusals)
{
    const auto os = currentOSName();
    const struct
    {
        juce::String feedText; // "" : no answer yet
        juce::String stage, message;
        bool pageOpened;
    } cases[] {
        { "", "download", "There is no newer version to install.", false },
        { feedJson ("1.0.0"), "download", "There is no newer version to install.", false },
        { feedJson ("2.0.0", siteRoot() + "/x.deb", "999"), "os",
          "Ostrel 2.0.0 needs " + os + " 999 or newer. This computer has " + os + " " + currentOSVersion()
              + ", so Ostrel 1.0.0 stays as it is.",
          false },
        { feedJson ("2.0.0", "http://" + makerHost() + "/x.deb"), "download",
          "Ostrel 2.0.0 can't be installed from here yet, so its page is open in your browser.", true },
    };
    for (const auto& c : cases)
    {
        if (c.stage == "os" && (currentOSId().isEmpty() || currentOSVersion().isEmpty()))
            continue; // this system names no version, so nothing is too old for it
        log.events.clear();
        opened.clear();
        feed = c.feedText;

        auto updater = makeUpdater();
        if (c.feedText.isNotEmpty())
        {
            updater->check();
            ASSERT_TRUE (log.waitForCount (1));
        }
        updater->install();
        ASSERT_TRUE (log.waitForCount (log.events.size() + 1));

        const auto& e = log.events.back();
        EXPECT_EQ (e["stage"].toString(), c.stage);
        EXPECT_EQ (e["message"].toString(), c.message);
        EXPECT_EQ (opened, c.pageOpened ? juce::StringArray (pageUrl ("ostrel")) : juce::StringArray());
        // Declared after the updater, so the lock is released before the updater that owns it is
        // destroyed.
        const juce::ScopedLock sl (updater->core->lock);
        // A refused install has to leave the flag clear, or later checks would do nothing, as
        // NoCheckWhileInstalling shows.
        EXPECT_FALSE (updater->core->installing);
    }
}

TEST_F (UpdaterChecks, ClosedWindowGetsNothing)
{
    holdFetch = true;
    auto updater = makeUpdater();
    // A weak pointer, so the test doesn't itself keep the core alive.
    const std::weak_ptr<Updater::Core> core = updater->core;
    updater->check();
    ASSERT_TRUE (pumpUntil ([this] { return fetches == 1; }));

    // The window closes with its fetch still held, so the fetch finishes with nobody to tell.
    updater.reset();
    release.signal();
    // The core expires when the background work lets go of it, which marks the point after which
    // no event or save should follow.
    ASSERT_TRUE (pumpUntil ([&core] { return core.expired(); }));
    pumpFor (100);
    EXPECT_TRUE (log.events.empty());
    EXPECT_FALSE (UpdateState::file().exists());
}

TEST_F (UpdaterChecks, OpenPageOpensTheProductPage)
{
    auto updater = makeUpdater();
    updater->openPage();
    EXPECT_EQ (opened, juce::StringArray (pageUrl ("ostrel")));
}
} // namespace
