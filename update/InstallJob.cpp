/*
 * Takes one update from its announced address to the installer and delivers the result at the end.
 * run() takes the claim within this process, then the lock between processes, and hands the work
 * to Steps. Steps reuses or downloads the package, fetches its signature, has it verified,
 * compares its name and version with the offer, and hashes it again just before opening. A step
 * returns a void var to go on, or an event that ends the job. Stop requests are looked for between
 * steps, and run() gives claim and lock back once the steps end.
 */
#include "update/InstallJob.h"

#include "update/Download.h"
#include "update/InstallClaims.h"
#include "update/InstallFiles.h"
#include "update/Transfer.h"
#include "update/UpdateEvents.h"

#include <sys/stat.h>

namespace tarnwick
{
namespace
{
constexpr int claimPollMs = 25;
// Also about as long as a Stop can go unnoticed while another process holds the lock.
constexpr int lockAttemptMs = 200;

struct Files
{
    juce::File package, partial, signature, signaturePartial;
    juce::String lockName;
};

Files filesIn (const juce::File& folder, const PluginInfo& product, const UpdateInfo& info)
{
    // Product "Synth" at 1.2.0 gives "Synth-1.2.0.deb" and "Synth-1.2.0.deb.sig", plus a partial
    // name for each that is random and so new for every job.
    Files f;
    f.package = folder.getChildFile (packageFileName (product.name, info.latest));
    f.partial = partialFileFor (f.package);
    f.signature = signatureFileFor (f.package);
    f.signaturePartial = partialFileFor (f.signature);
    f.lockName = installLockName (f.package.getFileName());
    return f;
}

juce::var downloadError (const juce::String& message) { return errorEvent ("download", message); }

juce::var progressEvent (juce::int64 got, juce::int64 total)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("type", "progress");
    o->setProperty ("got", static_cast<double> (got));
    // This is -1 when neither the update's details nor the server gave a size.
    o->setProperty ("total", static_cast<double> (total));
    return juce::var (o);
}

juce::var openedEvent (const juce::File& package, const juce::String& latest)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("type", "installerOpened");
    o->setProperty ("file", package.getFullPathName());
    o->setProperty ("latest", latest);
    return juce::var (o);
}

const juce::String stalledMessage =
    "The download stopped moving, so it was cancelled. Nothing was installed. Try again later.";

// The download folder and the package are the user's alone, and the package no one's to change.
void keepPrivate (const juce::File& folder) { ::chmod (folder.getFullPathName().toRawUTF8(), 0700); }
void makeReadOnly (const juce::File& package) { ::chmod (package.getFullPathName().toRawUTF8(), 0444); }

// Why a transfer of the package or its signature did not bring it, for the user; void when the caller
// decides (complete, stopped, or a signature that is simply not there).
juce::var transferFailure (const DownloadResult& result, const UpdateInfo& info)
{
    switch (result.end)
    {
        case DownloadEnd::noAnswer:
            return downloadError ("The download didn't start: the server couldn't be reached. Try again, or get it "
                                  "from the plugin's page.");
        case DownloadEnd::badStatus:
            return downloadError ("The download didn't start: the server answered " + juce::String (result.statusCode)
                                  + ". Try again, or get it from the plugin's page.");
        case DownloadEnd::elsewhere:
            return downloadError (
                "The server sent the download to another address, so it was not followed. Nothing was installed.");
        case DownloadEnd::tooBig:
            // Picks the wording by the limit that applied: the announced size when it was within
            // maxPackageBytes, else maxPackageBytes itself.
            return downloadError (info.bytes > 0 && info.bytes <= InstallJob::maxPackageBytes
                                      ? "The download is bigger than Tarnwick said it would be, so it was stopped. "
                                        "Nothing was installed."
                                      : "The download is far bigger than expected, so it was stopped.");
        case DownloadEnd::stalled:
            return downloadError (stalledMessage);
        case DownloadEnd::cutOff:
            return downloadError ("The download was cut off. Try again.");
        case DownloadEnd::writeFailed:
            return downloadError ("The disk is full or not writable.");
        case DownloadEnd::notSaved:
            return downloadError ("The download couldn't be saved.");
        case DownloadEnd::cantWrite:
        case DownloadEnd::complete:
        case DownloadEnd::stopped:
            break;
    }
    return {};
}

// Holds references only, so the job and the file names must outlive it; run() keeps both for as
// long as the steps last.
class Steps
{
public:
    Steps (const InstallJob& j, const Files& f) : job (j), files (f) {}

