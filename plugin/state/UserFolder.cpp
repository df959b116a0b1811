// The per-user folder: Music/Tarnwick/Ostrel/<sub>, seeded once from the older maker folder.
#include "plugin/state/SessionState.h"

juce::File SessionState::userFolder (const juce::String& sub)
{
    // On Linux the user Music folder is the XDG music folder, else ~/Music.
    const auto root = musicRootForTests != juce::File()
                          ? musicRootForTests
                          : juce::File::getSpecialLocation (juce::File::userMusicDirectory);

    auto dir = root.getChildFile ("Tarnwick").getChildFile ("Ostrel").getChildFile (sub);
    if (! dir.isDirectory())
    {
        const auto legacy = root.getChildFile ("QUILLON Audio").getChildFile ("Ostrel").getChildFile (sub);
        if (legacy.isDirectory())
            legacy.copyDirectoryTo (dir);
    }
    dir.createDirectory();
    return dir;
}
