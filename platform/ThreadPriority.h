#pragma once

namespace virevur
{

// The real-time priority the driver thread runs at (round-robin), where the system grants one: a
// moderate level, as audio servers get from rtkit. It is above every normal thread, so a button's
// function and a macro's timing do not wait for busy programs, and well below the kernel's
// interrupt threads (50): on a kernel with threaded interrupts a macro's spin-waits never hold
// off the USB interrupt thread that brings the mouse's own reports, nor the audio servers' threads.
inline constexpr int kDriverRealTimePriority = 10;

// Raises the calling thread to the driver's scheduling priority: the real-time level above when
// permitted (or the highest real-time level below it that the limit allows), else the lowest
// nice value permitted, else nothing. Returns whether any raise took effect. Never fails loudly:
// a thread that stays at normal priority still works, only with a little more latency. Also asks
// for the finest timer precision, since this thread times its work with sleeps.
//
// The raise stays with the calling thread: threads and programs it starts begin with the
// default policy and a nice value of at least 0, as if started from a normal thread.
bool raiseCurrentThreadPriority();

// Puts the calling thread back to normal priority: the default policy and the nice value and
// timer slack of the process. Only ever lowers; a thread already at normal or lower priority is
// left alone. Threads that may be started from the driver thread call it first.
void lowerCurrentThreadToNormalPriority();

} // namespace virevur
