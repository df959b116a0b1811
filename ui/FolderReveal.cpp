#include "ui/FolderReveal.h"

#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrel
{
bool showInFileBrowser (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

    // Everything the child needs is prepared before fork: after it only exec and _exit run.
    const std::string path = folder.getFullPathName().toStdString();
    const char* const argv[] { "xdg-open", path.c_str(), nullptr };

    // The intermediate child exits at once, so the browser process is never left as a zombie.
    const auto child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        if (fork() == 0)
        {
            setsid();
            execvp (argv[0], const_cast<char* const*> (argv));
        }
        _exit (0);
    }

    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return true;
}
} // namespace ostrel
