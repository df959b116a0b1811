#pragma once

#include "update/Updater.h"

namespace tarnwick
{
enum class DownloadEnd
{
    complete,    // the whole body is in the partial file
    stopped,     // cancelled by the user or the core is gone; the partial file is deleted
    noStream,    // no connection, or a status other than 0 or 200
    cantWrite,   // the partial file could not be opened
    writeFailed, // a write failed
    tooBig,      // more than maxBytes arrived
    stalled,     // the watchdog cancelled a read that waited longer than the core's stallMs
    notSaved     // the output stream reported an error
};

struct DownloadRequest
{
    juce::URL url;
    juce::String headers;
    juce::File partial;                // written from empty
    juce::int64 maxBytes = 0;          // more than this stops the download
    juce::int64 expectedBytes = 0;     // total for progress, when above 0; else the server's length
    std::function<void (juce::int64 got, juce::int64 total)> progress; // at most once per 120 ms
};

struct DownloadResult
{
    DownloadEnd end = DownloadEnd::noStream;
    int statusCode = 0;
};

// Streams one GET into the partial file under the watchdog, checking for Stop between reads.
DownloadResult download (const std::shared_ptr<Updater::Core>& core, const DownloadRequest& request);

// The user pressed Stop or the updater is gone.
bool isStopped (const Updater::Core& core);
} // namespace tarnwick
