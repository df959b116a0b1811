#include "update/InstallJob.h"

#include "update/Download.h"
#include "update/InstallClaims.h"
#include "update/InstallFiles.h"
#include "update/Transfer.h"
#include "update/UpdateEvents.h"

namespace tarnwick
{
namespace
{
constexpr int claimPollMs = 25;
constexpr int lockAttemptMs = 200;

struct Files
{
    juce::File package, partial, signature, signaturePartial;
    juce::String lockName;
};

Files filesIn (const juce::File& folder, const PluginInfo& product, const UpdateInfo& info)
{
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

class Steps
{
public:
    Steps (const InstallJob& j, const Files& f) : job (j), files (f) {}

    // Everything done while the package is claimed and locked; the job's result (void: nothing to deliver).
    juce::var downloadVerifyAndOpen()
    {
        if (! isReusable())
            if (const auto failed = downloadPackage(); ! failed.isVoid())
                return failed;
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
        request.maxBytes = InstallJob::maxPackageBytes;
        request.expectedBytes = job.info.bytes;
        request.progress = [this] (juce::int64 got, juce::int64 total) {
            deliver (job.updater, job.core, progressEvent (got, total));
        };

        const auto result = download (job.core, request);
        switch (result.end)
        {
            case DownloadEnd::complete:
                return checkAndPlace();
            case DownloadEnd::stopped:
                return stoppedEvent();
            case DownloadEnd::noStream:
                return downloadError ("The download didn't start (" + juce::String (result.statusCode)
                                      + "). Try again, or get it from the plugin's page.");
            case DownloadEnd::cantWrite:
                return downloadError ("Couldn't write to " + job.downloadFolder.getFullPathName());
            case DownloadEnd::writeFailed:
                return downloadError ("The disk is full or not writable.");
            case DownloadEnd::tooBig:
                return downloadError ("The download is far bigger than expected, so it was stopped.");
            case DownloadEnd::stalled:
                return downloadError (stalledMessage);
            case DownloadEnd::notSaved:
                return downloadError ("The download couldn't be saved.");
        }
        return downloadError ("The download couldn't be saved.");
    }

    // Size, checksum, then the finished download moved onto the package name.
    juce::var checkAndPlace()
    {
        if (job.info.bytes > 0 && files.partial.getSize() != job.info.bytes)
        {
            files.partial.deleteFile();
            return downloadError ("The download was cut off. Try again.");
        }
        if (Updater::sha256Of (files.partial) != job.info.sha256)
        {
            files.partial.deleteFile();
            return errorEvent (
                "verify", "The download doesn't match Tarnwick's checksum, so it was deleted and nothing was installed.");
        }
        files.package.deleteFile();
        if (! files.partial.moveFileTo (files.package))
            return downloadError ("Couldn't save " + files.package.getFullPathName());
        return {};
    }

    // The detached signature, fetched afresh for every install. When it cannot be had, the one already
    // beside the package (if any) stays: the check decides on the package's contents either way.
    juce::var fetchSignature()
    {
        DownloadRequest request;
        request.url = signatureUrlFor (job.info.url);
        request.headers = userAgentHeader (job.core->info);
        request.partial = files.signaturePartial;
        request.maxBytes = InstallJob::maxSignatureBytes;

        switch (download (job.core, request).end)
        {
            case DownloadEnd::complete:
                files.signature.deleteFile();
                files.signaturePartial.moveFileTo (files.signature);
                return {};
            case DownloadEnd::stopped:
                return stoppedEvent();
            case DownloadEnd::stalled:
                return downloadError (stalledMessage);
            case DownloadEnd::noStream:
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
        if (isStopped (*job.core))
            return stoppedEvent();

        juce::String reason;
        if (! job.verifyInstaller || ! job.verifyInstaller (files.package, reason))
            return errorEvent ("verify", "Nothing was installed: " + reason + ". The file is in "
                                             + job.downloadFolder.getFullPathName() + ".");
        if (isStopped (*job.core))
            return stoppedEvent();

        if (job.openInstaller && job.openInstaller (files.package))
            return openedEvent (files.package, job.info.latest);
        return errorEvent ("open", "Installer didn't open. Double-click " + files.package.getFileName()
                                       + " in Downloads/Tarnwick Updates.");
    }

    const InstallJob& job;
    const Files& files;
};

// Waits for this process's claim on the package; false when stopped first.
bool claim (const Updater::Core& core, const juce::String& lockName)
{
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
    while (! isStopped (core))
        if (lock.enter (lockAttemptMs))
            return true;
    return false;
}
} // namespace

void InstallJob::run()
{
    downloadFolder.createDirectory();
    const auto files = filesIn (downloadFolder, core->info, info);
    Steps steps (*this, files);

    juce::var result;
    if (! claim (*core, files.lockName))
        result = steps.stoppedEvent();
    else
    {
        juce::InterProcessLock crossProcess (files.lockName);
        const bool entered = enter (*core, crossProcess);
        result = entered ? steps.downloadVerifyAndOpen() : steps.stoppedEvent();

        files.partial.deleteFile();
        files.signaturePartial.deleteFile();
        if (entered)
            crossProcess.exit();
        InProcessClaims::unclaim (files.lockName);
    }

    {
        const juce::ScopedLock sl (core->lock);
        core->installing = false;
    }
    deliver (updater, core, result);
}
} // namespace tarnwick
