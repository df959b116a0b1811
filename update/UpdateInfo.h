#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The result of one update answer, online or cached. Copied by value.
struct UpdateInfo
{
    bool ok = false;         // the answer held a usable entry (a valid latest version)
    bool newer = false;      // latest is higher than current
    bool skipped = false;    // the user chose to skip exactly this latest version
    bool canInstall = false; // the package may be downloaded and installed from inside the plug-in
    bool osTooOld = false;   // the latest version needs a newer system than the running one
    juce::String current;    // installed version
    juce::String latest;     // newest version the answer names
    juce::String notes;      // release notes, at most 400 characters
    juce::String url;        // address of the installer package
    juce::String sha256;     // expected SHA-256 of the package, 64 lower-case hex digits
    juce::String page;       // the product page
    juce::String minMacOS;   // lowest system version the latest version needs, "" when unknown
    juce::int64 bytes = 0;     // expected package size, 0 when unknown
    juce::int64 checkedAt = 0; // when the answer was fetched, ms since 1970 UTC, 0 when unknown

    // The "info" event for the page; url and sha256 never leave the native side.
    juce::var toVar() const;
};

// A JSON number (or numeric text) as a 64-bit integer, truncated; 0 when it is not a finite number in range.
juce::int64 int64FromJson (const juce::var& value);
} // namespace tarnwick
