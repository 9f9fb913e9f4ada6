#pragma once

namespace virevur
{

// Raises the calling thread to the highest scheduling priority the system grants this process:
// a real-time policy when permitted, else the lowest nice value permitted, else nothing. Returns
// whether any raise took effect. Never fails loudly: a thread that stays at normal priority
// still works, only with a little more latency. Also asks for the finest timer precision, since
// this thread times its work with sleeps.
//
// The raise stays with the calling thread: threads and programs it starts begin with the
// default policy and a nice value of at least 0, as if started from a normal thread.
bool raiseCurrentThreadPriority();

// Puts the calling thread back to normal priority: the default policy and the nice value and
// timer slack of the process. Only ever lowers; a thread already at normal or lower priority is
// left alone. Threads that may be started from the driver thread call it first.
void lowerCurrentThreadToNormalPriority();

} // namespace virevur
