#include "tests/TempDir.h"
#include "tools/virevurctl/Verbs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace virevur
{
namespace
{

class ReportsVerb : public ::testing::Test
{
protected:
    std::filesystem::path write(const std::string& text)
    {
        const auto file = m_dir / "config.ini";
        test::writeBytes(file, text);
        return file;
    }
    test::TempDir m_dir;
};

TEST_F(ReportsVerb, PrintsEveryReportOfTheCurrentProfileAndTouchesNoFile)
{
    const auto file =
        write("[Init]\r\nCurConfig=2\r\n"
              "[Config2]\r\nK1=1\r\nK2=3\r\nK3=2\r\nK4=19\r\nK5=18\r\nK6=5\r\nK7=4\r\n"
              "DPI_LEVEL=1\r\nWHEEL_STATUS=1\r\nDPI_SET1=1\r\nDPI_SET_EN1=1\r\n"
              "DPI_SET2=0\r\nDPI_SET_EN2=1\r\nDPI_SET3=4\r\nDPI_SET_EN3=1\r\n"
              "DPI_SET4=0\r\nDPI_SET_EN4=1\r\nLED_STATUS=2\r\n");
    const std::string before = test::readBytes(file);
    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch({"reports", file.string()}, out, err), ctl::kExitSuccess);
    EXPECT_EQ(out.str(), "07 10 01 01\n"
                         "07 10 03 03\n"
                         "07 10 02 02\n"
                         "07 10 08 08\n"
                         "07 10 06 1f\n"
                         "07 10 05 05\n"
                         "07 10 04 04\n"
                         "07 11 01 00\n"
                         "07 09 01 82\n");
    EXPECT_EQ(err.str(), "refused K4: code 19\n");
    EXPECT_EQ(test::readBytes(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1);
}

TEST_F(ReportsVerb, MissingFileIsAnEmptyStoreAndCreatesNothing)
{
    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch({"reports", (m_dir / "absent.ini").string()}, out, err),
              ctl::kExitSuccess);
    // Repaired empty profile: whatever it holds, wheel and DPI reports come last.
    const std::string text = out.str();
    EXPECT_NE(text.find("07 11 00 00\n07 09 "), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "absent.ini"));
}

TEST_F(ReportsVerb, UsageAndUnreadableFile)
{
    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch({"reports"}, out, err), ctl::kExitUsage);
    EXPECT_EQ(ctl::dispatch({"apply"}, out, err), ctl::kExitUsage);
    EXPECT_EQ(ctl::dispatch({"reports", m_dir.path().string()}, out, err), ctl::kExitFailure);
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ReportsVerb, ApplyRefusesAMissingFileAndSendsNothing)
{
    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch({"apply", (m_dir / "typo.ini").string()}, out, err), ctl::kExitFailure);
    EXPECT_NE(err.str().find("typo.ini"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "typo.ini"));
}

} // namespace
} // namespace virevur
