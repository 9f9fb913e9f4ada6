// The common open and save dialogs for real on the Wine desktop, answered by typed input
// (under the X server of the test run; skipped without one).
#include "platform/windows/Win32FileDialogs.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <thread>

namespace virevur
{
namespace
{

using namespace std::string_view_literals;

TEST(CommonDialogFilter, ListsEachEntryEndedByNulAndTheListByAnother)
{
    const struct {
        const char* filter;
        std::wstring_view expected;
    } cases[] = {
        {"All Files(*.ini)|*.ini||", L"All Files(*.ini)\0*.ini\0\0"sv},
        {"宏文件(*.dat)|*.dat|所有文件|*.*||", L"宏文件(*.dat)\0*.dat\0所有文件\0*.*\0\0"sv},
        {"", L"\0"sv},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commonDialogFilter(c.filter), c.expected) << c.filter;
}

// The button of the overwrite question that answers yes (its mnemonic key).
constexpr WORD kYesKey = 'Y';
// The filter list of the common dialogs (the "Files of type" box).
constexpr int kFilterBox = 0x470;

struct DialogCase {
    const char* name;
    FileDialogRequest::Kind kind;
    const wchar_t* existing; // a file in the start folder beforehand, or null
    const wchar_t* typed;    // the name typed, or null to cancel with Escape
    const wchar_t* expected; // the name chosen, or null for none
    bool overwriteQuestion;  // the dialog asks before replacing; answered yes
};

// Test names show the case's name rather than its bytes.
void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.name;
}

class Win32FileDialogsTest : public ::testing::TestWithParam<DialogCase>
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display for the Wine desktop";
        folder = std::filesystem::temp_directory_path() /
                 (L"virevur 对话框 " + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(folder);
        owner = CreateWindowExW(0, L"STATIC", L"Virevur", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override
    {
        if (owner)
            DestroyWindow(owner);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    HWND owner = nullptr;
};

TEST_P(Win32FileDialogsTest, AnswersWithWhatWasTyped)
{
    const DialogCase& c = GetParam();
    if (c.existing)
        std::ofstream(folder / c.existing) << "[Config7]\n";
    const FileDialogRequest request =
        c.kind == FileDialogRequest::Kind::Open
            ? FileDialogRequest::open("All Files(*.ini)|*.ini||", folder)
            : FileDialogRequest::save("All Files(*.ini)|*.ini||", folder, "ini");

    std::wstring filterShown;
    bool questionSeen = false;
    std::thread user([&] {
        const HWND dialog = test::waitForWindow([&] { return test::ownedDialog(owner); });
        if (!dialog)
            return;
        filterShown = test::windowText(GetDlgItem(dialog, kFilterBox));
        SetForegroundWindow(dialog);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!c.typed) {
            test::pressKey(VK_ESCAPE);
            return;
        }
        test::typeText(c.typed);
        test::pressKey(VK_RETURN);
        if (c.overwriteQuestion) {
            const HWND question = test::waitForWindow([&] { return test::ownedDialog(dialog); });
            questionSeen = question != nullptr;
            if (question) {
                SetForegroundWindow(question);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                test::pressKey(kYesKey);
            }
        }
    });
    const std::optional<std::filesystem::path> chosen = Win32FileDialogs(owner).choose(request);
    user.join();

    EXPECT_EQ(filterShown, L"All Files(*.ini)");
    EXPECT_EQ(questionSeen, c.overwriteQuestion);
    if (!c.expected) {
        EXPECT_FALSE(chosen);
        return;
    }
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(std::filesystem::equivalent(chosen->parent_path(), folder));
    EXPECT_EQ(chosen->filename().wstring(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, Win32FileDialogsTest,
    ::testing::Values(DialogCase{"OpenReturnsTheChineseName", FileDialogRequest::Kind::Open,
                                 L"导出的配置.ini", L"导出的配置.ini", L"导出的配置.ini", false},
                      DialogCase{"SaveAppendsTheDefaultExtension", FileDialogRequest::Kind::Save,
                                 nullptr, L"射击配置", L"射击配置.ini", false},
                      DialogCase{"SaveAsksBeforeReplacing", FileDialogRequest::Kind::Save,
                                 L"旧配置.ini", L"旧配置", L"旧配置.ini", true},
                      DialogCase{"CancelChoosesNothing", FileDialogRequest::Kind::Open,
                                 L"导出的配置.ini", nullptr, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace virevur
