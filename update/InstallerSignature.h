#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// Proves a downloaded package comes from the maker before it is opened: gpgv checks the detached
// signature beside it (signatureFileFor) against the trusted key alone, in a child process with a time
// limit, and its exit code and status output decide.
struct SignatureCheck
{
    juce::MemoryBlock keyring;                 // the trusted public key, binary OpenPGP packets
    juce::String fingerprint;                  // primary key fingerprint a good signature must name
    juce::File tool { "/usr/bin/gpgv" };
    int timeLimitMs = 30000;

    // True when the package may be opened; otherwise `reason` holds a sentence fragment for the user.
    bool operator() (const juce::File& package, juce::String& reason) const;
};

// The check against the maker's key shipped with the plug-in.
SignatureCheck makerSignatureCheck();

// The decision on one gpgv run from its exit code and its "--status-fd" output.
bool judgeSignature (int exitCode, const juce::String& output, const juce::String& fingerprint, juce::String& reason);
} // namespace tarnwick
