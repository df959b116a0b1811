// The bridge between the page and the updater: "tkw" messages in, "tkwUpdate" events out.
#include "PageData.h"
#include "tests/support/DebianPackages.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/PageRecorder.h"
#include "update/MakerSite.h"
#include "update/UpdateState.h"
#include "update/WebUpdateBridge.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace tarnwick;
using ostrel::test::keysOf;
using ostrel::test::pumpFor;
using ostrel::test::pumpUntil;
using ostrel::test::TempFolder;
using ostrel::test::waitForStateQueue;

// Version 1.0.0 lies below the 2.0.0 that the default feed offers, so an ordinary check finds
// something newer. The id "ostrel" is the key looked up both in the feed and in the saved state.
const PluginInfo product { "ostrel", "Ostrel", "1.0.0" };

// Each raw string ends at its )" so the version, site root and hash land between quotes that the
// neighbouring pieces supply. The notes carry markup on purpose, to show whether it reaches the
// page unchanged.
juce::String feedJson (const juce::String& version)
{
    return R"({"ostrel": {"version": ")" + version + R"(", "notes": "Better <b>voices</b>.", "pkg": {"url": ")" + siteRoot()
           + R"(/dl/Ostrel.deb", "sha256": ")" + juce::String::repeatedString ("a", 64) + R"(", "bytes": 10}}})";
}

juce::var message (const juce::String& type)
{
    // The object is reference-counted and the returned var holds it, so nothing here deletes it.
    auto* o = new juce::DynamicObject();
    o->setProperty ("type", type);
    return juce::var (o);
}

class WebUpdateBridgeTest : public ::testing::Test
{
protected:
    // The path is static and outlives the fixture, so TearDown has to put it back before another
    // test runs.
    void SetUp() override { UpdateState::stateFileForTests = state.path.getChildFile ("state.json"); }
    void TearDown() override
    {
        // Wakes a fetch still parked in the hook, which could otherwise sit there for up to 10
        // seconds.
        release.signal();
        // Closed here and not left to the destructors: in the derived fixture, members such as
        // openedLock are destroyed before this base member, and the bridge's hooks use them.
        bridge.reset();
        UpdateState::stateFileForTests = juce::File();
    }

    // A bridge whose emit function stands in for the editor's: it reaches the page only while the view shows.
    WebUpdateBridge& open()
    {
        // The new bridge is built before the assignment destroys the old one. Recorded events, the
        // fetch count and the opened pages belong to the fixture, so they carry over unless a test
        // clears them.
        bridge = std::make_unique<WebUpdateBridge> (product, [this] (const juce::Identifier& id, const juce::var& payload) {
            if (viewShowing)
                page.events.push_back ({ id.toString(), payload });
        });
        auto& u = bridge->updates();
        u.fetchText = [this] (const juce::URL&) {
            // Counted before the wait, so a test can tell that a held fetch has begun.
            ++fetches;
            if (holdFetch)
                release.wait (10000);
            // Read when the fetch returns, so a test changes the answer by assigning feed before
            // it sends the next check.
            return feed;
        };
        u.openInBrowser = [this] (const juce::URL& address) { opened.add (address.toString (true)); };
        return *bridge;
    }

    void tkw (const juce::String& type) { bridge->handle (message (type)); }

    bool waitForEvents (size_t n, int timeoutMs = 5000)
    {
        // Returns as soon as n events are there, counted since the last clear. A test that needs
        // exactly n has to pump a little longer and compare the size itself.
        return pumpUntil ([this, n] { return page.events.size() >= n; }, timeoutMs);
    }

    bool isChecking() const
    {
        const juce::ScopedLock sl (bridge->updates().core->lock);
        return bridge->updates().core->checking;
    }

