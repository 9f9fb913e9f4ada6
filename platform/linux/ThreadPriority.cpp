#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace virevur
{

bool raiseCurrentThreadPriority()
{
    // Macro delays are waited with sleeps; the default 50 us timer slack would add to each.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // A real-time round-robin policy needs CAP_SYS_NICE or an RLIMIT_RTPRIO grant; try the highest
    // priority first and step down to what the limit allows.
    const int maxPriority = sched_get_priority_max(SCHED_RR);
    const int minPriority = sched_get_priority_min(SCHED_RR);
    for (int priority = maxPriority; priority >= minPriority && priority > 0; --priority) {
        sched_param param{};
        param.sched_priority = priority;
        if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0)
            return true;
        rlimit limit{};
        if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == 0)
            break;
        if (static_cast<rlim_t>(priority) > limit.rlim_cur)
            priority = static_cast<int>(limit.rlim_cur) + 1;
    }
    // Otherwise the lowest nice value this thread may take. On Linux setpriority with a thread
    // id changes that thread only.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, tid);
    for (int nice = -20; nice < current; ++nice) {
        if (setpriority(PRIO_PROCESS, tid, nice) == 0)
            return true;
    }
    return false;
}

} // namespace virevur
