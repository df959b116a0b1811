// The signature check that proves a downloaded package comes from the maker before it is opened.
#include "tests/support/SigningKeys.h"
#include "update/InstallFiles.h"
#include "update/InstallerSignature.h"
#include "update/MakerKey.h"
#include "update/OpenPgpArmor.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnwick;
using ostrel::test::SigningKeys;
using ostrel::test::TempFolder;
using Who = SigningKeys::Who;

// Gives each test a fresh folder with a small package, while the generated keys are shared by the
// whole suite. Tests sign the package, change one thing about the signature, the key or the tool,
// and compare both the verdict and the exact reason.
class InstallerSignature : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { keys = std::make_unique<SigningKeys>(); }
    static void TearDownTestSuite() { keys.reset(); }

    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs with
        // missing keys.
        ASSERT_TRUE (keys->isReady()) << "gpg could not make the test keys";
        package.replaceWithText ("package contents");
    }

    // Builds a check that accepts one signer. The two parts do different work: the keyring holds
    // the keys gpgv can verify with, and the fingerprint says whose signature is accepted.
    static SignatureCheck trusting (Who who)
    {
        SignatureCheck c;
        c.keyring = keys->publicKey (who);
        c.fingerprint = keys->fingerprint (who);
        return c;
    }

    juce::File script (const juce::String& name, const juce::String& body) const
    {
        return ostrel::test::writeScript (folder.path, name, body);
    }

    // A pointer, so that the keys are made when the suite starts and not during static
    // initialisation.
    static inline std::unique_ptr<SigningKeys> keys;
    // Must stay above the two files below: members are initialised in the order of declaration,
    // and both paths are built from this folder.
    TempFolder folder;
    const juce::File package = folder.path.getChildFile ("Ostrel-2.0.0.deb");
    const juce::File signature = signatureFileFor (package);
};

// The steps share one package and one signature file, so their order matters: each step starts
// from what the one before left on disk.
TEST_F (InstallerSignature, GpgvDecides)
{
    juce::String reason;
    ASSERT_TRUE (keys->sign (Who::maker, package, signature));
    EXPECT_TRUE (trusting (Who::maker) (package, reason)) << reason;

    // The same package and signature against another key.
    EXPECT_FALSE (trusting (Who::stranger) (package, reason));
    // The keyring lacks the maker's key here, so the signature can't be verified, yet the reason
    // still names the key that made it.
    EXPECT_EQ (reason, "the installer is signed by someone else (key " + keys->fingerprint (Who::maker) + ")");

    ASSERT_TRUE (keys->sign (Who::stranger, package, signature));
    EXPECT_FALSE (trusting (Who::maker) (package, reason));
    EXPECT_EQ (reason, "the installer is signed by someone else (key " + keys->fingerprint (Who::stranger) + ")");

    // Both keys trusted, but only the maker's fingerprint counts.
    auto both = trusting (Who::maker);
    // A binary keyring is a plain sequence of keys, so appending the bytes adds the second key.
    // The stranger's signature now verifies, and only the fingerprint comparison can refuse it.
    both.keyring.append (keys->publicKey (Who::stranger).getData(), keys->publicKey (Who::stranger).getSize());
    EXPECT_FALSE (both (package, reason));
    EXPECT_EQ (reason, "the installer is signed by someone else (key " + keys->fingerprint (Who::stranger) + ")");

    // Signed again by the maker because the stranger's signature is still in place; otherwise the
    // changed package would be refused for its signer.
    ASSERT_TRUE (keys->sign (Who::maker, package, signature));
    package.appendText ("tampered");
    EXPECT_FALSE (trusting (Who::maker) (package, reason));
    EXPECT_EQ (reason, "the installer isn't signed (its signature doesn't match the file)");

    // An unreadable signature and, further down, a missing file lead to the same reason.
    signature.replaceWithText ("not a signature");
    EXPECT_FALSE (trusting (Who::maker) (package, reason));
    EXPECT_EQ (reason, "the installer isn't signed (no signature)");

    signature.deleteFile();
    EXPECT_FALSE (trusting (Who::maker) (package, reason));
    EXPECT_EQ (reason, "the installer isn't signed (no signature)");
}

TEST_F (InstallerSignature, ToolFailures)
{
    // The signature is good, so each refusal below comes from the tool alone.
    ASSERT_TRUE (keys->sign (Who::maker, package, signature));
    // The last two rows differ in how their output is handled: 300000 bytes are still read and the
    // exit code decides, while 2000000 bytes are refused although the script exits with 0.
    const struct
    {
        juce::File tool;
        juce::String reason;
    } cases[] {
        { folder.path.getChildFile ("missing-gpgv"), "gpgv didn't run" },
        { script ("hanging-gpgv", "exec sleep 10"), "gpgv didn't finish checking the installer" },
        { script ("failing-gpgv", "exit 2"), "gpgv couldn't check the installer (code 2)" },
        // Far more than a pipe holds: it is written to a file, so gpgv ends at once and is judged.
        { script ("chatty-gpgv", "head -c 300000 /dev/zero | tr '\\0' x; exit 2"),
          "gpgv couldn't check the installer (code 2)" },
        { script ("flooding-gpgv", "head -c 2000000 /dev/zero | tr '\\0' x; exit 0"),
          "gpgv couldn't check the installer (its answer couldn't be read)" },
    };
    for (const auto& c : cases)
    {
        auto check = trusting (Who::maker);
        check.tool = c.tool;
        // Far below the 10 s the hanging script sleeps, so that case ends by the time limit and
        // the test stays quick.
        check.timeLimitMs = 300;
        juce::String reason;
        EXPECT_FALSE (check (package, reason));
        EXPECT_EQ (reason, c.reason);
    }
}