    // Everything done while the package is claimed and locked; the job's result (void: nothing to deliver).
    juce::var downloadVerifyAndOpen()
    {
        // A package left by an earlier attempt is used again when its hash matches, which saves
        // the download but none of the checks that follow.
        if (isReusable())
            makeReadOnly (files.package);
        else if (const auto failed = downloadPackage(); ! failed.isVoid())
            return failed;
        // A void result can also mean that the core went away, since stoppedEvent() is void then;
        // this test keeps that from passing as success.
        if (isStopped (*job.core))
            return stoppedEvent();

        if (const auto failed = fetchSignature(); ! failed.isVoid())
            return failed;
        return verifyAndOpen();
    }

    juce::var stoppedEvent() const
    {
        return job.core->alive ? downloadError ("Stopped. Nothing was installed.") : juce::var();
    }

private:
    bool isReusable() const
    {
        return files.package.existsAsFile() && Updater::sha256Of (files.package) == job.info.sha256;
    }

    juce::var downloadPackage()
    {
        DownloadRequest request;
        request.url = juce::URL (job.info.url);
        request.headers = userAgentHeader (job.core->info);
        request.partial = files.partial;
        // A package larger than the answer said is cut off as soon as it passes that size.
        request.maxBytes = job.info.bytes > 0 ? juce::jmin (job.info.bytes, InstallJob::maxPackageBytes)
                                              : InstallJob::maxPackageBytes;
        request.expectedBytes = job.info.bytes;
        // Called only from within download() below, so the captured this is still alive.
        request.progress = [this] (juce::int64 got, juce::int64 total) {
            deliver (job.updater, job.core, progressEvent (got, total));
        };

        const auto result = download (job.core, request);
        // These three ends are settled here because transferFailure() returns void for them, which
        // would read as success.
        if (result.end == DownloadEnd::complete)
            return checkAndPlace();
        if (result.end == DownloadEnd::stopped)
            return stoppedEvent();
        if (result.end == DownloadEnd::cantWrite)
            return downloadError ("Couldn't write to " + job.downloadFolder.getFullPathName());
        return transferFailure (result, job.info);
    }

    // Size, checksum, then the finished download moved onto the package name, read-only.
    juce::var checkAndPlace()
    {
        // A larger file was already stopped at maxBytes, so a difference means a short one: 1000
        // bytes were announced, but the server gave its length as 900 and sent 900, which
        // download() calls complete.
        if (job.info.bytes > 0 && files.partial.getSize() != job.info.bytes)
        {
            files.partial.deleteFile();
            return downloadError ("The download was cut off. Try again.");
        }
        // Hashed under the partial name, so a file that fails never takes the package name.
        if (Updater::sha256Of (files.partial) != job.info.sha256)
        {
            files.partial.deleteFile();
            return errorEvent ("verify", "The download doesn't match Tarnwick's checksum, so it was deleted and nothing "
                                         "was installed.");
        }
        // Anything still under this name has failed isReusable(). If the move fails, run() removes
        // the partial file.
        files.package.deleteFile();
        if (! files.partial.moveFileTo (files.package))
            return downloadError ("Couldn't save " + files.package.getFullPathName());
        makeReadOnly (files.package);
        return {};
    }

    // The detached signature, fetched afresh for every install; one left from an earlier attempt is
    // deleted first, so it never decides. A signature that cannot be had leaves the package unsigned.
    juce::var fetchSignature()
    {
        files.signature.deleteFile();

        DownloadRequest request;
        request.url = signatureUrlFor (job.info.url);
        request.headers = userAgentHeader (job.core->info);
        request.partial = files.signaturePartial;
        request.maxBytes = InstallJob::maxSignatureBytes;

        const auto result = download (job.core, request);
        switch (result.end)
        {
            case DownloadEnd::complete:
                files.signaturePartial.moveFileTo (files.signature);
                return {};
            case DownloadEnd::stopped:
                return stoppedEvent();
            // These ends stop the install with a message, while those below go on without a
            // signature file and leave the decision to verifyInstaller.
            case DownloadEnd::stalled:
            case DownloadEnd::elsewhere:
            case DownloadEnd::cutOff:
                return transferFailure (result, job.info);
            case DownloadEnd::noAnswer:
            case DownloadEnd::badStatus:
            case DownloadEnd::cantWrite:
            case DownloadEnd::writeFailed:
            case DownloadEnd::tooBig:
            case DownloadEnd::notSaved:
                return {};
        }
        return {};
    }

