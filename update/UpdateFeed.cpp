/*
 * Turns the JSON text of a feed into an UpdateInfo for one product. An invalid version ends the
 * parse early with ok still false, while other bad fields only clear a value or keep canInstall
 * false. The shorter parseUpdates() looks up the running system and the longer one does the work,
 * so the rules can be run against a given system.
 */
#include "update/UpdateFeed.h"

#include "update/MakerSite.h"
#include "update/OsRelease.h"
#include "update/StrictText.h"
#include "update/VersionRules.h"

namespace tarnwick
{
namespace
{
constexpr int maxNotes = 400;

bool isValidVersion (const juce::String& v)
{
    // "1.2.0-beta2" passes; "1.2.0-RC1" and "1.2.0+5" do not. The lower bound is needed because
    // containsOnly() is true for an empty string.
    return v.length() >= 1 && v.length() <= 32 && v.containsOnly ("0123456789.-abcdefghijklmnopqrstuvwxyz");
}

juce::String minimumSystem (const juce::var& value)
{
    const auto v = value.toString().trim();
    // Text such as "12 or later" becomes "", which counts as no known minimum and so does not hold
    // the update back.
    return v.length() <= 12 && v.containsOnly ("0123456789.") ? v : juce::String();
}

// An os-release ID: lower-case letters, digits, ".", "_" and "-".
juce::String systemId (const juce::var& value)
{
    const auto v = value.toString().trim();
    return v.length() <= 32 && v.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789._-") ? v : juce::String();
}

bool isSha256 (const juce::String& s) { return s.length() == 64 && s.containsOnly ("0123456789abcdef"); }
} // namespace

juce::var feedEntry (const juce::String& text, const juce::String& id)
{
    if (id.isEmpty())
        return {};
    return parseJsonWithin (text, maxFeedNesting).getProperty (juce::Identifier (id), {});
}

UpdateInfo parseUpdates (const juce::String& text, const PluginInfo& info)
{
    return parseUpdates (text, info, RunningSystem { currentOSId(), currentOSVersion() });
}

UpdateInfo parseUpdates (const juce::String& text, const PluginInfo& info, const RunningSystem& running)
{
    UpdateInfo u;
    u.current = info.version;
    u.page = pageUrl (info.id);

    const auto entry = feedEntry (text, info.id);
    const auto version = entry["version"].toString().trim();
    if (! isValidVersion (version))
        return u;

    u.ok = true;
    u.latest = version;
    u.newer = compareVersions (u.current, u.latest) < 0;
    u.notes = entry["notes"].toString().substring (0, maxNotes);
    u.minMacOS = minimumSystem (entry["minMacOS"]);
    const auto minimumFor = systemId (entry["minOSId"]);
    // With minOSId "debian" and minimum "13", a running debian 12 compares as lower and is too
    // old. If the running version is unknown, the update is not held back.
    u.osTooOld = u.newer && u.minMacOS.isNotEmpty() && minimumFor.isNotEmpty() && minimumFor == running.id
                 && running.version.isNotEmpty() && compareVersions (running.version, u.minMacOS) < 0;

    const auto pkg = entry["pkg"];
    u.url = pkg["url"].toString();
    // Lower-cased so that a digest written in capitals passes isSha256() and has the same form as
    // the one sha256Of() returns.
    u.sha256 = pkg["sha256"].toString().trim().toLowerCase();
    u.bytes = int64FromJson (pkg["bytes"]);

    // This does not look at newer, so install() has to test that separately.
    u.canInstall = ! u.osTooOld && u.url.startsWith ("https://") && isOnMakerHost (u.url) && isSha256 (u.sha256);
    u.checkedAt = juce::Time::currentTimeMillis();
    return u;
}
} // namespace tarnwick