    // Declared first, so it is set up before the other members and torn down after them. The
    // member does not hide the juce namespace, because a lookup before :: skips variables.
    ostrel::test::JuceTestEnvironment juce;
    TempFolder state;
    ostrel::test::PageRecorder page;
    bool viewShowing = true;
    juce::String feed = feedJson ("2.0.0");
    std::atomic<int> fetches { 0 };
    bool holdFetch = false;
    // Manual reset: once signalled it stays so, and later fetches pass straight through.
    juce::WaitableEvent release { true };
    juce::StringArray opened;
    std::unique_ptr<WebUpdateBridge> bridge;
};

TEST_F (WebUpdateBridgeTest, EachMessageReachesItsUpdaterCall)
{
    const struct
    {
        juce::String type;
        int fetches;
        bool pageOpened;
        juce::String event; // the "tkwUpdate" type that follows, "" for none
        bool autoFlag;
    } cases[] {
        { "open", 0, true, "", false },
        { "check", 1, false, "info", false },
        { "auto", 1, false, "info", true }, // nothing cached: a quiet online check
        { "install", 0, false, "error", false },
        { "skip", 0, false, "", false },
        { "cancel", 0, false, "", false },
    };
    for (const auto& c : cases)
    {
        // The answer the previous case's check saves is written after its event: let it land first.
        ASSERT_TRUE (waitForStateQueue());
        // Without a saved answer "auto" has to go online, hence its one fetch. The new bridge from
        // open() likewise has no answer in memory, so "install" ends in an error even though an
        // earlier case found 2.0.0.
        UpdateState::file().deleteFile();
        page.clear();
        opened.clear();
        fetches = 0;
        open();

        tkw (c.type);
        if (c.event.isNotEmpty())
        {
            ASSERT_TRUE (waitForEvents (1)) << c.type;
        }
        // Leaves time for a surplus event or fetch to show up; for the silent cases this is the
        // whole wait.
        pumpFor (150);

        // Fatal on a mismatch, since the checks below index events[0].
        ASSERT_EQ (page.events.size(), c.event.isEmpty() ? 0u : 1u) << c.type;
        EXPECT_EQ (fetches, c.fetches) << c.type;
        EXPECT_EQ (opened, c.pageOpened ? juce::StringArray (pageUrl ("ostrel")) : juce::StringArray()) << c.type;
        if (c.event.isNotEmpty())
        {
            EXPECT_EQ (page.events[0].id, "tkwUpdate");
            EXPECT_EQ (page.events[0].payload["type"].toString(), c.event) << c.type;
            if (c.event == "info")
            {
                EXPECT_EQ (static_cast<bool> (page.events[0].payload["auto"]), c.autoFlag) << c.type;
            }
            else
            {
                EXPECT_EQ (page.events[0].payload["message"].toString(), "There is no newer version to install.");
            }
        }
        // "cancel" raises the flag even with nothing running, and the other five messages leave it
        // down.
        EXPECT_EQ (bridge->updates().core->cancelRequested.load(), c.type == "cancel") << c.type;
    }
}

TEST_F (WebUpdateBridgeTest, SkipRemembersTheVersionOfTheLastAnswer)
{
    open();
    tkw ("check");
    ASSERT_TRUE (waitForEvents (1));
    tkw ("skip");
    // The message names no version; the updater takes 2.0.0 from its last answer. The file is
    // polled because the write may land after handle() returns.
    ASSERT_TRUE (pumpUntil ([] { return UpdateState::load ("ostrel")["skip"].toString() == "2.0.0"; }));
    EXPECT_EQ (page.events.size(), 1u);

    // Another window shows the cached answer as skipped; asked for, it is offered again.
    page.clear();
    open();
    tkw ("auto");
    ASSERT_TRUE (waitForEvents (1));
    EXPECT_TRUE (static_cast<bool> (page.events[0].payload["skipped"]));
    tkw ("check");
    ASSERT_TRUE (waitForEvents (2));
    EXPECT_FALSE (static_cast<bool> (page.events[1].payload["skipped"]));
}

