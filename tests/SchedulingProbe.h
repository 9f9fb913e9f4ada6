#pragma once

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace virevur::test
{

// How a thread or process is scheduled: its policy (without the reset-on-fork mark) and nice
// value.
struct Scheduling {
    int policy = -1;
    int nice = 0;
    bool operator==(const Scheduling&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Scheduling& s)
{
    return os << "policy " << s.policy << ", nice " << s.nice;
}

inline id_t currentThreadId()
{
    return static_cast<id_t>(::syscall(SYS_gettid));
}

inline Scheduling currentThreadScheduling()
{
    return {::sched_getscheduler(0) & ~SCHED_RESET_ON_FORK,
            ::getpriority(PRIO_PROCESS, currentThreadId())};
}

// What every thread but the driver thread should have: the default policy and the nice value the
// process was started with (its main thread's).
inline Scheduling normalScheduling()
{
    // Who 0 would name the calling thread; the process id names the main thread.
    return {SCHED_OTHER, ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()))};
}

// From the contents of /proc/<pid>/stat (nice is field 19, policy field 41; the command name in
// field 2 may hold spaces, so fields are counted after its closing parenthesis).
inline std::optional<Scheduling> schedulingFromStat(const std::string& stat)
{
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream in(stat.substr(close + 1));
    std::vector<std::string> fields; // fields[0] is field 3
    for (std::string field; in >> field;)
        fields.push_back(field);
    if (fields.size() < 39)
        return std::nullopt;
    return Scheduling{std::stoi(fields[38]), std::stoi(fields[16])};
}

// Raises the calling thread the plain way, without marking it to hand normal priority to what it
// creates: a real-time policy, or a nice value of -5. False when the system refuses.
enum class PlainRaise { RealTime, Nice };
inline bool raisePlainly(PlainRaise how)
{
    if (how == PlainRaise::RealTime) {
        sched_param param{};
        param.sched_priority = 1;
        return ::sched_setscheduler(0, SCHED_RR, &param) == 0;
    }
    return ::setpriority(PRIO_PROCESS, currentThreadId(), -5) == 0;
}

} // namespace virevur::test
