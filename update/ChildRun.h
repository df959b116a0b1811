#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tarnwick
{
// A program the updater runs (gpgv, dpkg-deb, the desktop's opener): started without a shell, with
// standard input from /dev/null and standard output into a file or /dev/null, never into a pipe that a
// chatty child could fill while nobody reads it. Every wait ends early when the update threads close,
// and a child is only ever ended by its own pid, while it is still this process's unreaped child.
class ChildRun
{
public:
    // Starts the program (looked up in PATH when the name has no "/"); standard error is dropped.
    explicit ChildRun (const juce::StringArray& arguments, const juce::File& output = {});

    // Kills and reaps the child if it still runs (unless it was left running).
    ~ChildRun();

    bool started() const noexcept { return child != nullptr; }

    // True when the child exited within ms; false when the time is up or the update threads close
    // first (the child then still runs).
    bool waitForExit (int ms);

    // The exit code once the child has exited; -1 while it runs or when a signal ended it.
    int exitCode() const;

    void kill();

    // Lets a child that is still busy (an opener showing its target) go on without anyone waiting for
    // it: it is reaped when it ends, killed once lifetimeMs have passed or when the update threads close.
    void leaveRunning (int lifetimeMs);

    struct Child;

private:
    std::shared_ptr<Child> child;

    JUCE_DECLARE_NON_COPYABLE (ChildRun)
};

// Reaps the children left running that have ended and kills those past their lifetime (the watchdog
// calls this on every pass).
void tendChildrenLeftRunning();

// Kills and reaps every child left running (the update threads are closing).
void endChildrenLeftRunning();
} // namespace tarnwick