TEST_F (WebUpdateBridgeTest, MalformedMessagesAreIgnored)
{
    open();
    // Three kinds of bad input: values that are not objects, objects whose "type" is absent or not
    // a string, and words that miss by case, a space or meaning. The match is exact, so "CHECK"
    // and " check" do nothing.
    const juce::var payloads[] {
        {},
        juce::var ("check"),
        juce::JSON::parse (R"([{"type": "check"}])"),
        juce::JSON::parse (R"({})"),
        juce::JSON::parse (R"({"kind": "check"})"),
        juce::JSON::parse (R"({"type": null})"),
        juce::JSON::parse (R"({"type": 1})"),
        juce::JSON::parse (R"({"type": ["check"]})"),
        juce::JSON::parse (R"({"type": {"type": "check"}})"),
        message ("Install"),
        message ("CHECK"),
        message (" check"),
        message ("open "),
        message ("Cancel"),
        message ("download"),
    };
    for (const auto& p : payloads)
        bridge->handle (p);
    // Gives a check started by mistake time to fetch, emit or save before the absences are tested.
    pumpFor (200);

    EXPECT_TRUE (page.events.empty());
    EXPECT_EQ (fetches, 0);
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_FALSE (bridge->updates().core->cancelRequested.load());
    EXPECT_FALSE (UpdateState::file().exists());
}

TEST_F (WebUpdateBridgeTest, AnswersReachThePageWithTheirPayload)
{
    open();
    tkw ("check");
    ASSERT_TRUE (waitForEvents (1));
    const auto info = page.last ("tkwUpdate");
    // StringArray compares element by element in order, so a key added, dropped, renamed or moved
    // fails the test.
    EXPECT_EQ (keysOf (info), juce::StringArray ({ "type", "ok", "newer", "skipped", "canInstall", "osTooOld", "minMacOS",
                                                   "current", "latest", "notes", "page", "bytes", "checkedAt", "auto" }));
    EXPECT_EQ (info["type"].toString(), "info");
    EXPECT_TRUE (static_cast<bool> (info["ok"]));
    EXPECT_TRUE (static_cast<bool> (info["newer"]));
    EXPECT_TRUE (static_cast<bool> (info["canInstall"]));
    EXPECT_EQ (info["current"].toString(), "1.0.0");
    EXPECT_EQ (info["latest"].toString(), "2.0.0");
    EXPECT_EQ (info["notes"].toString(), "Better <b>voices</b>.");
    EXPECT_EQ (info["page"].toString(), pageUrl ("ostrel"));
    EXPECT_EQ (static_cast<double> (info["bytes"]), 10.0);
    EXPECT_FALSE (static_cast<bool> (info["auto"]));

    feed = "not a feed";
    tkw ("check");
    // The page is not cleared between checks, so the expected count grows with each one.
    ASSERT_TRUE (waitForEvents (2));
    const auto error = page.last ("tkwUpdate");
    EXPECT_EQ (keysOf (error), juce::StringArray ({ "type", "stage", "message" }));
    EXPECT_EQ (error["stage"].toString(), "feed");
    EXPECT_EQ (error["message"].toString(),
               "The update list on " + makerHost() + " couldn't be understood. Ostrel keeps working as it is.");

    feed = "";
    tkw ("check");
    ASSERT_TRUE (waitForEvents (3));
    // The stage separates the failures: "feed" above for a list that could not be read, "check"
    // here for a site that did not answer.
    EXPECT_EQ (page.last ("tkwUpdate")["stage"].toString(), "check");
    EXPECT_EQ (page.last ("tkwUpdate")["message"].toString(),
               "The Tarnwick site didn't answer. Ostrel keeps working as it is.");
}

