// The install job against a local HTTPS server: download, size and checksum, signature, opening.
#include "tests/support/InstallRig.h"
#include "update/Download.h"

#include <sys/stat.h>

namespace
{
using namespace tarnwick;
using ostrel::test::pumpUntil;

using InstallJobRun = ostrel::test::InstallRig;

// Gives the permission bits with set-id and sticky bits, so a test can compare them straight with
// an octal mode; the mask drops the file type that st_mode also carries. A path that can't be read
// gives -1, which equals no real mode.
int modeOf (const juce::File& f)
{
    // The word struct is needed because stat also names the function called below.
    struct stat info {};
    return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 ? static_cast<int> (info.st_mode & 07777) : -1;
}

TEST_F (InstallJobRun, GoodPackageIsDownloadedVerifiedAndOpened)
{
    const struct
    {
        juce::String mode;
        // The size announced in the update answer. With 0 the total has to come from the server's
        // reply, and when that gives no length either, progress reports -1.
        juce::int64 feedBytes;
        double expectedTotal;
    } cases[] {
        { "file", served.getSize(), static_cast<double> (served.getSize()) },
        { "file", 0, static_cast<double> (served.getSize()) }, // the server's length
        { "nolength", 0, -1.0 },                                // unknown
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // Each case gets a folder of its own. In a shared one the second case would find the first
        // one's package, reuse it and send no progress.
        const auto folder = downloads.path.getChildFile (juce::String (n++));
        // Both lists grow over runs, so they are emptied to make the checks below speak of this
        // case alone.
        log.events.clear();
        opened.clear();
        auto info = answer (c.mode);
        info.bytes = c.feedBytes;

        const auto result = run (info, folder);
        const auto package = folder.getChildFile ("Ostrel-2.0.0.deb");
        EXPECT_EQ (result["type"].toString(), "installerOpened") << result["message"].toString();
        EXPECT_EQ (result["file"].toString(), package.getFullPathName());
        EXPECT_EQ (result["latest"].toString(), "2.0.0");
        EXPECT_EQ (opened, juce::StringArray (package.getFullPathName()));
        EXPECT_TRUE (package.hasIdenticalContentTo (served));
        EXPECT_EQ (modeOf (folder), 0700);
        EXPECT_EQ (modeOf (package), 0444);
        EXPECT_TRUE (folder.getChildFile ("Ostrel-2.0.0.deb.sig").existsAsFile());
        EXPECT_TRUE (partialFiles (folder).isEmpty());
        EXPECT_FALSE (isInstalling (*updater));

        const auto progress = log.ofType ("progress");
        // Fatal on purpose: with no events the loop below would pass without checking anything.
        ASSERT_FALSE (progress.empty()) << c.mode;
        for (const auto& p : progress)
        {
            EXPECT_EQ (static_cast<double> (p["total"]), c.expectedTotal) << c.mode;
            EXPECT_GT (static_cast<double> (p["got"]), 0.0);
            // The bound is inclusive, since the last event may report the whole package.
            EXPECT_LE (static_cast<double> (p["got"]), static_cast<double> (served.getSize()));
        }
    }
    EXPECT_EQ (server.requests()[0]["headers"]["User-Agent"].toString(), "Tarnwick-ostrel/1.0.0");
}

TEST_F (InstallJobRun, InstallerThatDoesNotOpenNamesTheFolderUsed)
{
    auto j = job (*updater, answer(), downloads.path);
    // Replaces the opener on this one job, so everything up to opening runs as usual and only the
    // last step fails.
    j.openInstaller = [] (const juce::File&) { return false; };
    const auto result = run (j);
    EXPECT_EQ (result["stage"].toString(), "open");
    EXPECT_EQ (result["message"].toString(),
               "Installer didn't open. Double-click Ostrel-2.0.0.deb in " + downloads.path.getFullPathName() + ".");
}

TEST_F (InstallJobRun, StopEndsTheDownload)
{
    setInstalling (*updater->core);
    // The thread owns its job through the capture; mutable is needed because captured objects are
    // otherwise const inside the lambda.
    std::thread worker ([j = job (*updater, answer ("stall"), downloads.path)]() mutable { j.run(); });
    // Progress reports more than 0 bytes, so once one event is in, the cancel below meets a
    // running download and not a job that has yet to start.
    ASSERT_TRUE (pumpUntil ([this] { return ! log.ofType ("progress").empty(); }, 10000));
    updater->cancel();

    const auto result = log.waitForResult (10000);
    worker.join();
    EXPECT_EQ (result["message"].toString(), "Stopped. Nothing was installed.");
    EXPECT_TRUE (openedFiles().isEmpty());
    EXPECT_TRUE (partialFiles (downloads.path).isEmpty());
    EXPECT_FALSE (downloads.path.getChildFile ("Ostrel-2.0.0.deb").exists());
}

TEST_F (InstallJobRun, VerifiedPackageInPlaceIsReused)
{
    // Only the package is put in place, without its signature file, so the job still has to fetch
    // one before it can accept the package.
    ASSERT_TRUE (served.copyFileTo (downloads.path.getChildFile ("Ostrel-2.0.0.deb")));
    const auto result = run (answer(), downloads.path);
    EXPECT_EQ (result["type"].toString(), "installerOpened");
    EXPECT_TRUE (log.ofType ("progress").empty());
    EXPECT_EQ (requestsFor ("/file/pkg.deb"), 0);
    EXPECT_EQ (requestsFor ("/file/pkg.deb.sig"), 1); // the signature is always fetched afresh
}

TEST_F (InstallJobRun, TwoWindowsTakeTurns)
{
    // The second updater has its own log but shares the product, the server and the download
    // folder with the first, as two open windows would.
    auto second = std::make_unique<Updater> (product);
    ostrel::test::EventLog secondLog;
    secondLog.attach (*second);
    setInstalling (*updater->core);
    setInstalling (*second->core);

    // Either thread may get its turn first. The checks below therefore hold for both orders: two
    // opened installers, but one package request in total.
    std::thread a ([j = job (*updater, answer(), downloads.path)]() mutable { j.run(); });
    std::thread b ([j = job (*second, answer(), downloads.path)]() mutable { j.run(); });
    const auto first = log.waitForResult (20000);
    const auto other = secondLog.waitForResult (20000);
    a.join();
    b.join();

    EXPECT_EQ (first["type"].toString(), "installerOpened");
    EXPECT_EQ (other["type"].toString(), "installerOpened");
    EXPECT_EQ (opened.size(), 2);
    EXPECT_EQ (requestsFor ("/file/pkg.deb"), 1); // the second found the first one's package and reused it
}

TEST_F (InstallJobRun, ClosingTheWindowEndsTheJobSilently)
{
    setInstalling (*updater->core);
    // Declared before the thread that refers to it, and the thread is joined before the test ends,
    // so the reference stays valid.
    std::atomic<bool> done { false };
    std::thread worker ([j = job (*updater, answer ("stall"), downloads.path), &done]() mutable {
        j.run();
        done = true;
    });
    ASSERT_TRUE (pumpUntil ([this] { return ! log.ofType ("progress").empty(); }, 10000));
    // Drops the progress seen so far, so that whatever is in the log at the end must have arrived
    // after the window closed.
    log.events.clear();

    // Destroys the updater while its job is still downloading; the job has to wind down without
    // it.
    updater.reset();
    // Pumping with a limit keeps messages moving while the job ends, and reports a job that hangs
    // after 5 s before the join waits for it.
    EXPECT_TRUE (pumpUntil ([&done] { return done.load(); }, 5000));
    worker.join();
    // A message posted just before the job ended could still be queued. Pumping a little longer
    // delivers it, so the empty log really shows silence.
    ostrel::test::pumpFor (100);
    EXPECT_TRUE (log.events.empty());
    EXPECT_TRUE (partialFiles (downloads.path).isEmpty());
}

TEST_F (InstallJobRun, DownloadSizeLimitIsInclusive)
{
    const auto core = updater->core;
    // For a package of 1000 bytes, a limit of 1000 completes and a limit of 999 ends as too big.
    for (const auto& [limit, end] : { std::pair { served.getSize(), DownloadEnd::complete },
                                      std::pair { served.getSize() - 1, DownloadEnd::tooBig } })
    {
        // Calls the download directly, without a job, so the limit can be set to the exact byte.
        DownloadRequest request;
        request.url = juce::URL (server.url ("file", "pkg.deb"));
        request.partial = downloads.path.getChildFile ("limit.part");
        request.maxBytes = limit;
        EXPECT_EQ (download (core, request).end, end) << limit;
    }
}
} // namespace
