#pragma once

#include "platform/Shell.h"

#include <memory>
#include <string>
#include <vector>

namespace virevur
{

// Desktop actions through the usual freedesktop tools. Every action runs on a short-lived
// detached worker, so the calling thread (the driver thread) never waits for a program: the
// worker starts the program with posix_spawnp in a session of its own (no shell involved) and
// reaps it, so no zombie is left behind. The worker and the programs run at normal priority,
// whatever the priority of the calling thread. Failures are ignored.
class LinuxShell final : public Shell
{
public:
    // searchPath: the directories (colon-separated) in which programs are looked up; empty means
    // $PATH at the time of each action.
    explicit LinuxShell(std::string searchPath = {});
    ~LinuxShell() override;

    // "xdg-open /".
    void openComputerFolder() override;
    // "loginctl lock-session"; when that cannot start or exits non-zero, "xdg-screensaver lock".
    void lockWorkstation() override;
    // The first installed of gnome-calculator, kcalc, galculator, mate-calc, xcalc, qalculate-gtk.
    void startCalculator() override;
    // The first installed of x-terminal-emulator, gnome-terminal, konsole, xfce4-terminal, xterm.
    void startCommandPrompt() override;

    // Blocks until every action started so far has finished its work (the started programs may
    // still run). For tests and orderly shutdown.
    void waitUntilIdle();

    static const std::vector<std::string>& calculators();
    static const std::vector<std::string>& terminals();

    struct State; // shared with the workers, which may outlive this object

private:
    std::shared_ptr<State> m_state;
    std::string m_searchPath;
};

} // namespace virevur
