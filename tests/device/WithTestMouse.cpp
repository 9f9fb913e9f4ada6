// virevur-with-test-mouse PROGRAM [ARGUMENT...]: runs a program on the kernel-served test mouse.
//
// PROGRAM sees the test mouse as /dev/hidraw1 to /dev/hidraw3 (and another maker's keyboard as
// /dev/hidraw0) with /sys laid out to match, in a mount namespace of its own, so that the real
// program (not the demo) finds, opens and configures it through the hidraw adapter. Lines typed
// on standard input go to the test mouse: "click N" clicks device button N (K1 to K7 are buttons
// 1, 3, 2, 8, 6, 5, 4), "unplug", "replug", and the other commands of its control file; "log"
// prints what the mouse was told. Ends with PROGRAM, with its exit status. Root only.
#include "tests/device/KernelMouse.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " PROGRAM [ARGUMENT...]\n";
        return 2;
    }
    if (const std::string reason = virevur::test::KernelMouse::unavailableReason();
        !reason.empty()) {
        std::cerr << argv[0] << ": " << reason << "\n";
        return 1;
    }
    virevur::test::KernelMouse mouse;
    if (!mouse.error().empty()) {
        std::cerr << argv[0] << ": " << mouse.error() << "\n";
        return 1;
    }
    std::cerr << "test mouse on /dev/hidraw1-3; type \"click 8\" (K4), \"unplug\", \"log\"...\n";
    // Ended from outside, it ends the program first and then takes its mounts down.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGHUP, requestStop);
    const pid_t program = ::fork();
    if (program == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        ::_exit(127);
    }
    if (program < 0)
        return 1;
    bool input = true;
    std::string pending;
    for (;;) {
        int status = 0;
        if (stopRequested) {
            ::kill(program, SIGTERM);
            ::waitpid(program, &status, 0);
            return 1;
        }
        if (::waitpid(program, &status, WNOHANG) == program)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (!input || ::poll(&in, 1, 200) <= 0)
            continue;
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input = false; // no terminal: the program runs until it ends
            ::usleep(200000);
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "log") {
                for (const std::string& entry : mouse.log())
                    std::cout << entry << "\n";
                std::cout.flush();
            } else if (!line.empty() && !mouse.command(line)) {
                std::cerr << "not understood: " << line << "\n";
            }
        }
    }
}
