#include "update/MakerSite.h"

namespace tarnwick
{
namespace
{
constexpr auto hostCharacters = "abcdefghijklmnopqrstuvwxyz0123456789.-";
}

juce::String makerHost() { return OSTREL_MAKER_HOST; }

juce::String siteRoot() { return "https://" + makerHost(); }

juce::URL feedUrl() { return juce::URL (siteRoot() + "/updates.json"); }

juce::String pageUrl (const juce::String& id)
{
    if (id.length() >= 1 && id.length() <= 40 && id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-"))
        return siteRoot() + "/plugins/" + id + ".html";
    return siteRoot() + "/";
}

juce::String plainHostOf (const juce::String& address)
{
    // As juce::URL holds it: without its "?" query part.
    const auto text = juce::URL (address).toString (false);
    const auto scheme = text.indexOf ("://");
    if (scheme < 0)
        return {};

    auto rest = text.substring (scheme + 3);
    while (rest.startsWithChar ('/'))
        rest = rest.substring (1);

    const auto authority = rest.upToFirstOccurrenceOf ("/", false, false);
    const auto host = authority.upToFirstOccurrenceOf (":", false, false).toLowerCase();
    if (host.isEmpty() || ! host.containsOnly (hostCharacters))
        return {};

    if (authority.containsChar (':'))
    {
        const auto port = authority.fromFirstOccurrenceOf (":", false, false);
        if (port.isEmpty() || ! port.containsOnly ("0123456789"))
            return {};
    }
    return host;
}

bool isOnMakerHost (const juce::String& address)
{
    const auto host = plainHostOf (address);
    return host.isNotEmpty() && (host == makerHost() || host.endsWith ("." + makerHost()));
}
} // namespace tarnwick
