#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tarnwick
{
// What a Debian package says about itself: its own name and version, read from the package before it is
// opened, so a maker-signed package of another product or an older version is never offered as this one.
struct PackageFields
{
    juce::String name;    // the "Package" field
    juce::String version; // the "Version" field
};

// Reads the fields with dpkg-deb in a child process with a time limit.
struct PackageReader
{
    juce::File tool { "/usr/bin/dpkg-deb" };
    int timeLimitMs = 30000;

    // The fields; nothing when they cannot be read, with `reason` a sentence fragment for the user.
    std::optional<PackageFields> operator() (const juce::File& package, juce::String& reason) const;
};

// The fields of a `dpkg-deb --field` output; empty ones when it names none.
PackageFields parsePackageFields (const juce::String& output);

// Why a package must not be opened as the update offered, as a sentence fragment; "" when it may: its
// name must be the product id and its version exactly the offered one, newer than the installed one.
juce::String packageRefusal (const PackageFields& fields, const juce::String& productId, const juce::String& offered,
                             const juce::String& installed);
} // namespace tarnwick
