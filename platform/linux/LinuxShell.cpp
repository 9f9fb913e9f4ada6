#include "platform/linux/LinuxShell.h"

#include "platform/ThreadPriority.h"

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace virevur
{

struct LinuxShell::State {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};

namespace
{

std::string currentSearchPath(const std::string& configured)
{
    if (!configured.empty())
        return configured;
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/local/bin:/usr/bin:/bin";
}

// The full path of an executable named name in searchPath, or nothing.
std::optional<std::string> findProgram(const std::string& name, const std::string& searchPath)
{
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        // An empty entry means the current directory, as in execvp.
        const std::string candidate =
            (end > start ? searchPath.substr(start, end - start) : std::string(".")) + "/" + name;
        struct stat info {
        };
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Starts the program in a new session with the given arguments (argv[0] included) and waits for
// it to end. Returns its exit status, or nothing when it could not start or did not exit
// normally.
std::optional<int> runAndReap(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return std::nullopt;
    // A session of its own: the program outlives us and gets no signals meant for our terminal.
    // It starts with no blocked signals, whatever the spawning thread had blocked.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    // Only the standard streams are passed on: the started program must not keep the mouse's
    // device nodes or our X connection open.
    posix_spawn_file_actions_t fileActions;
    posix_spawn_file_actions_init(&fileActions);
    posix_spawn_file_actions_addclosefrom_np(&fileActions, 3);
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, program.c_str(), &fileActions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fileActions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

// Runs the first program of candidates that is installed.
void runFirstInstalled(const std::vector<std::string>& candidates, const std::string& searchPath,
                       const std::vector<std::string>& extraArgs = {})
{
    for (const auto& name : candidates) {
        if (auto program = findProgram(name, searchPath)) {
            std::vector<std::string> args{name};
            args.insert(args.end(), extraArgs.begin(), extraArgs.end());
            runAndReap(*program, args);
            return;
        }
    }
}

} // namespace

LinuxShell::LinuxShell(std::string searchPath)
    : m_state(std::make_shared<State>()), m_searchPath(std::move(searchPath))
{
}

LinuxShell::~LinuxShell() = default;

const std::vector<std::string>& LinuxShell::calculators()
{
    static const std::vector<std::string> list{"gnome-calculator", "kcalc", "galculator",
                                               "mate-calc",        "xcalc", "qalculate-gtk"};
    return list;
}

const std::vector<std::string>& LinuxShell::terminals()
{
    static const std::vector<std::string> list{"x-terminal-emulator", "gnome-terminal", "konsole",
                                               "xfce4-terminal", "xterm"};
    return list;
}

namespace
{

void runDetached(const std::shared_ptr<LinuxShell::State>& state, std::function<void()> work);

} // namespace

void LinuxShell::openComputerFolder()
{
    const std::string path = currentSearchPath(m_searchPath);
    runDetached(m_state, [path] { runFirstInstalled({"xdg-open"}, path, {"/"}); });
}

void LinuxShell::lockWorkstation()
{
    const std::string path = currentSearchPath(m_searchPath);
    runDetached(m_state, [path] {
        std::optional<int> result;
        if (auto loginctl = findProgram("loginctl", path))
            result = runAndReap(*loginctl, {"loginctl", "lock-session"});
        if (result == 0)
            return;
        if (auto screensaver = findProgram("xdg-screensaver", path))
            runAndReap(*screensaver, {"xdg-screensaver", "lock"});
    });
}

void LinuxShell::startCalculator()
{
    const std::string path = currentSearchPath(m_searchPath);
    runDetached(m_state, [path] { runFirstInstalled(calculators(), path); });
}

void LinuxShell::startCommandPrompt()
{
    const std::string path = currentSearchPath(m_searchPath);
    runDetached(m_state, [path] { runFirstInstalled(terminals(), path); });
}

void LinuxShell::waitUntilIdle()
{
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return m_state->running == 0; });
}

namespace
{

void runDetached(const std::shared_ptr<LinuxShell::State>& state, std::function<void()> work)
{
    {
        std::lock_guard lock(state->mutex);
        ++state->running;
    }
    // The worker holds the state, so it may outlive the shell object. It is started by the
    // raised driver thread; neither it nor the programs it starts (which inherit its priority)
    // may keep that priority, or a busy command in a terminal could freeze the desktop.
    std::thread([state, work = std::move(work)] {
        lowerCurrentThreadToNormalPriority();
        work();
        std::lock_guard lock(state->mutex);
        --state->running;
        state->idle.notify_all();
    }).detach();
}

} // namespace

} // namespace virevur
