#include "platform/ThreadPriority.h"

#include <windows.h>

namespace virevur
{

// Windows has no real-time policy for a user's thread; the highest priority of the normal class
// puts the driver thread ahead of every normal thread of the desktop, which is all its timing
// needs. Its waits use the high-resolution timer of the Windows clock adapter, so the system's
// timer period is left as it is. Threads created by this one start at normal priority on
// Windows by themselves.
bool raiseCurrentThreadPriority()
{
    return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST) != 0;
}

void lowerCurrentThreadToNormalPriority()
{
    const int priority = GetThreadPriority(GetCurrentThread());
    if (priority != THREAD_PRIORITY_ERROR_RETURN && priority > THREAD_PRIORITY_NORMAL)
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

} // namespace virevur
