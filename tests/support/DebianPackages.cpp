/*
 * Lays out a package tree in a temporary folder, with a control file and one payload file, and has
 * dpkg-deb pack it into the given file.
 */
#include "tests/support/DebianPackages.h"

#include "tests/support/UpdateTestSupport.h"

namespace ostrel::test
{
bool makeDebianPackage (const juce::File& out, const juce::String& name, const juce::String& version,
                        size_t payloadBytes, int seed)
{
    const TempFolder tree;
    const auto control = tree.path.getChildFile ("DEBIAN/control");
    control.getParentDirectory().createDirectory();
    // The explicit "\n" matters: JUCE would otherwise write CRLF line ends.
    control.replaceWithText ("Package: " + name + "\nVersion: " + version
                                 + "\nArchitecture: all\nMaintainer: Test <test@example.invalid>\nDescription: test "
                                   "package\n",
                             false, false, "\n");

    juce::MemoryBlock payload (payloadBytes);
    // The same seed and size give the same bytes; another seed gives different content of equal
    // size.
    juce::Random (seed).fillBitsRandomly (payload.getData(), payload.getSize());
    const auto file = tree.path.getChildFile ("usr/share/ostrel-test/payload.bin");
    file.getParentDirectory().createDirectory();
    file.replaceWithData (payload.getData(), payload.getSize());

    // --root-owner-group records root as the files' owner without needing root to build.
    return runProgram ({ "dpkg-deb", "--build", "-Znone", "--root-owner-group", tree.path.getFullPathName(),
                         out.getFullPathName() })
           == 0;
}
} // namespace ostrel::test
