// Choosing and opening the synthetic-input adapter on a fake /dev tree, with and without a
// display. This machine's kernel has no uinput, so a regular file stands in for the node where
// the choice must believe it writable; creating the device there fails as on a kernel without
// uinput support, which exercises the fallback.
#include "platform/linux/LinuxInputSynth.h"
#include "platform/linux/X11InputSynth.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include "XServerConnection.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace virevur
{
namespace
{

using test::TempDir;

// An X display that does not exist on this machine.
constexpr const char* kNoDisplay = ":65000";

class LinuxInputSynthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY")) {
            keeper = test::connectToXServer();
            ASSERT_NE(keeper, nullptr) << "cannot connect to the X server";
        }
    }
    void TearDown() override
    {
        if (keeper)
            XCloseDisplay(keeper);
    }

    // A writable stand-in for the uinput node.
    void addWritableUinput() { std::ofstream(dev / "uinput").put('\0'); }
    // A node that exists but cannot be opened for writing (even by root).
    void addUnwritableUinput() { std::filesystem::create_directory(dev / "uinput"); }
    bool haveDisplay() const { return keeper != nullptr; }

    TempDir dev;
    Display* keeper = nullptr; // keeps the X server from resetting during the test
};

TEST_F(LinuxInputSynthTest, NothingReachableGivesNoneThatSendsNothing)
{
    for (const bool unwritable : {false, true}) {
        if (unwritable)
            addUnwritableUinput();
        EXPECT_FALSE(uinputWritable(dev.path()));
        OpenedInputSynth opened = openInputSynth({}, dev.path(), kNoDisplay);
        EXPECT_EQ(opened.choice.adapter, InputAdapter::none);
        EXPECT_NE(opened.choice.reason.find("no X display"), std::string::npos);
        EXPECT_TRUE(opened.fallback.empty());
        ASSERT_NE(opened.adapter, nullptr);
        opened.adapter->key(0x41, 0x1E, 0); // does nothing, and does not crash
        opened.adapter->mouseButton(InputSynth::kLeftDown);
    }
}

TEST_F(LinuxInputSynthTest, FailedVirtualDeviceFallsBackToXTestOrNothing)
{
    addWritableUinput();
    EXPECT_TRUE(uinputWritable(dev.path()));
    EXPECT_EQ(probeInputAdapter({}, dev.path(), kNoDisplay).adapter, InputAdapter::uinput);

    OpenedInputSynth opened = openInputSynth({}, dev.path(), kNoDisplay);
    EXPECT_FALSE(opened.fallback.empty());
    EXPECT_NE(opened.fallback.find((dev.path() / "uinput").string()), std::string::npos);
    EXPECT_EQ(opened.choice.adapter, InputAdapter::none);
    EXPECT_NE(opened.choice.reason.find("could not be created"), std::string::npos);

    if (!haveDisplay())
        GTEST_SKIP() << "the fallback to XTest needs an X server (DISPLAY is not set)";
    opened = openInputSynth({}, dev.path(), nullptr);
    EXPECT_EQ(opened.choice.adapter, InputAdapter::xtest);
    EXPECT_NE(dynamic_cast<X11InputSynth*>(opened.adapter.get()), nullptr);
    EXPECT_FALSE(opened.fallback.empty());
}

TEST_F(LinuxInputSynthTest, DisplayWithoutUinputGivesXTest)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X server (DISPLAY is not set)";
    const OpenedInputSynth opened = openInputSynth({}, dev.path(), nullptr);
    EXPECT_EQ(opened.choice.adapter, InputAdapter::xtest);
    EXPECT_NE(opened.choice.reason.find("X applications only"), std::string::npos);
    EXPECT_NE(dynamic_cast<X11InputSynth*>(opened.adapter.get()), nullptr);
}

TEST_F(LinuxInputSynthTest, ForcedChoicesProbeOnlyTheirOwnAdapter)
{
    addWritableUinput();
    OpenedInputSynth opened =
        openInputSynth(ForcedInputAdapter{InputAdapter::none, "--input"}, dev.path(), nullptr);
    EXPECT_EQ(opened.choice.adapter, InputAdapter::none);
    EXPECT_TRUE(opened.fallback.empty()) << "no device was tried";

    opened =
        openInputSynth(ForcedInputAdapter{InputAdapter::xtest, "--input"}, dev.path(), kNoDisplay);
    EXPECT_EQ(opened.choice.adapter, InputAdapter::none);
    EXPECT_TRUE(opened.fallback.empty());
    EXPECT_NE(opened.choice.reason.find("forced by --input, but no X display"), std::string::npos)
        << opened.choice.reason;

    // Forcing uinput where the node cannot be written still tries it, and falls back.
    std::filesystem::remove(dev / "uinput");
    opened = openInputSynth(ForcedInputAdapter{InputAdapter::uinput, "VIREVUR_INPUT"}, dev.path(),
                            kNoDisplay);
    EXPECT_FALSE(opened.fallback.empty());
    EXPECT_EQ(opened.choice.adapter, InputAdapter::none);
}

TEST(InputSynthForProgramTest, OptionErrorsAndTheChoiceAreToldOnStandardError)
{
    const char* argv[] = {"virevur", "--input=bogus", "--input", "none"};
    std::ostringstream errors;
    const OpenedInputSynth opened = openInputSynthForProgram("virevur", 4, argv, errors);
    EXPECT_EQ(opened.choice.adapter, InputAdapter::none);
    EXPECT_EQ(errors.str(), "virevur: synthetic input: none: forced by --input; shortcuts, mute "
                            "and macros send nothing\n");

    const char* bad[] = {"virevur", "--input=bogus"};
    std::ostringstream badErrors;
    openInputSynthForProgram("virevur", 2, bad, badErrors,
                             ForcedInputAdapter{InputAdapter::none, "the demo"});
    EXPECT_EQ(badErrors.str().rfind("virevur: --input: unknown input adapter \"bogus\"", 0), 0u)
        << badErrors.str();
    EXPECT_NE(badErrors.str().find("none: forced by the demo"), std::string::npos);
}

} // namespace
} // namespace virevur
