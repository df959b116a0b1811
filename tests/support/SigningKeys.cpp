/*
 * Runs the gpg program to make two throwaway keys, then exports or signs with the one asked for,
 * picked by its fingerprint. The constructor adds the maker first and the stranger second, the
 * order fingerprint() indexes by. A key that could not be made leaves an empty fingerprint, which
 * isReady() reports, so check that before using the others.
 */
#include "tests/support/SigningKeys.h"

namespace ostrel::test
{
juce::StringArray SigningKeys::gpg (const juce::StringArray& arguments) const
{
    // --yes lets a signature or export replace a file already there.
    juce::StringArray all { "gpg", "--homedir", home.path.getFullPathName(), "--batch", "--yes" };
    all.addArray (arguments);
    return all;
}

juce::String SigningKeys::makeKey (const juce::String& name, const juce::String& email) const
{
    // Without a passphrase, so signing needs no prompt.
    const auto parameters = home.path.getChildFile ("key-parameters");
    // Asks for plain line feeds, as JUCE would otherwise write CRLF.
    parameters.replaceWithText ("%no-protection\nKey-Type: eddsa\nKey-Curve: ed25519\nKey-Usage: sign\nName-Real: "
                                + name + "\nName-Email: " + email + "\nExpire-Date: 0\n%commit\n",
                                false, false, "\n");
    const auto made = runProgram (gpg ({ "--generate-key", parameters.getFullPathName() }));
    parameters.deleteFile();
    if (made != 0)
        return {};

    // Angle brackets make gpg match the exact address.
    const auto userId = "<" + email + ">";
    juce::String listing;
    runProgram (gpg ({ "--with-colons", "--list-keys", userId }), &listing);
    // The first fpr record belongs to the primary key; eight empty fields precede the fingerprint,
    // so "fpr:::::::::AB12:" gives "AB12".
    for (const auto& line : juce::StringArray::fromLines (listing))
        if (line.startsWith ("fpr:"))
            return line.fromFirstOccurrenceOf (":::::::::", false, false).upToFirstOccurrenceOf (":", false, false);
    return {};
}

SigningKeys::SigningKeys()
{
    fingerprints.add (makeKey ("Test Maker", "maker@example.invalid"));
    fingerprints.add (makeKey ("Stranger", "stranger@example.invalid"));
}

// Runs before the home member deletes its folder.
SigningKeys::~SigningKeys() { runProgram ({ "gpgconf", "--homedir", home.path.getFullPathName(), "--kill", "all" }); }

juce::MemoryBlock SigningKeys::publicKey (Who who) const
{
    const auto out = home.path.getChildFile ("export.gpg");
    juce::MemoryBlock key;
    // A failed export returns an empty block.
    if (runProgram (gpg ({ "--output", out.getFullPathName(), "--export", fingerprint (who) })) == 0)
        out.loadFileAsData (key);
    out.deleteFile();
    return key;
}

bool SigningKeys::sign (Who who, const juce::File& file, const juce::File& signature) const
{
    return runProgram (gpg ({ "--local-user", fingerprint (who), "--output", signature.getFullPathName(),
                              "--detach-sign", file.getFullPathName() }))
           == 0;
}
} // namespace ostrel::test
