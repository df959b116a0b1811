// Storing page-given data beside other files without replacing a different one.
#include "tests/support/TempFolder.h"
#include "ui/SafeFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Tries the file helpers in a temporary folder: placeWithoutReplacing picks a name and tells
// whether that file already holds the bytes, and writeReplacing stores them. The tests write each
// picked file themselves before they expect its content to be found again. The helper below leaves
// out the terminating zero, so a stored file reads back as exactly the given text.
juce::MemoryBlock bytes (const char* text)
{
    return { text, std::strlen (text) };
}

TEST (SafeFiles, PlacementNeverReplacesADifferentFile)
{
    ostrel::test::TempFolder temp;
    const auto wanted = temp.folder.getChildFile ("Kick.wav");

    auto place = ostrel::files::placeWithoutReplacing (wanted, bytes ("one"));
    ASSERT_TRUE (place.has_value());
    EXPECT_EQ (place->file, wanted);
    EXPECT_FALSE (place->holdsData);
    ASSERT_TRUE (ostrel::files::writeReplacing (place->file, bytes ("one")));

    // The same content is found again; other content goes to the next free " (k)" name.
    place = ostrel::files::placeWithoutReplacing (wanted, bytes ("one"));
    EXPECT_EQ (place->file, wanted);
    EXPECT_TRUE (place->holdsData);

    place = ostrel::files::placeWithoutReplacing (wanted, bytes ("two"));
    EXPECT_EQ (place->file.getFileName(), "Kick (2).wav");
    EXPECT_FALSE (place->holdsData);
    ASSERT_TRUE (ostrel::files::writeReplacing (place->file, bytes ("two")));
    // Takes the third name with a folder, so that new content has to go on to "(4)".
    temp.folder.getChildFile ("Kick (3).wav").createDirectory();

    place = ostrel::files::placeWithoutReplacing (wanted, bytes ("two"));
    EXPECT_EQ (place->file.getFileName(), "Kick (2).wav");
    EXPECT_TRUE (place->holdsData);
    place = ostrel::files::placeWithoutReplacing (wanted, bytes ("three"));
    EXPECT_EQ (place->file.getFileName(), "Kick (4).wav") << "a folder in the way is skipped";

    EXPECT_EQ (wanted.loadFileAsString(), "one");

    // With every name taken there is no place.
    for (int k = 4; k <= 999; ++k)
        temp.folder.getChildFile ("Kick (" + juce::String (k) + ").wav").replaceWithText ("other");
    // "Kick (4).wav" was picked above but not written, so the loop starts there. Now every name up
    // to "(999)" is taken and none holds "three".
    EXPECT_FALSE (ostrel::files::placeWithoutReplacing (wanted, bytes ("three")).has_value());
}

TEST (SafeFiles, AFailedWriteLeavesTheTargetAndNoTemporaryFile)
{
    ostrel::test::TempFolder temp;
    const auto target = temp.folder.getChildFile ("Preset.ostrel");
    ASSERT_TRUE (ostrel::files::writeReplacing (target, bytes ("old")));

    // The callback really writes some text and then returns false through "&& false", which
    // imitates a write that breaks off halfway.
    EXPECT_FALSE (ostrel::files::writeReplacing (target, [] (juce::FileOutputStream& out)
                                                 { return out.writeText ("partial", false, false, nullptr) && false; }));
    EXPECT_EQ (target.loadFileAsString(), "old");
    // The one entry is the target itself, so the partial text was not left under another name.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // The parent folder does not exist, and the write has to report that as a failure.
    EXPECT_FALSE (ostrel::files::writeReplacing (temp.folder.getChildFile ("missing").getChildFile ("x"), bytes ("x")));
}
} // namespace
