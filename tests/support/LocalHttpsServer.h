#pragma once

#include "tests/support/UpdateTestSupport.h"

namespace ostrel::test
{
// An HTTPS server on 127.0.0.1 with a certificate made for it, trusted by this test program's curl
// transfers, and a plain HTTP twin on another port. Serves the files put into root() (see
// https_test_server.py for the modes).
class LocalHttpsServer
{
public:
    LocalHttpsServer();
    ~LocalHttpsServer();

    bool isRunning() const { return port > 0; }
    juce::File root() const { return folder.path.getChildFile ("files"); }

    // https://127.0.0.1:port/mode/name
    juce::String url (const juce::String& mode, const juce::String& name) const;

    // http://127.0.0.1:plain port/mode/name
    juce::String plainUrl (const juce::String& mode, const juce::String& name) const;

    // An https address answered by a redirect with this status and Location.
    juce::String redirectUrl (int status, const juce::String& location) const;

    // https://127.0.0.1:a free port other than the server's/path, where nothing listens.
    juce::String urlOnAnotherPort (const juce::String& path) const;

    // An answer offering the served file name (fetched in mode) as version 2.0.0 of a product at 1.0.0.
    tarnwick::UpdateInfo packageAnswer (const juce::String& mode, const juce::String& name) const;

    // Every request so far, each {"scheme", "path", "headers"}.
    std::vector<juce::var> requests() const;

private:
    TempFolder folder;
    juce::ChildProcess process;
    int port = 0, plainPort = 0;
};
} // namespace ostrel::test
