#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace virevur
{

// Which adapter carries synthetic keys and buttons: a virtual input device of the kernel
// (uinput, reaches every application, Wayland ones too), XTest (reaches X applications only),
// or none (software functions then send nothing).
enum class InputAdapter { none, uinput, xtest };

// "none", "uinput", "xtest".
std::string_view inputAdapterName(InputAdapter adapter);
std::optional<InputAdapter> parseInputAdapter(std::string_view name);

// A choice forced by the user, and where it came from ("--input" or "VIREVUR_INPUT").
struct ForcedInputAdapter {
    InputAdapter adapter = InputAdapter::none;
    std::string source;
};

struct InputAdapterChoice {
    InputAdapter adapter = InputAdapter::none;
    // Why, in one line for standard error and `virevurctl doctor`, e.g. "/dev/uinput cannot be
    // opened for writing, ...". describe() puts the adapter's name in front.
    std::string reason;

    std::string describe() const;
};

// uinput when the uinput node can be opened for writing, XTest when an X display is reachable,
// otherwise none. A forced choice is taken as it stands; its reason says what it lacks.
InputAdapterChoice chooseInputAdapter(bool uinputWritable, bool displayReachable,
                                      const std::optional<ForcedInputAdapter>& forced);

// The forced choice: the program's option --input=NAME (or --input NAME; the last one counts),
// else the environment variable VIREVUR_INPUT (environment may be null; empty forces nothing).
// An unknown or missing name forces nothing and sets error.
std::optional<ForcedInputAdapter> forcedInputAdapter(const std::vector<std::string>& arguments,
                                                     const char* environment, std::string& error);

} // namespace virevur
