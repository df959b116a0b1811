// Showing a folder in the desktop's file browser passes its path as one argument, never to a shell.
#include "tests/support/TempFolder.h"
#include "ui/FolderReveal.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST (FolderReveal, ThePathReachesTheBrowserAsItIs)
{
    ostrel::test::TempFolder temp;
    const auto bin = temp.folder.getChildFile ("bin");
    const auto log = temp.folder.getChildFile ("opened.txt");
    bin.createDirectory();
    const auto fake = bin.getChildFile ("xdg-open");
    fake.replaceWithText ("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + log.getFullPathName() + "'\n", false, false, "\n");
    fake.setExecutePermission (true);

    // If a shell parsed this name, the substitutions or the command after a semicolon would create
    // the pwned files checked below.
    const auto folder = temp.folder.getChildFile ("Presets \"$(touch pwned)\" `touch pwned2` ; touch pwned3");
    ASSERT_TRUE (folder.createDirectory());

    const juce::String savedPath (std::getenv ("PATH"));
    setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    const auto shown = ostrel::showInFileBrowser (folder);
    EXPECT_FALSE (ostrel::showInFileBrowser (temp.folder.getChildFile ("missing")));
    // PATH is restored before the assertion, which would otherwise leave the test with the fake
    // still in place.
    setenv ("PATH", savedPath.toRawUTF8(), 1);
    ASSERT_TRUE (shown);

    for (int i = 0; i < 200 && ! log.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    // The shell creates the log before printf fills it, so an existing file may still be empty for
    // a moment.
    juce::Thread::sleep (20);
    EXPECT_EQ (log.loadFileAsString(), "1|" + folder.getFullPathName());
    for (const auto* name : { "pwned", "pwned2", "pwned3" })
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists()) << name;
}
} // namespace
