#pragma once

#include <juce_core/juce_core.h>

namespace ostrel::test
{
// Makes every curl transfer started after this call in this test program trust the given PEM
// certificate (and only it), so JUCE's web streams can reach a local HTTPS server. The product's code
// is untouched: the test program alone wraps curl's handle creation.
void trustOnlyCertificateForTests (const juce::File& pem);
} // namespace ostrel::test
