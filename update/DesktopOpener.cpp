#include "update/DesktopOpener.h"

#include "update/ChildRun.h"

namespace tarnwick
{
namespace
{
// An opener still running after this long has long since shown its target.
constexpr int openerLifetimeMs = 10 * 60 * 1000;
} // namespace

bool openWithDesktop (const juce::String& target, int waitMs, const juce::String& opener)
{
    if (target.isEmpty())
        return false;

    ChildRun process (juce::StringArray { opener, target });
    if (! process.started())
        return false;
    if (process.waitForExit (waitMs))
        return process.exitCode() == 0;
    process.leaveRunning (openerLifetimeMs);
    return true;
}
} // namespace tarnwick
