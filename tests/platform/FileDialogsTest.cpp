#include "platform/FileDialogs.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

TEST(FileFilterTest, SplitsDescriptionAndPatternPairs)
{
    struct Case {
        const char* filter;
        std::vector<FileFilterEntry> entries;
    } cases[] = {
        {"All Files(*.dat)|*.dat||", {{"All Files(*.dat)", "*.dat"}}},
        {"All Files(*.ini)|*.ini||", {{"All Files(*.ini)", "*.ini"}}},
        {"Macros|*.dat|Profiles|*.ini;*.txt||", {{"Macros", "*.dat"}, {"Profiles", "*.ini;*.txt"}}},
        {"Macros|*.dat", {{"Macros", "*.dat"}}}, // without the closing bars
        {"Macros||Profiles|*.ini||", {}},        // the list ends at the first empty pattern
        {"", {}},
        {"Only a description", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseFileFilter(c.filter), c.entries) << c.filter;
}

TEST(FileDialogRequestTest, SaveAsksBeforeOverwritingOpenDoesNot)
{
    const auto save = FileDialogRequest::save("All Files(*.dat)|*.dat||", "/opt/app", "dat");
    EXPECT_EQ(save.kind, FileDialogRequest::Kind::Save);
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_EQ(save.defaultExtension, "dat");
    const auto open = FileDialogRequest::open("All Files(*.dat)|*.dat||", "/opt/app");
    EXPECT_EQ(open.kind, FileDialogRequest::Kind::Open);
    EXPECT_FALSE(open.overwritePrompt);
    EXPECT_EQ(open.startFolder, "/opt/app");
}

} // namespace
} // namespace virevur
