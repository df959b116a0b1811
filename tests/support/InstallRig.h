#pragma once

#include "tests/support/DebianPackages.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/SigningKeys.h"
#include "update/InstallJob.h"
#include "update/InstallerSignature.h"

#include <gtest/gtest.h>

#include <thread>

namespace ostrel::test
{
// Install jobs against the local HTTPS server: it serves pkg.deb, a Debian package of the product
// ("ostrel" 2.0.0) with the test maker's signature beside it; the jobs trust only that key and their
// opener merely records what it was given.
class InstallRig : public ::testing::Test
{
protected:
    using Who = SigningKeys::Who;

    static void SetUpTestSuite() { keys = std::make_unique<SigningKeys>(); }
    static void TearDownTestSuite() { keys.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning()) << "the local HTTPS server did not start (python3, openssl)";
        ASSERT_TRUE (keys->isReady()) << "gpg could not make the test keys";
        servePackage ("ostrel", "2.0.0");

        updater = std::make_unique<tarnwick::Updater> (product);
        log.attach (*updater);
    }

    // Serves a signed package of that name and version as pkg.deb.
    void servePackage (const juce::String& name, const juce::String& version)
    {
        ASSERT_TRUE (makeDebianPackage (served, name, version, 256 * 1024)) << "dpkg-deb could not build a package";
        sign (Who::maker);
    }

    void sign (Who who) const { ASSERT_TRUE (keys->sign (who, served, served.getSiblingFile ("pkg.deb.sig"))); }

    // The answer offering pkg.deb (fetched in mode) as version 2.0.0.
    tarnwick::UpdateInfo answer (const juce::String& mode = "file") const
    {
        return server.packageAnswer (mode, "pkg.deb");
    }

    tarnwick::InstallJob job (tarnwick::Updater& u, const tarnwick::UpdateInfo& info, const juce::File& folder)
    {
        tarnwick::SignatureCheck check;
        check.keyring = keys->publicKey (Who::maker);
        check.fingerprint = keys->fingerprint (Who::maker);
        return { u.core, &u, info, folder, check, [this] (const juce::File& f) {
                    const juce::ScopedLock sl (openedLock);
                    opened.add (f.getFullPathName());
                    return true;
                } };
    }

    // Runs the job on a thread of its own, as the update pool would, and gives its result event.
    juce::var run (const tarnwick::InstallJob& j)
    {
        setInstalling (*j.core);
        std::thread worker ([copy = j]() mutable { copy.run(); });
        const auto result = log.waitForResult (20000);
        worker.join();
        return result;
    }

    juce::var run (const tarnwick::UpdateInfo& info, const juce::File& folder)
    {
        return run (job (*updater, info, folder));
    }

    static void setInstalling (tarnwick::Updater::Core& core)
    {
        const juce::ScopedLock sl (core.lock);
        core.installing = true;
    }

    static bool isInstalling (tarnwick::Updater& u)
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

    juce::StringArray openedFiles() const
    {
        const juce::ScopedLock sl (openedLock);
        return opened;
    }

    static inline const tarnwick::PluginInfo product { "ostrel", "Ostrel", "1.0.0" };
    static inline std::unique_ptr<SigningKeys> keys;
    JuceTestEnvironment juce;
    LocalHttpsServer server;
    TempFolder downloads;
    const juce::File served = server.root().getChildFile ("pkg.deb");
    std::unique_ptr<tarnwick::Updater> updater;
    EventLog log;
    juce::CriticalSection openedLock;
    juce::StringArray opened;
};
} // namespace ostrel::test
