#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The installer package's file name: product name + "-" + version + ".deb", with "/", "\" and ":" removed
// from both so the name stays inside the download folder.
juce::String packageFileName (const juce::String& productName, const juce::String& version);

// The name of the install claim and the cross-process lock for a package: "TarnwickUpdate-" + the
// package name reduced to letters, digits, "." and "-".
juce::String installLockName (const juce::String& packageName);

// A fresh partial-download file beside the target: its name + "." + 12 random hex digits + ".part".
juce::File partialFileFor (const juce::File& target);

// The detached signature beside a package: its name + ".sig".
juce::File signatureFileFor (const juce::File& package);

// Where the maker publishes a package's signature: the package address + ".sig" (before any query).
juce::URL signatureUrlFor (const juce::String& packageUrl);
} // namespace tarnwick
