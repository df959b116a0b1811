#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The maker's web host (a build setting), e.g. "tarnwick.audio".
juce::String makerHost();

// "https://" + the maker's host.
juce::String siteRoot();

// The update feed: the site root + "/updates.json".
juce::URL feedUrl();

// The product page for an id of 1 to 40 characters from a-z, 0-9 and "-"; the site root + "/" otherwise.
juce::String pageUrl (const juce::String& id);

// The lower-cased host of an address, "" when it is not a plain host name (optionally with a port):
// user names, passwords or any other character in the authority give "".
juce::String plainHostOf (const juce::String& address);

// "https://" + host + ":" + port (443 when none is written) of an https address with a plain host; ""
// for any other address. Two addresses with the same origin reach the same server.
juce::String httpsOriginOf (const juce::String& address);

// Whether the address is served by the maker's host or one of its sub-domains.
bool isOnMakerHost (const juce::String& address);
} // namespace tarnwick