TEST_F (WebUpdateBridgeTest, NothingReachesThePageAfterTheWindowClosed)
{
    holdFetch = true;
    open();
    // A weak pointer watches the core without keeping it alive; it expires once the bridge and any
    // running work have let go.
    const std::weak_ptr<Updater::Core> core = bridge->updates().core;
    tkw ("check");
    ASSERT_TRUE (pumpUntil ([this] { return fetches == 1; }));

    // The order matters: the bridge goes first, so the held answer arrives with no window left to
    // receive it.
    bridge.reset();
    release.signal();
    // Once the core is gone no check is left running, so the empty list below is not merely read
    // too early.
    ASSERT_TRUE (pumpUntil ([&core] { return core.expired(); }));
    pumpFor (100);
    EXPECT_TRUE (page.events.empty());
}

TEST_F (WebUpdateBridgeTest, EventsWhileTheViewIsHiddenAreDroppedNotKept)
{
    open();
    viewShowing = false;
    tkw ("check");
    // Both conditions are needed: isChecking() alone is also false before the check has begun.
    ASSERT_TRUE (pumpUntil ([this] { return fetches == 1 && ! isChecking(); }));
    pumpFor (100);

    viewShowing = true;
    pumpFor (100);
    EXPECT_TRUE (page.events.empty());

    tkw ("check");
    ASSERT_TRUE (waitForEvents (1));
    pumpFor (100);
    // Exactly one event, from the second check; a kept first answer would make it two.
    EXPECT_EQ (page.events.size(), 1u);
}

TEST_F (WebUpdateBridgeTest, ServedModuleNamesTheMakerSite)
{
    // Built with the explicit size, so the text's length does not depend on a terminating zero.
    const juce::String module (BinaryData::tarnwickupdate_js, static_cast<size_t> (BinaryData::tarnwickupdate_jsSize));
    EXPECT_TRUE (module.contains ("var SITE = \"" + makerHost() + "\";"));
    EXPECT_FALSE (module.contains ("@OSTREL_MAKER_HOST@"));
}

// Installing through the bridge, against a local HTTPS server.
class WebUpdateBridgeInstall : public WebUpdateBridgeTest
{
protected:
    void SetUp() override
    {
        WebUpdateBridgeTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, while TearDown still does.
        ASSERT_TRUE (server.isRunning()) << "the local HTTPS server did not start (python3, openssl)";
        ASSERT_TRUE (ostrel::test::makeDebianPackage (served, "ostrel", "2.0.0", 200 * 1024));
        feed = ""; // checks find nothing, so they leave the prepared answer alone
    }

    // A bridge whose last answer offers the served package.
    void openWithAnswer (const juce::String& mode = "file")
    {
        auto& u = open().updates();
        u.downloadFolder = downloads.path;
        // Accepts every file, so these tests do not exercise verification itself.
        u.verifyInstaller = [] (const juce::File&, juce::String&) { return true; };
        // Records the path in place of launching anything, under a lock because the updater may
        // call it from another thread.
        u.openInstaller = [this] (const juce::File& f) {
            const juce::ScopedLock sl (openedLock);
            installers.add (f.getFullPathName());
            return true;
        };

        // Puts the answer straight into the core, under the core's own lock, so "install" has
        // something to fetch without a check before it.
        const juce::ScopedLock sl (u.core->lock);
        u.core->last = server.packageAnswer (mode, "pkg.deb");
    }

    // The first event of this type (void when none came).
    juce::var first (const juce::String& type) const
    {
        // Gives the earliest match, unlike page.last: for "progress" that is the first report of
        // the download.
        for (const auto& e : page.events)
            if (e.payload["type"].toString() == type)
                return e.payload;
        return {};
    }

    juce::var waitFor (const juce::String& type, int timeoutMs = 20000)
    {
        // The result of the wait is dropped; after a timeout the caller gets void and has to test
        // for it.
        pumpUntil ([this, &type] { return ! first (type).isVoid(); }, timeoutMs);
        return first (type);
    }

    int packageRequests() const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r["path"].toString().endsWith ("/pkg.deb") ? 1 : 0;
        return n;
    }

    // Has to stay above served, whose initialiser asks it for its root folder.
    ostrel::test::LocalHttpsServer server;
    TempFolder downloads;
    const juce::File served = server.root().getChildFile ("pkg.deb");
    juce::CriticalSection openedLock;
    juce::StringArray installers;
};

