#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The maker's OpenPGP public key that every update package must be signed with, as shipped with the
// plug-in (a build setting), ASCII-armoured.
juce::String makerKeyArmoured();

// The fingerprint of that key's primary key, 40 upper-case hex digits.
juce::String makerKeyFingerprint();
} // namespace tarnwick
