// The install job against a local HTTPS server: download, size and checksum, signature, opening.
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/SigningKeys.h"
#include "update/Download.h"
#include "update/InstallJob.h"
#include "update/InstallerSignature.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace tarnwick;
using ostrel::test::EventLog;
using ostrel::test::pumpUntil;
using ostrel::test::SigningKeys;
using ostrel::test::TempFolder;
using Who = SigningKeys::Who;

const PluginInfo product { "ostrel", "Ostrel", "1.0.0" };

class InstallJobRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { keys = std::make_unique<SigningKeys>(); }
    static void TearDownTestSuite() { keys.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning()) << "the local HTTPS server did not start (python3, openssl)";
        ASSERT_TRUE (keys->isReady()) << "gpg could not make the test keys";

        juce::MemoryBlock data (256 * 1024);
        juce::Random (7).fillBitsRandomly (data.getData(), data.getSize());
        served.replaceWithData (data.getData(), data.getSize());
        sign (Who::maker);

        updater = std::make_unique<Updater> (product);
        log.attach (*updater);
    }

    void sign (Who who) const { ASSERT_TRUE (keys->sign (who, served, served.getSiblingFile ("pkg.deb.sig"))); }

    UpdateInfo answer (const juce::String& mode = "file") const { return server.packageAnswer (mode, "pkg.deb"); }

    InstallJob job (Updater& u, const UpdateInfo& info, const juce::File& folder)
    {
        SignatureCheck check;
        check.keyring = keys->publicKey (Who::maker);
        check.fingerprint = keys->fingerprint (Who::maker);
        return { u.core, &u, info, folder, check, [this] (const juce::File& f) {
                    const juce::ScopedLock sl (openedLock);
                    opened.add (f.getFullPathName());
                    return true;
                } };
    }

    // Runs the job on a thread of its own, as the update pool would, and gives its result event.
    juce::var run (const UpdateInfo& info, const juce::File& folder)
    {
        setInstalling (*updater);
        std::thread worker ([j = job (*updater, info, folder)]() mutable { j.run(); });
        const auto result = log.waitForResult (20000);
        worker.join();
        return result;
    }

    static void setInstalling (Updater& u)
    {
        const juce::ScopedLock sl (u.core->lock);
        u.core->installing = true;
    }

    static bool isInstalling (Updater& u)
    {
        const juce::ScopedLock sl (u.core->lock);
        return u.core->installing;
    }

    static juce::StringArray partialFiles (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*.part"))
            names.add (f.getFileName());
        return names;
    }

    int requestsFor (const juce::String& path) const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r["path"].toString() == path ? 1 : 0;
        return n;
    }

    static inline std::unique_ptr<SigningKeys> keys;
    ostrel::test::JuceTestEnvironment juce;
    ostrel::test::LocalHttpsServer server;
    TempFolder downloads;
    const juce::File served = server.root().getChildFile ("pkg.deb");
    std::unique_ptr<Updater> updater;
    EventLog log;
    juce::CriticalSection openedLock;
    juce::StringArray opened;
};

TEST_F (InstallJobRun, GoodPackageIsDownloadedVerifiedAndOpened)
{
    const struct
    {
        juce::String mode;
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
        const auto folder = downloads.path.getChildFile (juce::String (n++));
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
        EXPECT_TRUE (folder.getChildFile ("Ostrel-2.0.0.deb.sig").existsAsFile());
        EXPECT_TRUE (partialFiles (folder).isEmpty());
        EXPECT_FALSE (isInstalling (*updater));

        const auto progress = log.ofType ("progress");
        ASSERT_FALSE (progress.empty()) << c.mode;
        for (const auto& p : progress)
        {
            EXPECT_EQ (static_cast<double> (p["total"]), c.expectedTotal) << c.mode;
            EXPECT_GT (static_cast<double> (p["got"]), 0.0);
            EXPECT_LE (static_cast<double> (p["got"]), static_cast<double> (served.getSize()));
        }
    }
    EXPECT_EQ (server.requests()[0]["headers"]["User-Agent"].toString(), "Tarnwick-ostrel/1.0.0");
}

