#pragma once

#include "tests/support/UpdateTestSupport.h"

namespace ostrel::test
{
// An HTTPS server on 127.0.0.1 with a certificate made for it, trusted by this test program's curl
// transfers. Serves the files put into root() (see https_test_server.py for the modes).
class LocalHttpsServer
{
public:
    LocalHttpsServer();
    ~LocalHttpsServer();

    bool isRunning() const { return port > 0; }
    juce::File root() const { return folder.path.getChildFile ("files"); }

    // https://127.0.0.1:port/mode/name
    juce::String url (const juce::String& mode, const juce::String& name) const;

    // An answer offering the served file name (fetched in mode) as version 2.0.0 of a product at 1.0.0.
    tarnwick::UpdateInfo packageAnswer (const juce::String& mode, const juce::String& name) const;

    // Every request so far, each {"path", "headers"}.
    std::vector<juce::var> requests() const;

private:
    TempFolder folder;
    juce::ChildProcess process;
    int port = 0;
};
} // namespace ostrel::test
