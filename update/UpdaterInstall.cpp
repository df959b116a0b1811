/*
 * Decides whether the last answer can be installed and, if so, queues one InstallJob on the pool.
 * All tests and the job use a single copy of that answer, so a newer one arriving meanwhile cannot
 * mix two versions. Refusals are delivered as error events, but a call during a running check or
 * install is dropped silently.
 */
#include "update/Updater.h"

#include "update/InstallJob.h"
#include "update/OsRelease.h"
#include "update/SharedPool.h"
#include "update/UpdateEvents.h"

namespace tarnwick
{
void Updater::install()
{
    UpdateInfo last;
    {
        const juce::ScopedLock sl (core->lock);
        last = core->last;
    }

    if (! last.ok || ! last.newer)
    {
        deliver (this, core, errorEvent ("download", "There is no newer version to install."));
        return;
    }
    // Tested before canInstall, which parseUpdates() also makes false for a system that is too
    // old; the other order would open the page and hide the real reason.
    if (last.osTooOld)
    {
        const auto os = currentOSName();
        deliver (this, core,
                 errorEvent ("os", info.name + " " + last.latest + " needs " + os + " " + last.minMacOS
                                       + " or newer. This computer has " + os + " " + currentOSVersion() + ", so "
                                       + info.name + " " + last.current + " stays as it is."));
        return;
    }
    if (! last.canInstall)
    {
        openPage();
        deliver (this, core,
                 errorEvent ("download", info.name + " " + last.latest
                                             + " can't be installed from here yet, so its page is open in your browser."));
        return;
    }

    {
        const juce::ScopedLock sl (core->lock);
        // Test and set share one lock, so two calls cannot both start a job.
        if (core->checking || core->installing)
            return;
        core->installing = true;
        core->manualPending = false;
    }
    // Cleared only after the claim above: an old Stop must not end this download, and a call that
    // was turned away must not undo the Stop of a running one.
    core->cancelRequested = false;

    InstallJob job { core, this, last, downloadFolder, verifyInstaller, openInstaller, readPackage };
    if (! runOnPool ([job]() mutable { job.run(); }))
    {
        // The job will not run, so the flag is taken back here; left set, it would block later
        // installs.
        const juce::ScopedLock sl (core->lock);
        core->installing = false;
    }
}
} // namespace tarnwick
