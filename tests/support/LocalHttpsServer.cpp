/*
 * Runs a Python web server as a child process for tests that need real HTTPS. The constructor
 * works in a fixed order: make a certificate with openssl, start the child, read its two ports
 * from its first line of output, then have curl trust the certificate. A failed step returns early
 * and skips the rest. The address builders use those ports, and requests() reads back the log file
 * whose path the child was given.
 */
#include "tests/support/LocalHttpsServer.h"

#include "tests/support/CurlTestTrust.h"

namespace ostrel::test
{
namespace
{
// Blocks until a newline or the end of the output. Reading byte by byte leaves whatever follows
// the line in the pipe. "4001 4002" gives two tokens; no output gives none, and both ports then
// read as 0.
juce::StringArray readLine (juce::ChildProcess& p)
{
    juce::String line;
    char c = 0;
    while (p.readProcessOutput (&c, 1) == 1 && c != '\n')
        line << c;
    return juce::StringArray::fromTokens (line, " ", "");
}

// Every byte but letters and digits as %XX, so a whole address fits in one path segment.
juce::String percentEncoded (const juce::String& text)
{
    juce::String out;
    for (const auto byte : text.toStdString())
    {
        // Unsigned, because a negative char would widen to eight hex digits: byte 0xC3 must give
        // "c3", not "ffffffc3". The 0x80 test below keeps bytes of non-ASCII letters escaped.
        const auto b = static_cast<unsigned char> (byte);
        if (juce::CharacterFunctions::isLetterOrDigit (static_cast<char> (b)) && b < 0x80)
            out << static_cast<char> (b);
        else
            out << "%" << juce::String::toHexString (static_cast<int> (b)).paddedLeft ('0', 2);
    }
    return out;
}
} // namespace

LocalHttpsServer::LocalHttpsServer()
{
    root().createDirectory();
    const auto cert = folder.path.getChildFile ("cert.pem");
    const auto key = folder.path.getChildFile ("key.pem");
    const int made = runProgram ({ "openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                                   "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                   "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key.getFullPathName(),
                                   "-out", cert.getFullPathName() });
    if (made != 0)
        return;

    const auto script = juce::File (OSTREL_TEST_SUPPORT_DIR).getChildFile ("https_test_server.py");
    // Only stdout is captured, so error text from the child cannot get into the port line.
    if (! process.start ({ "python3", script.getFullPathName(), "--root", root().getFullPathName(), "--cert",
                           cert.getFullPathName(), "--key", key.getFullPathName(), "--log",
                           folder.path.getChildFile ("requests.log").getFullPathName() },
                         juce::ChildProcess::wantStdOut))
        return;

    const auto ports = readLine (process);
    port = ports[0].getIntValue();
    plainPort = ports[1].getIntValue();
    // The setting is shared by the whole program: a server made later replaces this certificate
    // for the transfers that follow.
    trustOnlyCertificateForTests (cert);
}

LocalHttpsServer::~LocalHttpsServer()
{
    if (process.isRunning())
    {
        // Waits up to two seconds for the child to end before the members are destroyed.
        process.kill();
        process.waitForProcessToFinish (2000);
    }
}

juce::String LocalHttpsServer::url (const juce::String& mode, const juce::String& name) const
{
    return "https://127.0.0.1:" + juce::String (port) + "/" + mode + "/" + name;
}

juce::String LocalHttpsServer::plainUrl (const juce::String& mode, const juce::String& name) const
{
    return "http://127.0.0.1:" + juce::String (plainPort) + "/" + mode + "/" + name;
}

// Status 302 and location "/a b" end in "redirect/302/%2fa%20b"; the escaped slash keeps the
// location in one segment.
juce::String LocalHttpsServer::redirectUrl (int status, const juce::String& location) const
{
    return url ("redirect", juce::String (status) + "/" + percentEncoded (location));
}

// Here path brings its own leading slash, unlike name in the builders above.
juce::String LocalHttpsServer::urlOnAnotherPort (const juce::String& path) const
{
    return "https://127.0.0.1:" + juce::String (plainPort) + path; // the plain twin speaks no TLS
}

tarnwick::UpdateInfo LocalHttpsServer::packageAnswer (const juce::String& mode, const juce::String& name) const
{
    // Hash and size describe the file as it is at this call, so write the package first; one
    // rewritten later no longer matches the answer.
    const auto served = root().getChildFile (name);
    tarnwick::UpdateInfo u;
    u.ok = u.newer = u.canInstall = true;
    u.current = "1.0.0";
    u.latest = "2.0.0";
    u.url = url (mode, name);
    u.sha256 = tarnwick::Updater::sha256Of (served);
    u.bytes = served.getSize();
    return u;
}

std::vector<juce::var> LocalHttpsServer::requests() const
{
    std::vector<juce::var> found;
    // A log that does not exist yet loads as empty text and gives an empty list.
    for (const auto& line : juce::StringArray::fromLines (folder.path.getChildFile ("requests.log").loadFileAsString()))
        if (line.isNotEmpty())
            found.push_back (juce::JSON::parse (line));
    return found;
}
} // namespace ostrel::test
