// The process-wide update threads: their names, and closing the last plug-in instance while a job is busy
// in each step that can block (the process must exit cleanly within a few seconds: no thread killed by
// force, no child process left behind).
#include "tests/support/DebianPackages.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/LocalHttpsServer.h"
#include "update/InstallerSignature.h"
#include "update/SharedPool.h"
#include "update/UpdateState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace
{
using namespace tarnwick;
using ostrel::test::pumpUntil;
using ostrel::test::TempFolder;

constexpr auto stepVariable = "OSTREL_SHUTDOWN_STEP";
const PluginInfo product { "ostrel", "Ostrel", "1.0.0" };

juce::StringArray threadNames()
{
    juce::StringArray names;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        names.add (task.getChildFile ("comm").loadFileAsString().trim());
    return names;
}

TEST (UpdateThreads, NamesFitLinuxThreadNames)
{
    ostrel::test::JuceTestEnvironment juce;
    ASSERT_TRUE (ostrel::test::waitForStateQueue());
    // A thread names itself once it runs, so the names are awaited rather than read once.
    const std::initializer_list<const char*> wanted { "Tarnwick update", "Tarnwick state", "Tarnwick cancel" };
    const auto allNamed = [&]
    {
        const auto names = threadNames();
        return std::all_of (wanted.begin(), wanted.end(), [&] (const char* n) { return names.contains (n); });
    };
    pumpUntil (allNamed);
    const auto names = threadNames();
    for (const auto* name : wanted)
        EXPECT_TRUE (names.contains (name)) << name << " in " << names.joinIntoString (", ").toStdString();
}

// A stand-in for a tool that stalls: it notes its pid in the marker file, then sleeps for long.
juce::File stallingTool (const juce::File& folder, const juce::String& name, const juce::File& marker)
{
    const auto path = "'" + marker.getFullPathName() + "'";
    return ostrel::test::writeScript (folder, name,
                                      "echo $$ > " + path + ".tmp\nmv " + path + ".tmp " + path + "\nexec sleep 60");
}

// One busy step, then what a host's unload runs: the window closes, JUCE shuts down. Runs only as the
// child process that UpdaterShutdown.BusyJobsEndOnTheirOwn starts (with the step in its environment).
TEST (UpdaterShutdownChild, BusyStep)
{
    const auto step = juce::SystemStats::getEnvironmentVariable (stepVariable, {});
    if (step.isEmpty())
        GTEST_SKIP() << "runs as a child process of UpdaterShutdown.BusyJobsEndOnTheirOwn";

    TempFolder folder;
    const auto marker = folder.path.getChildFile ("busy");
    const auto tool = stallingTool (folder.path, step == "gpgv" ? "gpgv" : "stalling-tool", marker);
    stallingTool (folder.path, "xdg-open", marker); // the desktop's opener, found first in PATH
    const auto path = folder.path.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", path.toRawUTF8(), 1);
    UpdateState::stateFileForTests = folder.path.getChildFile ("state.json");

    int stalledPid = 0;
    juce::uint32 shutdownMs = 0;
    {
        // The plug-in's JUCE; it shuts down (deleting the update threads) when the last instance goes.
        std::optional<ostrel::test::JuceTestEnvironment> juce (std::in_place);
        ostrel::test::LocalHttpsServer server;
        ASSERT_TRUE (server.isRunning());
        const auto package = server.root().getChildFile ("pkg.deb");
        ASSERT_TRUE (ostrel::test::makeDebianPackage (package, "ostrel", "2.0.0", 64 * 1024));
        package.getSiblingFile ("pkg.deb.sig").replaceWithText ("signature");

        auto updater = std::make_unique<Updater> (product);
        updater->downloadFolder = folder.path.getChildFile ("downloads");
        const auto offer = [&] (const juce::String& mode) {
            const juce::ScopedLock sl (updater->core->lock);
            updater->core->last = server.packageAnswer (mode, "pkg.deb");
        };
        const auto accept = [] (const juce::File&, juce::String&) { return true; };
        const auto requested = [&server] { return ! server.requests().empty(); };

        bool busy = false;
        if (step == "gpgv" || step == "dpkg-deb" || step == "package opener")
        {
            offer ("file");
            if (step == "gpgv")
            {
                SignatureCheck check;
                check.tool = tool;
                updater->verifyInstaller = check;
            }
            else
                updater->verifyInstaller = accept;
            if (step == "dpkg-deb")
                updater->readPackage = PackageReader { tool };
            updater->install();
            busy = pumpUntil ([&marker] { return marker.existsAsFile(); }, 15000);
        }
        else if (step == "page opener")
        {
            updater->openPage();
            busy = pumpUntil ([&marker] { return marker.existsAsFile(); }, 15000);
        }
        else if (step == "download")
        {
            offer ("stall");
            updater->install();
            busy = pumpUntil (requested, 15000);
        }
        else if (step == "feed")
        {
            const auto address = server.url ("stall", "pkg.deb");
            updater->fetchText = [fetch = updater->fetchText, address] (const juce::URL&) {
                return fetch (juce::URL (address));
            };
            updater->check();
            busy = pumpUntil (requested, 15000);
        }
        ASSERT_TRUE (busy) << step;
        juce::Thread::sleep (100); // well inside the step
        stalledPid = marker.loadFileAsString().getIntValue();

        const auto start = juce::Time::getMillisecondCounter();
        updater.reset(); // the window closes
        juce.reset();    // the last instance goes
        shutdownMs = juce::Time::getMillisecondCounter() - start;
    }
    UpdateState::stateFileForTests = juce::File();

    EXPECT_LT (shutdownMs, 3000u) << step;
    if (stalledPid > 0)
    {
        EXPECT_NE (::kill (stalledPid, 0), 0) << step << ": the stalled tool still runs";
    }
}

TEST (UpdaterShutdown, BusyJobsEndOnTheirOwn)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    for (const auto* step : { "gpgv", "dpkg-deb", "package opener", "page opener", "download", "feed" })
    {
        juce::ChildProcess child;
        ASSERT_TRUE (child.start ({ "env", juce::String (stepVariable) + "=" + step, self.getFullPathName(),
                                    "--gtest_filter=UpdaterShutdownChild.BusyStep" }));
        // Its output is far less than a pipe holds, so it never waits for this reader.
        if (! child.waitForProcessToFinish (60000))
        {
            child.kill();
            FAIL() << step << ": the process did not exit";
        }
        const auto output = child.readAllProcessOutput();
        EXPECT_EQ (child.getExitCode(), 0u) << step << "\n" << output;
        EXPECT_FALSE (output.contains ("killing thread by force")) << step;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << step << "\n" << output;
    }
}
} // namespace