TEST_F (InstallJobRun, FaultyDownloadsAreRefused)
{
    const auto strangerKey = keys->fingerprint (Who::stranger);
    const struct
    {
        const char* name;
        std::function<void (UpdateInfo&)> prepare;
        juce::String stage, message; // "$folder" stands for the download folder's path
        bool packageKept;
    } cases[] {
        { "wrong size", [] (UpdateInfo& u) { u.bytes += 1; }, "download", "The download was cut off. Try again.", false },
        { "wrong checksum", [] (UpdateInfo& u) { u.sha256 = juce::String::repeatedString ("0", 64); }, "verify",
          "The download doesn't match Tarnwick's checksum, so it was deleted and nothing was installed.", false },
        { "signed by someone else", [this] (UpdateInfo&) { sign (Who::stranger); }, "verify",
          "Nothing was installed: the installer is signed by someone else (key " + strangerKey
              + "). The file is in $folder.",
          true },
        { "unsigned", [this] (UpdateInfo&) { served.getSiblingFile ("pkg.deb.sig").deleteFile(); }, "verify",
          "Nothing was installed: the installer isn't signed (no signature). The file is in $folder.", true },
        { "missing", [this] (UpdateInfo& u) { u.url = server.url ("file", "missing.deb"); }, "download",
          "The download didn't start (404). Try again, or get it from the plugin's page.", false },
        { "stalled",
          [this] (UpdateInfo& u) {
              u.url = server.url ("stall", "pkg.deb");
              updater->core->stallMs = 300;
          },
          "download", "The download stopped moving, so it was cancelled. Nothing was installed. Try again later.",
          false },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const auto folder = downloads.path.getChildFile (juce::String (n++));
        log.events.clear();
        opened.clear();
        sign (Who::maker);
        auto info = answer();
        c.prepare (info);

        const auto result = run (info, folder);
        EXPECT_EQ (result["type"].toString(), "error") << c.name;
        EXPECT_EQ (result["stage"].toString(), c.stage) << c.name;
        EXPECT_EQ (result["message"].toString(), c.message.replace ("$folder", folder.getFullPathName())) << c.name;
        EXPECT_TRUE (opened.isEmpty()) << c.name;
        EXPECT_EQ (folder.getChildFile ("Ostrel-2.0.0.deb").existsAsFile(), c.packageKept) << c.name;
        EXPECT_TRUE (partialFiles (folder).isEmpty()) << c.name;
        EXPECT_FALSE (isInstalling (*updater)) << c.name;
    }
}

TEST_F (InstallJobRun, StopEndsTheDownload)
{
    setInstalling (*updater);
    std::thread worker ([j = job (*updater, answer ("stall"), downloads.path)]() mutable { j.run(); });
    ASSERT_TRUE (pumpUntil ([this] { return ! log.ofType ("progress").empty(); }, 10000));
    updater->cancel();

    const auto result = log.waitForResult (10000);
    worker.join();
    EXPECT_EQ (result["message"].toString(), "Stopped. Nothing was installed.");
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_TRUE (partialFiles (downloads.path).isEmpty());
    EXPECT_FALSE (downloads.path.getChildFile ("Ostrel-2.0.0.deb").exists());
}

TEST_F (InstallJobRun, VerifiedPackageInPlaceIsReused)
{
    ASSERT_TRUE (served.copyFileTo (downloads.path.getChildFile ("Ostrel-2.0.0.deb")));
    const auto result = run (answer(), downloads.path);
    EXPECT_EQ (result["type"].toString(), "installerOpened");
    EXPECT_TRUE (log.ofType ("progress").empty());
    EXPECT_EQ (requestsFor ("/file/pkg.deb"), 0);
    EXPECT_EQ (requestsFor ("/file/pkg.deb.sig"), 1); // the signature is always fetched afresh
}

TEST_F (InstallJobRun, TwoWindowsTakeTurns)
{
    auto second = std::make_unique<Updater> (product);
    EventLog secondLog;
    secondLog.attach (*second);
    setInstalling (*updater);
    setInstalling (*second);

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
    setInstalling (*updater);
    std::atomic<bool> done { false };
    std::thread worker ([j = job (*updater, answer ("stall"), downloads.path), &done]() mutable {
        j.run();
        done = true;
    });
    ASSERT_TRUE (pumpUntil ([this] { return ! log.ofType ("progress").empty(); }, 10000));
    log.events.clear();

    updater.reset();
    EXPECT_TRUE (pumpUntil ([&done] { return done.load(); }, 5000));
    worker.join();
    ostrel::test::pumpFor (100);
    EXPECT_TRUE (log.events.empty());
    EXPECT_TRUE (partialFiles (downloads.path).isEmpty());
}

TEST_F (InstallJobRun, DownloadSizeLimitIsInclusive)
{
    const auto core = updater->core;
    for (const auto& [limit, end] : { std::pair { served.getSize(), DownloadEnd::complete },
                                      std::pair { served.getSize() - 1, DownloadEnd::tooBig } })
    {
        DownloadRequest request;
        request.url = juce::URL (server.url ("file", "pkg.deb"));
        request.partial = downloads.path.getChildFile ("limit.part");
        request.maxBytes = limit;
        EXPECT_EQ (download (core, request).end, end) << limit;
    }
}
} // namespace