TEST_F (WebUpdateBridgeInstall, InstallReportsProgressAndTheOpenedInstaller)
{
    openWithAnswer();
    tkw ("install");
    tkw ("install"); // pressed again while the first runs: ignored

    const auto done = waitFor ("installerOpened");
    // The saved name is built from product and version, although the address ends in pkg.deb.
    const auto package = downloads.path.getChildFile ("Ostrel-2.0.0.deb");
    EXPECT_EQ (keysOf (done), juce::StringArray ({ "type", "file", "latest" }));
    EXPECT_EQ (done["file"].toString(), package.getFullPathName());
    EXPECT_EQ (done["latest"].toString(), "2.0.0");
    EXPECT_EQ (installers, juce::StringArray (package.getFullPathName()));

    const auto progress = first ("progress");
    EXPECT_EQ (keysOf (progress), juce::StringArray ({ "type", "got", "total" }));
    EXPECT_GT (static_cast<double> (progress["got"]), 0.0);
    EXPECT_EQ (static_cast<double> (progress["total"]), static_cast<double> (served.getSize()));

    // A second download set off by the repeated "install" would have time to reach the server
    // before the count.
    pumpFor (200);
    EXPECT_EQ (packageRequests(), 1);
    for (const auto& e : page.events)
        EXPECT_EQ (e.id, "tkwUpdate");
}

TEST_F (WebUpdateBridgeInstall, CancelStopsTheDownload)
{
    openWithAnswer ("stall");
    tkw ("install");
    // Waits until bytes are arriving, so the cancel hits a running download and not one yet to
    // start.
    ASSERT_FALSE (waitFor ("progress").isVoid());
    tkw ("cancel");

    // Cancelling a running download is reported as an "error" event, whereas an idle cancel sends
    // nothing.
    const auto stopped = waitFor ("error");
    EXPECT_EQ (stopped["stage"].toString(), "download");
    EXPECT_EQ (stopped["message"].toString(), "Stopped. Nothing was installed.");
    EXPECT_TRUE (installers.isEmpty());
}

TEST_F (WebUpdateBridgeInstall, InstallAskedForDuringACheckStartsWhenTheCheckEnds)
{
    holdFetch = true;
    openWithAnswer();
    tkw ("auto"); // nothing cached: a quiet check that hangs for now
    ASSERT_TRUE (pumpUntil ([this] { return fetches == 1; }));
    tkw ("install");
    pumpFor (300);
    // The offered package is already known, yet the install holds back while the check is running.
    EXPECT_EQ (packageRequests(), 0);
    EXPECT_TRUE (page.events.empty());

    release.signal();
    // No second "install" is sent: the waiting request starts by itself when the check ends.
    EXPECT_FALSE (waitFor ("installerOpened").isVoid());
    EXPECT_EQ (packageRequests(), 1);
}

TEST_F (WebUpdateBridgeInstall, StopWhileTheInstallWaitsForACheck)
{
    holdFetch = true;
    openWithAnswer();
    tkw ("check");
    ASSERT_TRUE (pumpUntil ([this] { return fetches == 1; }));
    tkw ("install");
    tkw ("cancel");

    // Nothing is pumped after the cancel, so its event has to be emitted before handle() returns,
    // while the check still hangs.
    ASSERT_EQ (page.events.size(), 1u);
    EXPECT_EQ (page.events[0].payload["stage"].toString(), "download");
    EXPECT_EQ (page.events[0].payload["message"].toString(), "Stopped. Nothing was installed.");

    // Only now can the check end, the moment at which a waiting install would start; the cancelled
    // one must stay down.
    release.signal();
    ASSERT_TRUE (pumpUntil ([this] { return ! isChecking(); }));
    pumpFor (300);
    EXPECT_EQ (packageRequests(), 0);
    EXPECT_TRUE (first ("progress").isVoid());
}
} // namespace
