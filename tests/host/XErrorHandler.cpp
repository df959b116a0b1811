/*
 * Installs an Xlib error handler that returns instead of exiting, for the whole process.
 */
#include "tests/host/XErrorHandler.h"

#include <X11/Xlib.h>

namespace ostrel::test
{
namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void ignoreXErrors()
{
    XSetErrorHandler (ignoreXError);
}
} // namespace ostrel::test
