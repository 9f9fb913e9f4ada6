#pragma once

#include "platform/Shell.h"

#include <string>
#include <vector>

namespace virevur
{

// Desktop actions of Windows: Explorer on "This PC", LockWorkStation, the calculator and a
// command prompt. Programs are started directly with CreateProcessW (no shell in between), with
// their own console where they need one, and never waited for; the driver thread that calls
// these returns at once. A started program runs at normal priority whatever the calling thread's.
class WindowsShell final : public Shell
{
public:
    void openComputerFolder() override;
    void lockWorkstation() override;
    void startCalculator() override;
    void startCommandPrompt() override;
};

// Starts program (found as CreateProcessW finds it: the program's folder, the system folders,
// PATH) with the arguments, each quoted as the C runtime reads them back, without waiting for
// it. newConsole gives it a console window of its own. False when it could not be started.
bool launchProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   bool newConsole = false);

// One argument quoted for a command line, as CommandLineToArgvW and the C runtime split it.
std::wstring quotedArgument(const std::wstring& argument);

} // namespace virevur