TEST_F (InstallerSignature, StatusLinesThatAreHardToMake)
{
    const juce::String fpr = "ABCDEF0123456789ABCDEF0123456789ABCDEF01";
    // The first field after VALIDSIG is the key that signed and the last is its primary key. They
    // differ here, so a match on the first field would fail the accepted rows.
    const auto valid = "[GNUPG:] NEWSIG\n[GNUPG:] GOODSIG 0123456789ABCDEF Maker\n[GNUPG:] VALIDSIG "
                       "1111111111111111111111111111111111111111 2026-01-01 1 0 4 0 22 8 00 "
                       + fpr + "\n";
    const struct
    {
        // Neither the exit code nor the status lines suffice alone: a valid signature with code 1
        // is refused, and so is an expired key with code 0. Of the two ERRSIG rows, only the one
        // followed by NO_PUBKEY blames another signer.
        int exitCode;
        juce::String output;
        bool accepted;
        juce::String reason;
    } cases[] {
        { 0, valid, true, "" }, // signed by a sub-key: the primary key counts
        { 0, valid.replace (fpr, fpr.toLowerCase()), true, "" },
        { 1, valid, false, "gpgv couldn't check the installer (code 1)" },
        { 0, "[GNUPG:] NEWSIG\n[GNUPG:] EXPKEYSIG 0123456789ABCDEF Maker\n", false,
          "the installer isn't signed (its key has expired)" },
        { 0, "[GNUPG:] NEWSIG\n[GNUPG:] REVKEYSIG 0123456789ABCDEF Maker\n", false,
          "the installer isn't signed (its key was revoked)" },
        { 2, "[GNUPG:] NEWSIG\n[GNUPG:] ERRSIG 0123456789ABCDEF 22 8 00 1 4\n", false,
          "gpgv couldn't check the installer (code 2)" },
        { 2, "[GNUPG:] NEWSIG\n[GNUPG:] ERRSIG 0123456789ABCDEF 22 8 00 1 9\n[GNUPG:] NO_PUBKEY 0123456789ABCDEF\n",
          false, "the installer is signed by someone else (key 0123456789ABCDEF)" },
        { 2, "[GNUPG:] NODATA 1\n", false, "the installer isn't signed (no signature)" },
        { 2, "gpgv: can't open file\n", false, "gpgv couldn't check the installer (code 2)" },
    };
    for (const auto& c : cases)
    {
        // Fresh for each row, so a reason left by the row before can't satisfy the comparison.
        juce::String reason;
        EXPECT_EQ (judgeSignature (c.exitCode, c.output, fpr, reason), c.accepted) << c.output;
        EXPECT_EQ (reason, c.reason) << c.output;
    }
}

TEST_F (InstallerSignature, MakerKeyShippedWithThePlugin)
{
    const auto keyFile = folder.path.getChildFile ("maker.gpg");
    const auto key = dearmor (makerKeyArmoured());
    // Stops here if the armoured text can't be decoded, since gpg would then be given an empty
    // file.
    ASSERT_GT (key.getSize(), 0u);
    keyFile.replaceWithData (key.getData(), key.getSize());

    juce::String listing;
    // Lists the key straight from the file without importing it into the user's keyring.
    ASSERT_EQ (ostrel::test::runProgram ({ "gpg", "--batch", "--with-colons", "--show-keys", keyFile.getFullPathName() },
                                         &listing),
               0);
    // In this listing the fingerprint is the tenth field, hence nine colons before it. The closing
    // colon makes the whole field match, not just its beginning.
    EXPECT_TRUE (listing.contains ("fpr:::::::::" + makerKeyFingerprint() + ":")) << listing;
    EXPECT_FALSE (listing.contains ("sec:")); // a public key only

    // A package signed by anyone else is refused by the default check.
    ASSERT_TRUE (keys->sign (Who::maker, package, signature));
    juce::String reason;
    // The maker among the test keys is a generated one, so to the default check with the shipped
    // key it is a stranger.
    EXPECT_FALSE (makerSignatureCheck() (package, reason));
    EXPECT_EQ (reason, "the installer is signed by someone else (key " + keys->fingerprint (Who::maker) + ")");
}

TEST (OpenPgpArmor, MalformedBlocksGiveNothing)
{
    EXPECT_EQ (dearmor ("").getSize(), 0u);
    EXPECT_EQ (dearmor ("-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmDMEazW+bRYJ\n").getSize(), 0u); // no end
    // The well-formed counterpart: AAEC decodes to the three bytes 0, 1 and 2, while the comment
    // header and the checksum line add nothing to the size.
    EXPECT_EQ (dearmor ("-----BEGIN PGP PUBLIC KEY BLOCK-----\nComment: x\n\nAAEC\n=abcd\n-----END PGP PUBLIC KEY BLOCK-----\n")
                   .getSize(),
               3u);
}
} // namespace
