#include "tests/support/CurlTestTrust.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace
{
std::mutex trustLock;
std::string trustedPem;
} // namespace

namespace ostrel::test
{
void trustOnlyCertificateForTests (const juce::File& pem)
{
    const std::lock_guard<std::mutex> l (trustLock);
    trustedPem = pem.getFullPathName().toStdString();
}
} // namespace ostrel::test

// Stands in for libcurl's own function inside this test program (JUCE calls it to start each transfer).
extern "C" CURL* curl_easy_init()
{
    using Init = CURL* (*) ();
    static const auto realInit = reinterpret_cast<Init> (dlsym (RTLD_NEXT, "curl_easy_init"));
    CURL* handle = realInit != nullptr ? realInit() : nullptr;

    const std::lock_guard<std::mutex> l (trustLock);
    if (handle != nullptr && ! trustedPem.empty())
        curl_easy_setopt (handle, CURLOPT_CAINFO, trustedPem.c_str());
    return handle;
}
