#pragma once

#include "update/Updater.h"

namespace tarnwick
{
enum class DownloadEnd
{
    complete,    // the whole body is in the partial file
    stopped,     // cancelled by the user, the core is gone or the update threads close; the partial file is deleted
    noAnswer,    // no connection, or no answer in time
    badStatus,   // the server answered with a status other than 200
    elsewhere,   // the server sent the transfer to another address (not followed)
    cantWrite,   // the partial file could not be opened
    writeFailed, // a write failed
    tooBig,      // more than maxBytes arrived
    stalled,     // less than minProgressBytes arrived within the core's stallMs
    cutOff,      // the body ended before the length the server gave
    notSaved     // the output stream reported an error
};

struct DownloadRequest
{
    juce::URL url;
    juce::String headers;
    juce::File partial;                // written from empty
    juce::int64 maxBytes = 0;          // more than this stops the download at once
    juce::int64 expectedBytes = 0;     // total for progress, when above 0; else the server's length
    std::function<void (juce::int64 got, juce::int64 total)> progress; // at most once per 120 ms
};

struct DownloadResult
{
    DownloadEnd end = DownloadEnd::noAnswer;
    int statusCode = 0;
};

// Streams one GET into the partial file under the watchdog, checking for Stop between reads. Every end
// but complete leaves no partial file behind.
DownloadResult download (const std::shared_ptr<Updater::Core>& core, const DownloadRequest& request);

// The user pressed Stop, the updater is gone or the update threads close.
bool isStopped (const Updater::Core& core);

// A transfer that brings less than this within the core's stallMs has stopped moving.
constexpr juce::int64 minProgressBytes = 1024;
} // namespace tarnwick
