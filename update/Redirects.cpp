/*
 * Works out where a redirect leads and whether a transfer may go there. redirectTarget only builds
 * an address, whatever its scheme or host; the decision is mayFollowRedirect's, which compares
 * origins.
 */
#include "update/Redirects.h"

#include "update/MakerSite.h"

namespace tarnwick
{
namespace
{
// A reference that names its own scheme ("https:", "http:", "file:" ...).
bool hasScheme (const juce::String& reference)
{
    const auto colon = reference.indexOfChar (':');
    if (colon < 1 || ! juce::CharacterFunctions::isLetter (reference[0]))
        return false;
    // A slash before the colon fails this test, so a path such as a/b:c counts as relative.
    return reference.substring (0, colon).containsOnly (
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-");
}
} // namespace

juce::String redirectTarget (const juce::String& current, const juce::String& location)
{
    const auto reference = location.trim();
    if (reference.isEmpty())
        return {};
    if (hasScheme (reference))
        return reference;

    const auto schemeEnd = current.indexOf ("://");
    if (schemeEnd < 0)
        return {};
    if (reference.startsWith ("//"))
        return current.substring (0, schemeEnd + 1) + reference;

    const auto pathStart = current.indexOfChar (schemeEnd + 3, '/');
    const auto origin = pathStart < 0 ? current : current.substring (0, pathStart);
    if (reference.startsWithChar ('/'))
        return origin + reference;

    // With a current path of /x/y.deb?z=1, w.deb resolves to /x/w.deb. The query goes first,
    // because a slash inside it would move the cut.
    const auto path = pathStart < 0 ? juce::String ("/")
                                    : current.substring (pathStart).upToFirstOccurrenceOf ("?", false, false);
    return origin + path.upToLastOccurrenceOf ("/", true, false) + reference;
}

bool mayFollowRedirect (const juce::String& firstAddress, const juce::String& target)
{
    // Port 443 written or left out gives the same origin. Without the empty check, two addresses
    // that have no https origin would compare equal.
    const auto origin = httpsOriginOf (target);
    return origin.isNotEmpty() && origin == httpsOriginOf (firstAddress);
}
} // namespace tarnwick
