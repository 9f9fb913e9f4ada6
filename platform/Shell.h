#pragma once

namespace virevur
{

// Desktop actions that buttons can trigger. Each returns at once: programs are started detached
// and failures are ignored, as a button press has nobody to report them to. Any thread.
//
// Adapters: platform/linux/LinuxShell, platform/fake/RecordingShell (tests).
class Shell
{
public:
    virtual ~Shell() = default;

    // Opens the file manager on the top of the file system (the "computer" view).
    virtual void openComputerFolder() = 0;
    // Locks the session.
    virtual void lockWorkstation() = 0;
    // Starts a calculator.
    virtual void startCalculator() = 0;
    // Opens a terminal with a command prompt.
    virtual void startCommandPrompt() = 0;
};

} // namespace virevur