    juce::var verifyAndOpen()
    {
        // Also catches a void from fetchSignature() that came from a core that is gone.
        if (isStopped (*job.core))
            return stoppedEvent();

        juce::String reason;
        // Having no verifier counts as a refusal. This comes before readPackage, so the package's
        // fields are read only after it has been verified.
        if (! job.verifyInstaller || ! job.verifyInstaller (files.package, reason))
            return refusedKept (reason);
        if (isStopped (*job.core))
            return stoppedEvent();

        if (const auto refused = refusalOfContents(); ! refused.isVoid())
            return refused;
        if (isStopped (*job.core))
            return stoppedEvent();

        // The last look before it is opened: the bytes are still exactly the ones the answer named.
        if (Updater::sha256Of (files.package) != job.info.sha256)
        {
            files.package.deleteFile();
            return errorEvent ("verify", "The package changed after it was checked, so it was deleted and nothing "
                                         "was installed.");
        }

        // A package that didn't open stays in the folder, since it has passed the checks above;
        // the message says where to find it.
        if (job.openInstaller && job.openInstaller (files.package))
            return openedEvent (files.package, job.info.latest);
        return errorEvent ("open", "Installer didn't open. Double-click " + files.package.getFileName() + " in "
                                       + job.downloadFolder.getFullPathName() + ".");
    }

    // A signed package of another product, or of a version other than the offered, newer one (a
    // rollback), is deleted: it must not be opened from the folder either.
    juce::var refusalOfContents() const
    {
        // Stands when no reader is set; a reader that fails may replace it.
        juce::String reason = "the package couldn't be read";
        const auto fields = job.readPackage ? job.readPackage (files.package, reason) : std::nullopt;
        if (! fields.has_value())
            return refusedKept (reason);

        // With 1.4.0 installed and 1.5.0 offered, a package that says 1.4.0 or 1.6.0 is refused:
        // neither is the offered version.
        const auto refusal = packageRefusal (*fields, job.core->info.id, job.info.latest, job.core->info.version);
        if (refusal.isEmpty())
            return {};
        files.package.deleteFile();
        return errorEvent ("verify", "Nothing was installed: " + refusal + ", so it was deleted.");
    }

    // Leaves the file in place, unlike a mismatch of name, version or hash, which deletes it.
    juce::var refusedKept (const juce::String& reason) const
    {
        return errorEvent ("verify", "Nothing was installed: " + reason + ". The file is in "
                                         + job.downloadFolder.getFullPathName() + ".");
    }

    const InstallJob& job;
    const Files& files;
};

// Waits for this process's claim on the package; false when stopped first.
bool claim (const Updater::Core& core, const juce::String& lockName)
{
    // Tested before the first attempt, so a job stopped early never takes the claim.
    while (! isStopped (core))
    {
        if (InProcessClaims::tryClaim (lockName))
            return true;
        juce::Thread::sleep (claimPollMs);
    }
    return false;
}

// Waits for the cross-process lock on the package; false when stopped first.
bool enter (const Updater::Core& core, juce::InterProcessLock& lock)
{
    // Each attempt gives up after lockAttemptMs, so that a stop is noticed between attempts.
    while (! isStopped (core))
        if (lock.enter (lockAttemptMs))
            return true;
    return false;
}
} // namespace

void InstallJob::run()
{
    downloadFolder.createDirectory();
    // Applied on every run, so a folder that already existed gets mode 0700 too.
    keepPrivate (downloadFolder);
    const auto files = filesIn (downloadFolder, core->info, info);
    Steps steps (*this, files);

    juce::var result;
    // A failed claim leaves nothing to give back, so this branch skips the clean-up.
    if (! claim (*core, files.lockName))
        result = steps.stoppedEvent();
    else
    {
        juce::InterProcessLock crossProcess (files.lockName);
        const bool entered = enter (*core, crossProcess);
        result = entered ? steps.downloadVerifyAndOpen() : steps.stoppedEvent();

        // Still under the lock when it was entered. After a successful move the partial file is
        // already gone; after an early end this clears what is left.
        files.partial.deleteFile();
        files.signaturePartial.deleteFile();
        // Given back in reverse order, so the next job of this process gets the claim only after
        // this one has left the lock.
        if (entered)
            crossProcess.exit();
        InProcessClaims::unclaim (files.lockName);
    }

    {
        // Cleared before the result goes out, so whoever handles the result finds this job already
        // over. The block ends first, so deliver() isn't called with this lock held here.
        const juce::ScopedLock sl (core->lock);
        core->installing = false;
    }
    deliver (updater, core, result);
}
} // namespace tarnwick
