// What someone who controls the network or the feed can serve the updater, and what comes of it: each
// row names what is served, what must happen and what the user reads.
#include "tests/support/InstallRig.h"
#include "update/MakerSite.h"
#include "update/UpdateState.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnwick;
using ostrel::test::EventLog;
using ostrel::test::pumpFor;
using ostrel::test::TempFolder;
using ostrel::test::waitForStateQueue;

// Adds a private state file and a redirected feed fetch to the install rig. HostileFeeds drives
// whole Updater objects through check() and checkIfDue(), while HostileDownloads runs single
// install jobs. Both compare the resulting event with the exact text the user reads, then look at
// what the server was asked for.
class UpdaterAttacks : public ostrel::test::InstallRig
{
protected:
    void SetUp() override
    {
        InstallRig::SetUp();
        // The path is a static shared by the whole process, so it is set after the base set-up and
        // is the one in force when a test body starts.
        UpdateState::stateFileForTests = state.path.getChildFile ("state.json");
    }
    // Cleared while the folder still exists, so a later test in this process doesn't inherit a
    // path inside it.
    void TearDown() override { UpdateState::stateFileForTests = juce::File(); }

    // The updater's own feed fetch, sent to this address instead of the maker's site.
    static void fetchFeedFrom (Updater& u, const juce::String& address)
    {
        // The capture copies the real fetch before the assignment replaces it; calling u.fetchText
        // from inside the lambda would call the lambda itself without end. The URL the updater
        // passes in is ignored, but the real fetch still applies its own redirect rules to the
        // substitute.
        u.fetchText = [fetch = u.fetchText, address] (const juce::URL&) { return fetch (juce::URL (address)); };
    }

    // Same machine and port under a different host name, so a refusal has to come from comparing
    // the host.
    juce::String onLocalhost (const juce::String& address) const { return address.replace ("127.0.0.1", "localhost"); }

    TempFolder state;
};

TEST_F (UpdaterAttacks, HostileFeeds)
{
    // The brackets balance, so the feed is well-formed JSON around a valid version; depth is the
    // sole thing out of the ordinary.
    const auto deep = juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000);
    server.root().getChildFile ("deep.json").replaceWithText (R"({"ostrel": {"version": "2.0.0", "notes": )" + deep
                                                              + "}}");
    // The byte 0xC0 can't occur in valid UTF-8, while the JSON around it is well formed.
    const char notUtf8[] = "{\"ostrel\": {\"version\": \"2.0.0\", \"notes\": \"\xc0\xaf\"}}";
    // Written as raw bytes, since going through a juce::String could change them. The - 1 leaves
    // out the literal's terminating zero.
    server.root().getChildFile ("latin.json").replaceWithData (notUtf8, sizeof (notUtf8) - 1);
    // The redirect rows point at this good feed: if a refused redirect were followed, the check
    // would offer 2.0.0 and the row would fail.
    server.root().getChildFile ("feed.json").replaceWithText (R"({"ostrel": {"version": "2.0.0"}})");

    const auto keepsWorking = juce::String (" Ostrel keeps working as it is.");
    const auto notUnderstood = "The update list on " + makerHost() + " couldn't be understood." + keepsWorking;
    const auto sentElsewhere =
        "The Tarnwick site sent the update check to another address, so it was not followed." + keepsWorking;
    const struct
    {
        const char* attack;
        juce::String address;
        juce::String stage, message; // stage "": an answer offering 2.0.0
        // Holds for answers that arrived but couldn't be parsed. A refused redirect or a server
        // error leaves no such mark, so the next window tries again.
        bool remembered;              // as not understood
        // False for two different reasons: the feed was marked as not understood, or, in the row
        // that succeeds, a fresh answer is already saved.
        bool fetchedAgain;            // by the window opened next
    } cases[] {
        { "nested 100,000 deep", server.url ("file", "deep.json"), "feed", notUnderstood, true, false },
        { "bytes that are not UTF-8", server.url ("file", "latin.json"), "feed", notUnderstood, true, false },
        { "redirect to another host", server.redirectUrl (302, onLocalhost (server.url ("file", "feed.json"))), "feed",
          sentElsewhere, false, true },
        { "redirect to plain http", server.redirectUrl (301, server.plainUrl ("file", "feed.json")), "feed",
          sentElsewhere, false, true },
        { "redirect to another port", server.redirectUrl (307, server.urlOnAnotherPort ("/file/feed.json")), "feed",
          sentElsewhere, false, true },
        { "redirect on the site itself", server.redirectUrl (302, "/file/feed.json"), "", "", false, false },
        { "server error", server.url ("status", "500"), "check",
          "The Tarnwick site didn't answer. Ostrel keeps working as it is.", false, true },
    };
    for (const auto& c : cases)
    {
        // Saves run on a queue behind the events. Without this wait, a late save from the previous
        // row could recreate the file after it is deleted.
        ASSERT_TRUE (waitForStateQueue());
        UpdateState::file().deleteFile();
        EventLog events;
        {
            // The block closes this window before the next one opens, so the second updater knows
            // just what the state file holds.
            Updater u (product);
            events.attach (u);
            fetchFeedFrom (u, c.address);
            u.check();
            const auto result = events.waitForResult();
            if (c.stage.isEmpty())
                EXPECT_EQ (result["latest"].toString(), "2.0.0") << c.attack;
            else
            {
                EXPECT_EQ (result["stage"].toString(), c.stage) << c.attack;
                EXPECT_EQ (result["message"].toString(), c.message) << c.attack;
            }
        }
        // The result event can arrive before the state is written, so having the result isn't
        // enough to read the file.
        ASSERT_TRUE (waitForStateQueue());
        EXPECT_EQ (UpdateState::load ("ostrel").hasProperty ("notUnderstoodAt"), c.remembered) << c.attack;

        // The next window opening: a feed remembered as not understood is not fetched again.
        const auto before = server.requests().size();
        Updater next (product);
        fetchFeedFrom (next, c.address);
        next.checkIfDue();
        ASSERT_TRUE (waitForStateQueue());
        // A fetch that must not happen can't be awaited, so this gives an unwanted one time to
        // reach the server.
        pumpFor (300);
        // For the deeply nested feed the count has to stay at its old value; for the redirect to
        // another host it has to grow, because that failure wasn't remembered.
        EXPECT_EQ (server.requests().size() > before, c.fetchedAgain) << c.attack;
    }

    // No redirect was followed off the site: nothing reached the plain twin or asked for the feed twice.
    for (const auto& r : server.requests())
        EXPECT_EQ (r["scheme"].toString(), "https") << r["path"].toString();
}

