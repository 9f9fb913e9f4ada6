#include "platform/InputAdapterChoice.h"

namespace virevur
{

namespace
{

constexpr std::string_view kOption = "--input";
constexpr std::string_view kVariable = "VIREVUR_INPUT";

} // namespace

std::string_view inputAdapterName(InputAdapter adapter)
{
    switch (adapter) {
    case InputAdapter::uinput:
        return "uinput";
    case InputAdapter::xtest:
        return "xtest";
    case InputAdapter::none:
        break;
    }
    return "none";
}

std::optional<InputAdapter> parseInputAdapter(std::string_view name)
{
    for (InputAdapter adapter : {InputAdapter::none, InputAdapter::uinput, InputAdapter::xtest})
        if (name == inputAdapterName(adapter))
            return adapter;
    return std::nullopt;
}

std::string InputAdapterChoice::describe() const
{
    return std::string(inputAdapterName(adapter)) + ": " + reason;
}

InputAdapterChoice chooseInputAdapter(bool uinputWritable, bool displayReachable,
                                      const std::optional<ForcedInputAdapter>& forced)
{
    if (forced) {
        std::string reason = "forced by " + forced->source;
        if (forced->adapter == InputAdapter::uinput && !uinputWritable)
            reason += ", but /dev/uinput cannot be opened for writing";
        else if (forced->adapter == InputAdapter::xtest && !displayReachable)
            reason += ", but no X display is reachable";
        else if (forced->adapter == InputAdapter::none)
            reason += "; shortcuts, mute and macros send nothing";
        return {forced->adapter, reason};
    }
    if (uinputWritable)
        return {InputAdapter::uinput,
                "/dev/uinput can be opened for writing; keys and buttons reach every application"};
    if (displayReachable)
        return {InputAdapter::xtest,
                "/dev/uinput cannot be opened for writing (see the udev rule), so keys and "
                "buttons go through the X display and reach X applications only"};
    return {InputAdapter::none, "/dev/uinput cannot be opened for writing and no X display is "
                                "reachable; shortcuts, mute and macros send nothing"};
}

std::optional<ForcedInputAdapter> forcedInputAdapter(const std::vector<std::string>& arguments,
                                                     const char* environment, std::string& error)
{
    std::optional<std::string> name;
    std::string source;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == kOption) {
            if (i + 1 >= arguments.size()) {
                error = "--input needs a value: uinput, xtest or none";
                return std::nullopt;
            }
            name = arguments[++i];
            source = kOption;
        } else if (argument.starts_with(kOption) && argument[kOption.size()] == '=') {
            name = std::string(argument.substr(kOption.size() + 1));
            source = kOption;
        }
    }
    if (!name && environment && *environment != '\0') {
        name = environment;
        source = kVariable;
    }
    if (!name)
        return std::nullopt;
    const std::optional<InputAdapter> adapter = parseInputAdapter(*name);
    if (!adapter) {
        error = source + ": unknown input adapter \"" + *name + "\" (uinput, xtest or none)";
        return std::nullopt;
    }
    return ForcedInputAdapter{*adapter, source};
}

} // namespace virevur
