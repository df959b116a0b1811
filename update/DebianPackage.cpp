/*
 * Asks dpkg-deb for a package's name and version and judges whether it is the update that was
 * offered. The reader runs the tool with its output going to a temporary file, and the parser
 * turns that text into fields. The refusal check compares them with the product, the offer and the
 * installed version, and returns the first mismatch as text.
 */
#include "update/DebianPackage.h"

#include "update/ChildRun.h"
#include "update/StrictText.h"
#include "update/TemporaryFolder.h"
#include "update/VersionRules.h"

namespace tarnwick
{
namespace
{
constexpr juce::int64 maxOutputBytes = 65536;
constexpr int maxShownLength = 64;

// A field as the user may see it: the package is signed, but its text is still not ours.
juce::String shown (const juce::String& value)
{
    // An empty value, one over 64 characters or one with a space or line break becomes the fixed
    // phrase below.
    if (value.isNotEmpty() && value.length() <= maxShownLength
        && value.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.~:-"))
        return value;
    return "an unexpected one";
}
} // namespace

PackageFields parsePackageFields (const juce::String& output)
{
    PackageFields fields;
    bool haveName = false, haveVersion = false;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        // The first line of each kind counts; a later duplicate is ignored.
        if (! haveName && line.startsWith ("Package:"))
        {
            fields.name = line.fromFirstOccurrenceOf (":", false, false).trim();
            haveName = true;
        }
        else if (! haveVersion && line.startsWith ("Version:"))
        {
            // Cuts at the first colon only, so "Version: 1:2.0-1" gives "1:2.0-1".
            fields.version = line.fromFirstOccurrenceOf (":", false, false).trim();
            haveVersion = true;
        }
    }
    return fields;
}

std::optional<PackageFields> PackageReader::operator() (const juce::File& package, juce::String& reason) const
{
    // Declared before the child, so it is destroyed after it: a child still running is killed
    // first.
    const TemporaryFolder folder ("tarnwick-fields-");
    const auto output = folder.path.getChildFile ("fields.txt");

    const juce::StringArray arguments { tool.getFullPathName(), "--field", package.getFullPathName(), "Package",
                                        "Version" };
    ChildRun dpkgDeb (arguments, output);
    if (! dpkgDeb.started())
    {
        reason = "dpkg-deb didn't run";
        return std::nullopt;
    }
    if (! dpkgDeb.waitForExit (timeLimitMs))
    {
        dpkgDeb.kill();
        reason = "dpkg-deb didn't finish reading the package";
        return std::nullopt;
    }
    const auto text = readTextFile (output, maxOutputBytes);
    // A code of 0 in this message means the tool succeeded but its output couldn't be taken as
    // text; -1 means a signal ended it.
    if (dpkgDeb.exitCode() != 0 || ! text.has_value())
    {
        reason = "dpkg-deb couldn't read the package (code " + juce::String (dpkgDeb.exitCode()) + ")";
        return std::nullopt;
    }
    return parsePackageFields (*text);
}

juce::String packageRefusal (const PackageFields& fields, const juce::String& productId, const juce::String& offered,
                             const juce::String& installed)
{
    if (fields.name != productId)
        return "the package is " + shown (fields.name) + ", not " + productId;
    if (fields.version != offered)
        return "the package holds version " + shown (fields.version) + ", not the offered " + offered;
    // The version equals the offered one here, so this refuses an offer of 1.4.0 while 1.5.0, or
    // 1.4.0 itself, is installed.
    if (compareVersions (installed, fields.version) >= 0)
        return "the package holds version " + shown (fields.version) + ", which is not newer than the installed "
               + installed;
    return {};
}
} // namespace tarnwick
