#pragma once

#include "tests/support/UpdateTestSupport.h"

namespace ostrel::test
{
// Two OpenPGP signing keys made for a test ("maker" and "stranger") in a GnuPG home of their own.
class SigningKeys
{
public:
    enum class Who
    {
        maker,
        stranger
    };

    SigningKeys();
    ~SigningKeys(); // stops the home's gpg-agent and removes the home

    bool isReady() const { return fingerprint (Who::maker).isNotEmpty() && fingerprint (Who::stranger).isNotEmpty(); }
    juce::String fingerprint (Who who) const { return fingerprints[who == Who::maker ? 0 : 1]; }
    juce::MemoryBlock publicKey (Who who) const;

    // Writes a detached signature of the file.
    bool sign (Who who, const juce::File& file, const juce::File& signature) const;

private:
    juce::StringArray gpg (const juce::StringArray& arguments) const;
    juce::String makeKey (const juce::String& name, const juce::String& email) const;

    TempFolder home;
    juce::StringArray fingerprints;
};
} // namespace ostrel::test
