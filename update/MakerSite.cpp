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

namespace
{
// The host (lower-cased) and port (as written, "" when none) of an address as juce::URL holds it
// (without its "?" query part); false when the authority is not a plain host name with an optional
// numeric port: user names, passwords or any other character give false.
bool splitAuthority (const juce::String& address, juce::String& host, juce::String& port)
{
    const auto text = juce::URL (address).toString (false);
    const auto scheme = text.indexOf ("://");
    if (scheme < 0)
        return false;

    auto rest = text.substring (scheme + 3);
    while (rest.startsWithChar ('/'))
        rest = rest.substring (1);

    const auto authority = rest.upToFirstOccurrenceOf ("/", false, false);
    host = authority.upToFirstOccurrenceOf (":", false, false).toLowerCase();
    port = authority.containsChar (':') ? authority.fromFirstOccurrenceOf (":", false, false) : juce::String();
    if (host.isEmpty() || ! host.containsOnly (hostCharacters))
        return false;
    return ! authority.containsChar (':') || (port.isNotEmpty() && port.containsOnly ("0123456789"));
}
} // namespace

juce::String plainHostOf (const juce::String& address)
{
    juce::String host, port;
    return splitAuthority (address, host, port) ? host : juce::String();
}

juce::String httpsOriginOf (const juce::String& address)
{
    juce::String host, port;
    if (! address.startsWith ("https://") || ! splitAuthority (address, host, port))
        return {};
    return "https://" + host + ":" + juce::String (port.isEmpty() ? 443 : port.getIntValue());
}

bool isOnMakerHost (const juce::String& address)
{
    const auto host = plainHostOf (address);
    return host.isNotEmpty() && (host == makerHost() || host.endsWith ("." + makerHost()));
}
} // namespace tarnwick
