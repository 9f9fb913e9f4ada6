#include "platform/InputAdapterChoice.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

using Adapter = InputAdapter;

TEST(InputAdapterChoiceTest, UinputFirstThenTheDisplayThenNothing)
{
    const struct {
        bool uinput, display;
        std::optional<ForcedInputAdapter> forced;
        Adapter expected;
        const char* reasonPart;
    } cases[] = {
        {true, true, {}, Adapter::uinput, "every application"},
        {true, false, {}, Adapter::uinput, "every application"},
        {false, true, {}, Adapter::xtest, "X applications only"},
        {false, false, {}, Adapter::none, "no X display is reachable"},
        // A forced choice stands, and says what it lacks.
        {true, true, ForcedInputAdapter{Adapter::xtest, "--input"}, Adapter::xtest,
         "forced by --input"},
        {false, true, ForcedInputAdapter{Adapter::uinput, "VIREVUR_INPUT"}, Adapter::uinput,
         "forced by VIREVUR_INPUT, but /dev/uinput cannot be opened"},
        {true, false, ForcedInputAdapter{Adapter::xtest, "--input"}, Adapter::xtest,
         "but no X display is reachable"},
        {true, true, ForcedInputAdapter{Adapter::none, "--input"}, Adapter::none,
         "macros send nothing"},
    };
    for (const auto& c : cases) {
        const InputAdapterChoice choice = chooseInputAdapter(c.uinput, c.display, c.forced);
        EXPECT_EQ(choice.adapter, c.expected) << c.reasonPart;
        EXPECT_NE(choice.reason.find(c.reasonPart), std::string::npos) << choice.reason;
        EXPECT_EQ(choice.describe().find(std::string(inputAdapterName(c.expected)) + ": "), 0u);
    }
}

TEST(InputAdapterChoiceTest, ForcedByTheOptionOrElseTheEnvironment)
{
    using Strings = std::vector<std::string>;
    const struct {
        Strings arguments;
        const char* environment;
        std::optional<Adapter> expected;
        const char* source;
        bool error;
    } cases[] = {
        {{}, nullptr, {}, "", false},
        {{"--screenshots", "dir"}, "", {}, "", false},
        {{}, "uinput", Adapter::uinput, "VIREVUR_INPUT", false},
        {{"--input=xtest"}, nullptr, Adapter::xtest, "--input", false},
        {{"--input", "none"}, "uinput", Adapter::none, "--input", false},
        {{"--input=none", "--input=uinput"}, nullptr, Adapter::uinput, "--input", false},
        {{"--input=wayland"}, "xtest", {}, "", true},
        {{}, "XTest", {}, "", true},
        {{"--input"}, nullptr, {}, "", true},
        {{"--inputs=xtest"}, nullptr, {}, "", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto forced = forcedInputAdapter(c.arguments, c.environment, error);
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        ASSERT_EQ(forced.has_value(), c.expected.has_value()) << label;
        if (forced) {
            EXPECT_EQ(forced->adapter, *c.expected) << label;
            EXPECT_EQ(forced->source, c.source) << label;
        }
        EXPECT_EQ(!error.empty(), c.error) << label << ": " << error;
    }
}

TEST(InputAdapterChoiceTest, NamesRoundTrip)
{
    for (Adapter adapter : {Adapter::none, Adapter::uinput, Adapter::xtest})
        EXPECT_EQ(parseInputAdapter(inputAdapterName(adapter)), adapter);
    EXPECT_EQ(parseInputAdapter(""), std::nullopt);
}

} // namespace
} // namespace virevur
