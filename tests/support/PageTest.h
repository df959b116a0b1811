#pragma once

// Fixture for tests of the page protocol: a processor, the channel the page talks to, and the
// window stand-in that records what the channel sends; the user folder is a temporary one.
#include "tests/support/AudioPathAccess.h"
#include "tests/support/PageRecorder.h"
#include "tests/support/StateTestSupport.h"
#include "ui/PageChannel.h"

namespace ostrel::test
{
inline juce::var json (const char* text)
{
    return juce::JSON::parse (juce::String::fromUTF8 (text));
}

class PageTest : public StateTest
{
protected:
    void send (const char* eventId, const juce::var& payload = json ("{}")) { channel.dispatch (eventId, payload); }

    OstrelProcessor proc { Deliverable::audioEffect };
    PageRecorder page;
    PageChannel channel { proc, page.host() };
};
} // namespace ostrel::test
