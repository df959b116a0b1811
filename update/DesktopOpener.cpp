#include "update/DesktopOpener.h"

namespace tarnwick
{
bool openWithDesktop (const juce::String& target, int waitMs, const juce::String& opener)
{
    if (target.isEmpty())
        return false;

    juce::ChildProcess process;
    if (! process.start (juce::StringArray { opener, target }, 0))
        return false;
    if (process.waitForProcessToFinish (waitMs))
        return process.getExitCode() == 0;
    return true;
}
} // namespace tarnwick
