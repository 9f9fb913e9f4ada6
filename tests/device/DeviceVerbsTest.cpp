#include "tools/virevurctl/DeviceVerbs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace virevur
{
namespace
{

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReportsVerb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = std::filesystem::temp_directory_path() / "virevur-verbs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path write(const std::string& text)
    {
        const auto file = m_dir / "config.ini";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::filesystem::path m_dir;
};

TEST_F(ReportsVerb, PrintsEveryReportOfTheCurrentProfileAndTouchesNoFile)
{
    const auto file =
        write("[Init]\r\nCurConfig=2\r\n"
              "[Config2]\r\nK1=1\r\nK2=3\r\nK3=2\r\nK4=19\r\nK5=18\r\nK6=5\r\nK7=4\r\n"
              "DPI_LEVEL=1\r\nWHEEL_STATUS=1\r\nDPI_SET1=1\r\nDPI_SET_EN1=1\r\n"
              "DPI_SET2=0\r\nDPI_SET_EN2=1\r\nDPI_SET3=4\r\nDPI_SET_EN3=1\r\n"
              "DPI_SET4=0\r\nDPI_SET_EN4=1\r\nLED_STATUS=2\r\n");
    const std::string before = readAll(file);
    std::ostringstream out, err;
    EXPECT_EQ(reportsVerb(file, out, err), 0);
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
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(ReportsVerb, MissingFileIsAnError)
{
    std::ostringstream out, err;
    EXPECT_EQ(reportsVerb(m_dir / "absent.ini", out, err), 1);
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("absent.ini"), std::string::npos);
}

} // namespace
} // namespace virevur
