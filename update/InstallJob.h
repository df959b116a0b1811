#pragma once

#include "update/Updater.h"

namespace tarnwick
{
// One install of the last answer's package, run on an update pool thread: claim the package, download
// it (or reuse a verified copy), check its size and SHA-256, fetch its signature, verify it, read its own
// name and version, check its SHA-256 once more and open it. The download folder is the user's alone
// (0700) and the package read-only (0444). Its single result event is delivered at the very end, after
// every file and lock is released.
struct InstallJob
{
    std::shared_ptr<Updater::Core> core;
    Updater* updater = nullptr; // only to address events
    UpdateInfo info;
    juce::File downloadFolder;
    std::function<bool (const juce::File&, juce::String&)> verifyInstaller;
    std::function<bool (const juce::File&)> openInstaller;
    std::function<std::optional<PackageFields> (const juce::File&, juce::String&)> readPackage = PackageReader {};

    void run();

    // Largest package accepted (400 MiB).
    static constexpr juce::int64 maxPackageBytes = 419'430'400;
    // Largest signature accepted.
    static constexpr juce::int64 maxSignatureBytes = 65'536;
};
} // namespace tarnwick
