// The per-user folder and its one-time seeding from the older maker folder.
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;

using UserFolder = StateTest;

TEST_F (UserFolder, CreatedUnderTheMusicRootAndSeededOnceFromTheLegacyFolder)
{
    const auto legacy = music.root.getChildFile ("QUILLON Audio/Ostrel/Presets");
    legacy.getChildFile ("Warm.ostrel").create();
    legacy.getChildFile ("Warm.ostrel").replaceWithText ("{}");

    const auto presets = SessionState::userFolder ("Presets");
    EXPECT_EQ (presets, music.root.getChildFile ("Tarnwick/Ostrel/Presets"));
    EXPECT_EQ (presets.getChildFile ("Warm.ostrel").loadFileAsString(), "{}");

    // Once the folder exists the legacy one is not copied again.
    presets.getChildFile ("Warm.ostrel").deleteFile();
    legacy.getChildFile ("Bright.ostrel").replaceWithText ("{}");
    SessionState::userFolder ("Presets");
    EXPECT_FALSE (presets.getChildFile ("Warm.ostrel").exists());
    EXPECT_FALSE (presets.getChildFile ("Bright.ostrel").exists());

    const auto samples = SessionState::userFolder ("Samples");
    EXPECT_TRUE (samples.isDirectory());
    EXPECT_EQ (samples.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace
