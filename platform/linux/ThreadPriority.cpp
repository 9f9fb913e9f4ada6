#include "platform/ThreadPriority.h"

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace virevur
{

namespace
{

// The timer slack threads had before the driver thread asked for the finest one (0: not known
// yet, nothing raised).
std::atomic<unsigned long> normalTimerSlack{0};

id_t currentThreadId()
{
    return static_cast<id_t>(syscall(SYS_gettid));
}

} // namespace

bool raiseCurrentThreadPriority()
{
    unsigned long expected = 0;
    normalTimerSlack.compare_exchange_strong(
        expected, static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL)));
    // Macro delays are waited with sleeps; the default 50 us timer slack would add to each.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // Only this thread may run raised. Threads and processes inherit their creator's policy and
    // nice value, so the raised thread is marked to hand the normal ones to what it creates (the
    // kernel resets policy and negative nice values on every fork and thread creation): the
    // blink thread an upload starts, the desktop actions' worker and the programs it launches.
    // sched_setscheduler rather than pthread_setschedparam, which takes no flags and whose
    // cached policy new threads would copy.
    //
    // A real-time round-robin policy needs CAP_SYS_NICE or an RLIMIT_RTPRIO grant; try the
    // driver's level first and step down to what the limit allows.
    const int maxPriority = std::min(kDriverRealTimePriority, sched_get_priority_max(SCHED_RR));
    const int minPriority = sched_get_priority_min(SCHED_RR);
    for (int priority = maxPriority; priority >= minPriority && priority > 0; --priority) {
        sched_param param{};
        param.sched_priority = priority;
        if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0)
            return true;
        rlimit limit{};
        if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == 0)
            break;
        if (static_cast<rlim_t>(priority) > limit.rlim_cur)
            priority = static_cast<int>(limit.rlim_cur) + 1;
    }
    // Otherwise the lowest nice value this thread may take. On Linux setpriority with a thread
    // id changes that thread only.
    const id_t tid = currentThreadId();
    const int current = getpriority(PRIO_PROCESS, tid);
    for (int nice = -20; nice < current; ++nice) {
        if (setpriority(PRIO_PROCESS, tid, nice) == 0) {
            // Keeps the nice value; only adds the mark.
            sched_param param{};
            sched_setscheduler(0, SCHED_OTHER | SCHED_RESET_ON_FORK, &param);
            return true;
        }
    }
    return false;
}

void lowerCurrentThreadToNormalPriority()
{
    // sched_getscheduler reports the reset-on-fork mark with the policy; keep the mark as it is,
    // since only a privileged thread may clear it.
    const int policy = sched_getscheduler(0);
    if (policy >= 0) {
        const int mark = policy & SCHED_RESET_ON_FORK;
        const int plain = policy & ~SCHED_RESET_ON_FORK;
        if (plain == SCHED_FIFO || plain == SCHED_RR || plain == SCHED_DEADLINE) {
            sched_param param{};
            sched_setscheduler(0, SCHED_OTHER | mark, &param);
        }
    }
    // The process's nice value is its main thread's (the process id names that thread).
    errno = 0;
    const int normalNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    const bool known = errno == 0;
    const id_t tid = currentThreadId();
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    if (known && errno == 0 && nice < normalNice)
        setpriority(PRIO_PROCESS, tid, normalNice);
    const unsigned long slack = normalTimerSlack.load();
    if (slack != 0 &&
        static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL)) < slack)
        prctl(PR_SET_TIMERSLACK, slack, 0UL, 0UL, 0UL);
}

} // namespace virevur
