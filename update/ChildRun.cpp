/*
 * Runs child processes and sees to it that they are reaped. A ChildRun holds a shared Child, whose
 * lock covers each signal and each waitpid(). Destroying a ChildRun kills its child unless
 * leaveRunning() has moved it to a process-wide list. tendChildrenLeftRunning() removes entries
 * from that list as they end or outlive their time, and endChildrenLeftRunning() kills and removes
 * them all.
 */
#include "update/ChildRun.h"

#include "update/SharedPool.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace tarnwick
{
namespace
{
constexpr int pollMs = 10;
} // namespace

// The pid stays ours until it is reaped, so it is only signalled before that, under the lock.
struct ChildRun::Child
{
    explicit Child (pid_t p) : pid (p) {}

    // True once the child has ended and is reaped.
    bool hasEnded()
    {
        const std::lock_guard<std::mutex> l (lock);
        if (! reaped)
        {
            int status = 0;
            // With WNOHANG the call returns 0 while the child runs; neither branch applies then
            // and reaped stays false.
            const auto r = ::waitpid (pid, &status, WNOHANG);
            if (r == pid)
                setReaped (status);
            else if (r < 0 && errno == ECHILD) // reaped by someone else: nothing left to signal
                reaped = true;
        }
        return reaped;
    }

    // Only sends the signal; a later hasEnded() or killAndReap() collects the status.
    void kill()
    {
        const std::lock_guard<std::mutex> l (lock);
        if (! reaped)
            ::kill (pid, SIGKILL);
    }

    void killAndReap()
    {
        const std::lock_guard<std::mutex> l (lock);
        if (reaped)
            return;
        ::kill (pid, SIGKILL);
        int status = 0;
        pid_t r;
        // Blocks with the lock held until the killed child is collected. A signal to this thread
        // may interrupt the call, which is then repeated so that no zombie stays behind.
        while ((r = ::waitpid (pid, &status, 0)) < 0 && errno == EINTR)
            ;
        if (r == pid)
            setReaped (status);
        else
            reaped = true;
    }

    int exitCode()
    {
        const std::lock_guard<std::mutex> l (lock);
        return code;
    }

private:
    void setReaped (int status)
    {
        reaped = true;
        // An exit with 3 gives 3. A child ended by a signal gives -1, the same value as one whose
        // status is unknown.
        code = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }

    const pid_t pid;
    std::mutex lock;
    bool reaped = false;
    int code = -1;
};

namespace
{
struct LeftRunning
{
    struct Entry
    {
        std::shared_ptr<ChildRun::Child> child;
        // Wall-clock milliseconds, compared with currentTimeMillis().
        juce::int64 endsAt;
    };

    std::mutex lock;
    std::vector<Entry> entries;
};

// Never destroyed: a child may be handed over from any thread until the process ends.
LeftRunning& leftRunning()
{
    static auto* list = new LeftRunning();
    return *list;
}

std::shared_ptr<ChildRun::Child> spawn (const juce::StringArray& arguments, const juce::File& output)
{
    // argv[0] is used below, so an empty list can't be started; once the update threads are
    // closing, no new child is started either.
    if (arguments.isEmpty() || updateThreadsClosing())
        return {};

    std::vector<std::string> words;
    for (const auto& a : arguments)
        words.push_back (a.toStdString());
    // Filled only after words is complete: the pointers lead into its strings, and a growing
    // vector could move them.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    const auto outputPath = output == juce::File() ? std::string ("/dev/null") : output.getFullPathName().toStdString();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // File actions run in the order they were added, so this comes after 0, 1 and 2 are set up and
    // leaves those open.
    posix_spawn_file_actions_addclosefrom_np (&actions, 3); // none of the host's files
#endif

    // The host's blocked and ignored signals are not the child's business.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t none, all;
    sigemptyset (&none);
    sigfillset (&all);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setsigdefault (&attributes, &all);
    // The mask and the default set above take effect only with these flags.
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // Looks argv[0] up in PATH when it has no slash, and returns the error number instead of
    // setting errno.
    const auto failed = posix_spawnp (&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    if (failed != 0 || pid <= 0)
        return {};
    return std::make_shared<ChildRun::Child> (pid);
}
} // namespace

// A failed start leaves child null; waitForExit() then returns true at once and exitCode() gives
// -1.
ChildRun::ChildRun (const juce::StringArray& arguments, const juce::File& output) : child (spawn (arguments, output))
{
}

ChildRun::~ChildRun()
{
    if (child != nullptr)
        child->killAndReap();
}

bool ChildRun::waitForExit (int ms)
{
    if (child == nullptr)
        return true;

    // A negative ms counts as 0 and still tests the child once. With 25 ms the sleeps are about
    // 10, 10 and 5 ms; the signed difference below keeps this right when the counter wraps.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, ms));
    for (;;)
    {
        if (child->hasEnded())
            return true;
        const auto now = juce::Time::getMillisecondCounter();
        // Tested after hasEnded(), so a child that ended just in time still counts. Closing
        // threads cut the wait short, and the child keeps running.
        if (updateThreadsClosing() || static_cast<juce::int32> (end - now) <= 0)
            return false;
        juce::Thread::sleep (juce::jmin (pollMs, static_cast<int> (end - now)));
    }
}

// hasEnded() has to come first, since it collects the status that exitCode() of the child returns.
int ChildRun::exitCode() const { return child != nullptr && child->hasEnded() ? child->exitCode() : -1; }

void ChildRun::kill()
{
    if (child != nullptr)
        child->kill();
}

void ChildRun::leaveRunning (int lifetimeMs)
{
    if (child == nullptr || child->hasEnded())
        return;

    auto& list = leftRunning();
    const std::lock_guard<std::mutex> l (list.lock);
    // The move leaves child null, so the destructor no longer kills it.
    list.entries.push_back ({ std::move (child), juce::Time::currentTimeMillis() + lifetimeMs });
}

void tendChildrenLeftRunning()
{
    auto& list = leftRunning();
    const auto now = juce::Time::currentTimeMillis();
    // The list lock is taken before a child's lock, and no code here takes them the other way
    // round.
    const std::lock_guard<std::mutex> l (list.lock);
    std::erase_if (list.entries, [now] (const LeftRunning::Entry& e) {
        if (e.child->hasEnded())
            return true;
        // A child handed over at 100000 with a lifetime of 5000 is left alone until 105000 and
        // killed by the first pass from then on.
        if (now < e.endsAt)
            return false;
        e.child->killAndReap();
        return true;
    });
}

void endChildrenLeftRunning()
{
    auto& list = leftRunning();
    const std::lock_guard<std::mutex> l (list.lock);
    // Returns only after each listed child has been reaped, however much lifetime it had left.
    for (const auto& e : list.entries)
        e.child->killAndReap();
    list.entries.clear();
}
} // namespace tarnwick
