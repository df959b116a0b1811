#pragma once

namespace ostrel::test
{
// A DAW keeps X errors from ending the process; JUCE installs such a handler only in its own
// applications. On a bare X server (no window manager) JUCE's windows ask for atoms that do not
// exist yet, which is harmless unless libX11's default handler exits.
void ignoreXErrors();
} // namespace ostrel::test
