#include "update/InstallerSignature.h"

#include "update/ChildRun.h"
#include "update/InstallFiles.h"
#include "update/MakerKey.h"
#include "update/OpenPgpArmor.h"
#include "update/StrictText.h"
#include "update/TemporaryFolder.h"

namespace tarnwick
{
namespace
{
// Far more than a signature's status lines take.
constexpr juce::int64 maxStatusBytes = 1'048'576;

// What gpgv's status lines ("[GNUPG:] KEYWORD args...") said about the signatures.
struct GpgvStatus
{
    bool good = false, bad = false, noData = false, errorSig = false, noPublicKey = false;
    juce::String validPrimary; // primary key fingerprint of a valid signature
    juce::String unknownKey;   // fingerprint (or key id) of a signature by a key that is not trusted
    juce::String expiry;       // why a signature by the trusted key no longer counts
};

GpgvStatus readStatus (const juce::String& output)
{
    GpgvStatus s;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        const auto l = line.trim();
        if (! l.startsWith ("[GNUPG:] "))
            continue;

        juce::StringArray t;
        t.addTokens (l.substring (9), " ", "");
        t.removeEmptyStrings();
        const auto& keyword = t[0];

        if (keyword == "GOODSIG")
            s.good = true;
        else if (keyword == "BADSIG")
            s.bad = true;
        else if (keyword == "NODATA")
            s.noData = true;
        else if (keyword == "NO_PUBKEY")
            s.noPublicKey = true;
        else if (keyword == "ERRSIG")
        {
            // ERRSIG keyid pkalgo hashalgo class time rc [fingerprint]
            s.errorSig = true;
            s.unknownKey = t.size() > 7 ? t[7] : t[1];
        }
        else if (keyword == "VALIDSIG")
            // VALIDSIG fingerprint date time expiry version reserved pkalgo hashalgo class [primary fingerprint]
            s.validPrimary = t.size() > 10 ? t[10] : t[1];
        else if (keyword == "EXPKEYSIG")
            s.expiry = "its key has expired";
        else if (keyword == "REVKEYSIG")
            s.expiry = "its key was revoked";
        else if (keyword == "EXPSIG")
            s.expiry = "its signature has expired";
    }
    return s;
}

juce::String normalisedFingerprint (const juce::String& f) { return f.removeCharacters (" ").toUpperCase(); }

} // namespace

bool judgeSignature (int exitCode, const juce::String& output, const juce::String& fingerprint, juce::String& reason)
{
    const auto s = readStatus (output);
    if (s.bad)
        reason = "the installer isn't signed (its signature doesn't match the file)";
    else if (s.errorSig && s.noPublicKey)
        reason = "the installer is signed by someone else (key " + s.unknownKey + ")";
    else if (s.errorSig)
        reason = "gpgv couldn't check the installer (code " + juce::String (exitCode) + ")";
    else if (s.expiry.isNotEmpty())
        reason = "the installer isn't signed (" + s.expiry + ")";
    else if (s.noData)
        reason = "the installer isn't signed (no signature)";
    else if (exitCode == 0 && s.good && s.validPrimary.isNotEmpty())
    {
        if (normalisedFingerprint (s.validPrimary) == normalisedFingerprint (fingerprint))
            return true;
        reason = "the installer is signed by someone else (key " + s.validPrimary + ")";
    }
    else
        reason = "gpgv couldn't check the installer (code " + juce::String (exitCode) + ")";
    return false;
}

bool SignatureCheck::operator() (const juce::File& package, juce::String& reason) const
{
    const auto signature = signatureFileFor (package);
    if (! signature.existsAsFile())
    {
        reason = "the installer isn't signed (no signature)";
        return false;
    }
    if (! tool.existsAsFile())
    {
        reason = "gpgv didn't run";
        return false;
    }

    // Only the trusted key: a home of its own keeps the user's keyrings out of the decision.
    const TemporaryFolder home ("tarnwick-verify-");
    const auto keyFile = home.path.getChildFile ("trusted.gpg");
    keyFile.replaceWithData (keyring.getData(), keyring.getSize());

    // Its status lines go to a file, never a pipe: a signature that makes gpgv talk a lot can neither fill
    // a pipe nobody reads nor hold the job for the whole time limit.
    const auto status = home.path.getChildFile ("status.txt");
    ChildRun gpgv (juce::StringArray { tool.getFullPathName(), "--homedir", home.path.getFullPathName(), "--keyring",
                     keyFile.getFullPathName(), "--status-fd", "1", "--", signature.getFullPathName(),
                     package.getFullPathName() },
                   status);
    if (! gpgv.started())
    {
        reason = "gpgv didn't run";
        return false;
    }
    if (! gpgv.waitForExit (timeLimitMs))
    {
        gpgv.kill();
        reason = "gpgv didn't finish checking the installer";
        return false;
    }
    const auto output = readTextFile (status, maxStatusBytes);
    if (! output.has_value())
    {
        reason = "gpgv couldn't check the installer (its answer couldn't be read)";
        return false;
    }
    return judgeSignature (gpgv.exitCode(), *output, fingerprint, reason);
}

SignatureCheck makerSignatureCheck()
{
    SignatureCheck check;
    check.keyring = dearmor (makerKeyArmoured());
    check.fingerprint = makerKeyFingerprint();
    return check;
}
} // namespace tarnwick
