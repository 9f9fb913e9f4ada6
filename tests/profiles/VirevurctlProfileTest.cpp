#include "tools/virevurctl/Verbs.h"

#include "../TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

namespace virevur
{
namespace
{

const std::string kProfile2 = "K1=1\nK2=3\nK3=2\nK4=31\nK5=18\nK6=5\nK7=4\nDPI_LEVEL=1\n"
                              "WHEEL_STATUS=1\nDPI_SET1=1\nDPI_SET_EN1=1\nDPI_SET2=3\n"
                              "DPI_SET_EN2=1\nDPI_SET3=4\nDPI_SET_EN3=0\nDPI_SET4=0\n"
                              "DPI_SET_EN4=1\nLED_STATUS=2\n";
// Config4 holds out-of-range values and no left click (K1 = 12345 reads as 1234): printed as
// repaired, K1 becoming the left click.
const std::string kProfile4 = "K1=1\nK2=0\nK3=0\nK4=0\nK5=0\nK6=0\nK7=0\nDPI_LEVEL=0\n"
                              "WHEEL_STATUS=0\nDPI_SET1=1\nDPI_SET_EN1=1\nDPI_SET2=0\n"
                              "DPI_SET_EN2=0\nDPI_SET3=0\nDPI_SET_EN3=0\nDPI_SET4=0\n"
                              "DPI_SET_EN4=0\nLED_STATUS=0\n";
const std::string kEmptyProfile = "K1=1\nK2=0\nK3=0\nK4=0\nK5=0\nK6=0\nK7=0\nDPI_LEVEL=0\n"
                                  "WHEEL_STATUS=0\nDPI_SET1=0\nDPI_SET_EN1=1\nDPI_SET2=0\n"
                                  "DPI_SET_EN2=0\nDPI_SET3=0\nDPI_SET_EN3=0\nDPI_SET4=0\n"
                                  "DPI_SET_EN4=0\nLED_STATUS=0\n";

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    bool usageShown;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class VirevurctlProfileTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(VirevurctlProfileTest, Runs)
{
    const Case& c = GetParam();
    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch(c.arguments, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str().find("usage:") != std::string::npos, c.usageShown) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VirevurctlProfileTest,
    ::testing::Values(
        Case{"CurrentProfileByDefault", {"profile", SAMPLE_CONFIG}, 0, kProfile2, false},
        Case{"ExplicitSlot", {"profile", SAMPLE_CONFIG, "2"}, 0, kProfile2, false},
        Case{"RepairedSlot", {"profile", SAMPLE_CONFIG, "4"}, 0, kProfile4, false},
        Case{"AbsentSection", {"profile", SAMPLE_CONFIG, "5"}, 0, kEmptyProfile, false},
        Case{"MissingFileIsEmptyStore",
             {"profile", "/nonexistent/config.ini"},
             0,
             kEmptyProfile,
             false},
        Case{"FolderIsNotReadable", {"profile", "/"}, 1, "", false},
        Case{"NoFile", {"profile"}, 2, "", true},
        Case{"BadSlot", {"profile", SAMPLE_CONFIG, "2x"}, 2, "", true},
        Case{"TooManyArguments", {"profile", SAMPLE_CONFIG, "2", "3"}, 2, "", true},
        Case{"NoVerb", {}, 2, "", true}, Case{"UnknownVerb", {"profiles"}, 2, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The installed program itself, on the sample file.
TEST(VirevurctlProcessTest, PrintsTheCurrentProfileAndRejectsBadUsage)
{
    test::TempDir dir;
    const auto output = dir / "out.txt";
    const std::string tool = VIREVURCTL_PATH;
    int status = std::system(
        (tool + " profile '" SAMPLE_CONFIG "' > '" + output.string() + "' 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::readBytes(output), kProfile2);

    status = std::system((tool + " profile 2>'" + output.string() + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(test::readBytes(output).find("virevurctl profile CONFIG_INI [SLOT]"),
              std::string::npos);
}

} // namespace
} // namespace virevur
