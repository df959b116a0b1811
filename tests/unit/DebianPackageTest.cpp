// Reading a package's own name and version before it is opened, and what they must be.
#include "tests/support/DebianPackages.h"
#include "tests/support/UpdateTestSupport.h"
#include "update/DebianPackage.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnwick;
using ostrel::test::TempFolder;

// Builds small packages and shell scripts in a temporary folder, runs PackageReader on them, and
// checks the wording packageRefusal gives for a name and version. The reader reports a failure as
// an empty optional plus a reason, so the tests compare the text as well as the outcome. The
// fixture serves the tests that touch the disk; the rule test works on plain strings and needs no
// folder.
class DebianPackage : public ::testing::Test
{
protected:
    juce::File script (const juce::String& name, const juce::String& body) const
    {
        return ostrel::test::writeScript (folder.path, name, body);
    }

    TempFolder folder;
    // Must stay below folder, because members are initialised in declaration order and this path
    // is built from it.
    const juce::File package = folder.path.getChildFile ("Ostrel-2.0.0.deb");
};

TEST_F (DebianPackage, FieldsComeFromThePackage)
{
    ASSERT_TRUE (ostrel::test::makeDebianPackage (package, "ostrel", "2.0.0~rc1", 1024));
    juce::String reason;
    const auto fields = PackageReader {} (package, reason);
    // Asserted, not just expected, since the next lines dereference the optional.
    ASSERT_TRUE (fields.has_value()) << reason;
    EXPECT_EQ (fields->name, "ostrel");
    EXPECT_EQ (fields->version, "2.0.0~rc1");
}

TEST_F (DebianPackage, ToolFailures)
{
    package.replaceWithText ("not a package");
    // The hanging script uses exec so that sleep takes the shell's place and is itself the process
    // being waited for.
    const struct
    {
        juce::File tool;
        juce::String reason;
    } cases[] {
        { juce::File ("/usr/bin/dpkg-deb"), "dpkg-deb couldn't read the package (code 2)" },
        { folder.path.getChildFile ("missing-dpkg-deb"), "dpkg-deb didn't run" },
        { script ("hanging-dpkg-deb", "exec sleep 10"), "dpkg-deb didn't finish reading the package" },
    };
    for (const auto& c : cases)
    {
        // The limit of 300 has to run out before the ten-second sleep does, or the last case would
        // give another reason.
        const PackageReader read { c.tool, 300 };
        juce::String reason;
        EXPECT_FALSE (read (package, reason).has_value()) << c.reason;
        EXPECT_EQ (reason, c.reason);
    }
}

TEST (DebianPackageRules, OnlyTheOfferedNewerVersionOfThisProduct)
{
    // Versions are compared as exact text: 2.0.0-1 is refused although it starts with the offered
    // 2.0.0. A name holding markup is not echoed in the message.
    const struct
    {
        PackageFields fields;
        juce::String refusal;
    } cases[] {
        { { "ostrel", "2.0.0" }, "" },
        { { "ostrel", "1.0.0" }, "the package holds version 1.0.0, not the offered 2.0.0" },
        { { "ostrel", "2.0.0-1" }, "the package holds version 2.0.0-1, not the offered 2.0.0" },
        { { "ostrel", "" }, "the package holds version an unexpected one, not the offered 2.0.0" },
        { { "ostrel-midi", "2.0.0" }, "the package is ostrel-midi, not ostrel" },
        { { "<b>x</b>", "2.0.0" }, "the package is an unexpected one, not ostrel" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (packageRefusal (c.fields, "ostrel", "2.0.0", "1.0.0"), c.refusal)
            << c.fields.name << " " << c.fields.version;

    // Held and offered versions agree here, so what refuses is the comparison with the installed
    // one.
    EXPECT_EQ (packageRefusal ({ "ostrel", "1.0.0" }, "ostrel", "1.0.0", "1.0.0"),
               "the package holds version 1.0.0, which is not newer than the installed 1.0.0");
    // When a field is repeated the first one counts, so the later "other" is ignored.
    EXPECT_EQ (parsePackageFields ("Package: ostrel\nVersion: 2.0.0\nPackage: other\n").name, "ostrel");
}
} // namespace
