#pragma once

namespace virevur
{

// Raises the calling thread to the highest scheduling priority the system grants this process:
// a real-time policy when permitted, else the lowest nice value permitted, else nothing. Returns
// whether any raise took effect. Never fails loudly: a thread that stays at normal priority
// still works, only with a little more latency. Also asks for the finest timer precision, since
// this thread times its work with sleeps.
bool raiseCurrentThreadPriority();

} // namespace virevur