// Each row's offer prepares what is served and returns the answer to install; the loop then runs
// one job on it and checks the event, the opened files and what is left on disk. Rows differ from
// a good download in one respect, so the expected message shows which check stopped the job.
TEST_F (UpdaterAttacks, HostileDownloads)
{
    const auto keptFile = [] (const juce::File& folder) { return folder.getChildFile ("Ostrel-2.0.0.deb"); };
    const juce::String elsewhere =
        "The server sent the download to another address, so it was not followed. Nothing was installed.";
    const juce::String stalled =
        "The download stopped moving, so it was cancelled. Nothing was installed. Try again later.";
    // The trailing underscore is there because unsigned is a keyword.
    const juce::String unsigned_ =
        "Nothing was installed: the installer isn't signed (no signature). The file is in $folder.";
    using Offer = std::function<UpdateInfo (const juce::File& folder)>;
    // Keeps the good package and changes just the way the server sends it.
    const auto in = [this] (const juce::String& mode) {
        return [this, mode] (const juce::File&) { return answer (mode); };
    };
    // Changes the address alone; version, checksum and size stay those of the good package, so a
    // followed redirect would end in an opened installer.
    const auto at = [this] (const juce::String& url) {
        return [this, url] (const juce::File&) {
            auto u = answer();
            u.url = url;
            return u;
        };
    };
    const struct
    {
        const char* attack;
        Offer offer;
        juce::String stage, message; // stage "": the installer opens; "$folder" stands for the download folder
        // Goes with the wording: messages that say where the file is expect it to be kept, those
        // that say it was deleted expect it gone.
        bool packageKept = false;
        // Runs on the finished job, for changes that have to happen in the middle of an install.
        std::function<void (InstallJob&)> tamper = {};
    } cases[] {
        { "redirect to another host", at (server.redirectUrl (302, onLocalhost (server.url ("file", "pkg.deb")))),
          "download", elsewhere },
        { "redirect to plain http", at (server.redirectUrl (302, server.plainUrl ("file", "pkg.deb"))), "download",
          elsewhere },
        { "redirect to another port", at (server.redirectUrl (308, server.urlOnAnotherPort ("/file/pkg.deb"))),
          "download", elsewhere },
        { "redirect on the site itself", at (server.redirectUrl (302, "/file/pkg.deb")), "", "" },
        { "old maker-signed package offered as new",
          [this] (const juce::File&) {
              // The answer still offers 2.0.0 while the package says 1.0.0. A checksum or
              // signature refusal would read differently, so the expected text proves that the
              // package's own version was compared.
              servePackage ("ostrel", "1.0.0");
              return answer();
          },
          "verify",
          "Nothing was installed: the package holds version 1.0.0, not the offered 2.0.0, so it was deleted." },
        { "maker-signed package of another product",
          [this] (const juce::File&) {
              servePackage ("tarnwick-other", "2.0.0");
              return answer();
          },
          "verify", "Nothing was installed: the package is tarnwick-other, not ostrel, so it was deleted." },
        { "larger than stated, without end",
          [this] (const juce::File&) {
              auto u = answer ("endless");
              // Gives the endless response a limit to cross: the job has to stop on passing
              // 100,000 bytes, as the response has no end to wait for.
              u.bytes = 100'000;
              return u;
          },
          "download",
          "The download is bigger than Tarnwick said it would be, so it was stopped. Nothing was installed." },
        { "smaller than stated",
          [this] (const juce::File&) {
              auto u = answer();
              // The response completes normally but is one byte short of the stated size, so the
              // size comparison has to catch it.
              u.bytes += 1;
              return u;
          },
          "download", "The download was cut off. Try again." },
        { "cut off", in ("truncate"), "download", "The download was cut off. Try again." },
        { "cut off, no size stated",
          [this] (const juce::File&) {
              auto u = answer ("truncate");
              // With no stated size to compare against, the cut has to be noticed from the
              // transfer itself.
              u.bytes = 0;
              return u;
          },
          "download", "The download was cut off. Try again." },
        { "stalled", in ("stall"), "download", stalled },
        { "trickling", in ("trickle"), "download", stalled },
        { "missing", at (server.url ("file", "missing.deb")), "download",
          "The download didn't start: the server answered 404. Try again, or get it from the plugin's page." },
        { "server error", at (server.url ("status", "500")), "download",
          "The download didn't start: the server answered 500. Try again, or get it from the plugin's page." },
        { "unreachable", at ("https://127.0.0.1:1/pkg.deb"), "download",
          "The download didn't start: the server couldn't be reached. Try again, or get it from the plugin's page." },
        { "wrong checksum",
          [this] (const juce::File&) {
              auto u = answer();
              // As long as a real SHA-256 in hex, but not the sum of the served package.
              u.sha256 = juce::String::repeatedString ("0", 64);
              return u;
          },
          "verify", "The download doesn't match Tarnwick's checksum, so it was deleted and nothing was installed." },
        { "signed by someone else",
          [this] (const juce::File&) {
              sign (Who::stranger);
              return answer();
          },
          "verify",
          "Nothing was installed: the installer is signed by someone else (key " + keys->fingerprint (Who::stranger)
              + "). The file is in $folder.",
          true },
        { "unsigned",
          [this] (const juce::File&) {
              served.getSiblingFile ("pkg.deb.sig").deleteFile();
              return answer();
          },
          "verify", unsigned_, true },
        { "a good signature left from an earlier attempt, none served now",
          [this] (const juce::File& folder) {
              // The folder has to exist before the signature can be moved into it. The move also
              // takes the signature off the server, so the one valid copy sits where the
              // download's own would be; using it would open the installer.
              folder.createDirectory();
              served.getSiblingFile ("pkg.deb.sig").moveFileTo (folder.getChildFile ("Ostrel-2.0.0.deb.sig"));
              return answer();
          },
          "verify", unsigned_, true },
        { "package changed after it was checked", in ("file"), "verify",
          "The package changed after it was checked, so it was deleted and nothing was installed.", false,
          [] (InstallJob& j) {
              // Reads the fields from the intact package and alters the file afterwards, so name
              // and version still match. The refusal therefore has to come from looking at the
              // file again after this read.
              j.readPackage = [read = j.readPackage] (const juce::File& f, juce::String& reason) {
                  const auto fields = read (f, reason);
                  // Lifts a read-only mark if there is one, as it would make the append fail.
                  f.setReadOnly (false);
                  f.appendText ("changed");
                  return fields;
              };
          } },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A folder per row, named "0", "1" and so on, keeps a kept package or signature from
        // reaching the next row.
        const auto folder = downloads.path.getChildFile (juce::String (n++));
        log.events.clear();
        opened.clear();
        // Has to come before the offer: earlier rows replace the package, sign it with another key
        // or remove its signature.
        servePackage ("ostrel", "2.0.0");
        // Makes the stalled and trickling rows end after a fraction of a second; a trickle counts
        // as stalled although bytes still arrive.
        updater->core->stallMs = 300;

        auto j = job (*updater, c.offer (folder), folder);
        if (c.tamper)
            c.tamper (j);
        const auto result = run (j);
        if (c.stage.isEmpty())
        {
            EXPECT_EQ (result["type"].toString(), "installerOpened")
                << c.attack << ": " << result["message"].toString();
            EXPECT_EQ (openedFiles().size(), 1) << c.attack;
            continue;
        }
        EXPECT_EQ (result["type"].toString(), "error") << c.attack;
        EXPECT_EQ (result["stage"].toString(), c.stage) << c.attack;
        EXPECT_EQ (result["message"].toString(), c.message.replace ("$folder", folder.getFullPathName())) << c.attack;
        EXPECT_TRUE (openedFiles().isEmpty()) << c.attack;
        EXPECT_EQ (keptFile (folder).existsAsFile(), c.packageKept) << c.attack;
        EXPECT_TRUE (partialFiles (folder).isEmpty()) << c.attack;
        // A flag left set would block later checks, so failure has to clear it too.
        EXPECT_FALSE (isInstalling (*updater)) << c.attack;
    }
    // The messages show that a redirect was refused; this shows that no request was made to the
    // plain address either.
    for (const auto& r : server.requests())
        EXPECT_EQ (r["scheme"].toString(), "https") << r["path"].toString();
}
} // namespace
