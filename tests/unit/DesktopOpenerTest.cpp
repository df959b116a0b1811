// Handing packages and pages to the desktop's opener without a shell.
#include "tests/support/UpdateTestSupport.h"
#include "update/DesktopOpener.h"

#include <gtest/gtest.h>

namespace
{
using ostrel::test::TempFolder;

// Writes small shell scripts that act as the desktop's opener, and checks what openWithDesktop
// hands them and which result it returns. Each script lives in the fixture's temporary folder and
// is passed by full path, so no real opener runs.
class DesktopOpener : public ::testing::Test
{
protected:
    juce::File opener (const juce::String& body) const
    {
        const auto f = folder.path.getChildFile ("opener");
        // No byte-order mark and plain line feeds: either a mark or a carriage return would spoil
        // the #! line.
        f.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n");
        f.setExecutePermission (true);
        return f;
    }

    TempFolder folder;
};

TEST_F (DesktopOpener, TargetReachesTheOpenerAsOneArgument)
{
    const auto record = folder.path.getChildFile ("arguments");
    const auto tool = opener ("for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.getFullPathName() + "'; done");
    // A shell would split this at the spaces and semicolon and run both touch commands.
    const auto target = folder.path.getFullPathName() + "/Ostrel 2.0; $(touch pwned) `touch pwned2`.deb";

    EXPECT_TRUE (tarnwick::openWithDesktop (target, 5000, tool.getFullPathName()));
    // The script writes one line per argument, so a split target would give several lines.
    EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()), juce::StringArray (target));
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (folder.path.getChildFile ("pwned").exists());
}

TEST_F (DesktopOpener, Outcomes)
{
    EXPECT_FALSE (tarnwick::openWithDesktop ("x", 5000, opener ("exit 3").getFullPathName()));
    EXPECT_TRUE (tarnwick::openWithDesktop ("x", 100, opener ("exec sleep 5").getFullPathName())); // still showing it
    EXPECT_FALSE (tarnwick::openWithDesktop ("x", 5000, folder.path.getChildFile ("no-such-opener").getFullPathName()));
    EXPECT_FALSE (tarnwick::openWithDesktop ("", 5000, opener ("exit 0").getFullPathName()));
}
} // namespace
