/*
 * Sets up the updater's replaceable hooks and turns its public calls into work for the shared
 * update threads. Checks are handed the shared Core along with the updater's address, while skip()
 * queues only copies of the values it needs. The destructor and cancel() first set atomic flags
 * and then look at the transfer in flight under the core's lock.
 */
#include "update/Updater.h"

#include "update/Canceller.h"
#include "update/CheckJobs.h"
#include "update/DesktopOpener.h"
#include "update/FeedFetcher.h"
#include "update/InstallerSignature.h"
#include "update/MakerSite.h"
#include "update/SharedPool.h"
#include "update/UpdateState.h"
#include "update/UserFolders.h"

#include <juce_cryptography/juce_cryptography.h>

namespace tarnwick
{
namespace
{
bool openPackage (const juce::File& package) { return package.existsAsFile() && openWithDesktop (package.getFullPathName()); }

// The opener may take a moment; it never holds up the message thread.
void openInDefaultBrowser (const juce::URL& page)
{
    runOnPool ([address = page.toString (true)] { openWithDesktop (address); });
}
} // namespace

Updater::Updater (PluginInfo product)
    : verifyInstaller (makerSignatureCheck())
    , readPackage (PackageReader {})
    , openInstaller (openPackage)
    , openInBrowser (openInDefaultBrowser)
    , downloadFolder (userDownloadsFolder().getChildFile ("Tarnwick Updates"))
    , info (std::move (product))
    , core (std::make_shared<Core> (info))
{
    // Assigned here and not in the initialiser list because fetchText is declared before info and
    // core, so it would be initialised while both are still unconstructed.
    fetchText = makeFeedFetcher (core, info);
}

Updater::~Updater()
{
    core->alive = false;
    core->cancelRequested = true;

    bool inFlight;
    {
        const juce::ScopedLock sl (core->lock);
        inFlight = core->stream != nullptr;
    }
    if (inFlight)
    {
        // Looks the pool up without creating it, so that closing a window does not start one. With
        // no pool or no watchdog, the stream is cancelled directly from here.
        auto* pool = SharedPool::getInstanceWithoutCreating();
        if (auto* watchdog = pool != nullptr ? pool->watchdog() : nullptr)
            watchdog->adopt (core);
        else
            cancelStreamOf (*core);
    }
}

void Updater::checkIfDue() { queueCachedCheck (core, this, fetchText, info, checkIntervalMs); }

void Updater::check() { startCheck (core, this, fetchText, info, false); }

void Updater::skip()
{
    juce::String version;
    {
        const juce::ScopedLock sl (core->lock);
        version = core->last.latest;
    }
    // Empty until an answer has named a version; nothing is stored then.
    if (version.isEmpty())
        return;

    // Captures copies and not this, so the choice is still saved if the updater is destroyed
    // before the job runs.
    runOnStateQueue ([id = info.id, version] {
        UpdateState::save (id, UpdateState::withSkip (UpdateState::load (id), version));
    });
}

void Updater::cancel()
{
    core->cancelRequested = true;
    const juce::ScopedLock sl (core->lock);
    // Feed checks use the same stream field, so the installing test keeps Stop from cutting off a
    // check. The lock keeps the pointer valid during the call, since Transfer clears it under this
    // lock before destroying the stream.
    if (core->installing && core->stream != nullptr)
        core->stream->cancel();
}

void Updater::openPage()
{
    if (openInBrowser)
        openInBrowser (juce::URL (pageUrl (info.id)));
}

juce::String Updater::sha256Of (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};
    return juce::SHA256 (in).toHexString();
}
} // namespace tarnwick
