// The whole program on the hidraw adapter, as on a user's machine: the kernel-served test mouse
// on /dev/hidraw*, /sys laid out as the kernel's, the adapter the program itself builds. A label
// pick binds a macro, Apply uploads through the nodes, and the button's report, read from the
// input node, plays the macro. Root only (a mount namespace and FUSE mounts).
#include "macros/MacroTable.h"
#include "platform/linux/LinuxHid.h"
#include "tests/QtTestSupport.h"
#include "tests/device/KernelMouse.h"
#include "tests/e2e/ProgramUnderX.h"
#include "ui/FunctionPickers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace virevur::test
{
namespace
{

// The mount namespace is entered before main, while the process has one thread: Qt starts its
// own as soon as it connects to the display.
const std::string kUnavailable = KernelMouse::unavailableReason();

TEST(KernelMouseE2e, PickAMacroApplyAndTheButtonPlaysIt)
{
    if (!kUnavailable.empty())
        GTEST_SKIP() << kUnavailable;
    if (!ProgramUnderX::available())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    KernelMouse mouse;
    ASSERT_EQ(mouse.error(), "");
    LinuxHidBackend hid; // /sys and /dev here are the test mouse's
    ProgramUnderX app(nullptr, &hid, [&] { mouse.command("unplug"); });
    ASSERT_TRUE(app.start());
    // Start-up found the mouse, opened its two vendor collections and uploaded the profile.
    EXPECT_EQ(mouse.opens(),
              (std::vector<std::string>{"open input rdonly", "open feature wronly"}));
    ASSERT_EQ(mouse.featureReports().size(), 9u);
    const SkinLayout& layout = app.program().layout();

    // K4's label, then the macro group (item 9) and its first macro.
    app.clickEntry(layout.mainEntries[20]);
    FunctionPickerHost& pickers = app.program().window().pickers();
    ASSERT_TRUE(pickers.isOpen());
    CMenuDlg& picker = *pickers.mainPicker();
    ASSERT_TRUE(waitFor([&] { return picker.isVisible(); }));
    const int h = picker.controller().geometry().itemHeight;
    const QPoint macroGroup = picker.mapToGlobal(QPoint(picker.width() / 2, 8 * h + h / 2));
    app.moveToScreen(macroGroup);
    ASSERT_NE(picker.subPicker(), nullptr);
    CSubMenuDlg& macros = *picker.subPicker();
    ASSERT_TRUE(waitFor([&] { return macros.isVisible(); }));
    app.moveToScreen(QPoint(macros.mapToGlobal(QPoint(5, 0)).x(), macroGroup.y()));
    const int subH = macros.controller().geometry().itemHeight;
    app.clickScreen(macros.mapToGlobal(QPoint(macros.width() / 2, subH / 2)));
    ASSERT_EQ(app.program().model().snapshot().K4, MacroTable::kFirstMacroCode);

    // Apply: the reports reach the feature node; K4 (the mouse's button 8) reports to the host.
    ASSERT_TRUE(mouse.command("clear"));
    app.clickEntry(layout.mainEntries[3]);
    const auto reports = mouse.featureReports();
    ASSERT_EQ(reports.size(), 9u);
    EXPECT_EQ(reports[3], (std::vector<std::uint8_t>{7, 0x10, 8, 0x1F, 0, 0, 0, 0, 0}));

    // The first click answers the activation, the second plays the macro.
    ASSERT_TRUE(mouse.command("click 8"));
    ASSERT_TRUE(waitFor([&] { return app.program().flags().driverEngaged.load(); }));
    app.input().clear();
    ASSERT_TRUE(mouse.command("click 8"));
    const auto macro = app.runtime().macros().copyForFunctionCode(MacroTable::kFirstMacroCode);
    ASSERT_TRUE(macro);
    ASSERT_GT(macro->eventCount, 0);
    ASSERT_TRUE(app.input().waitForEvents(macro->eventCount, std::chrono::seconds(10)));
    const auto played = app.input().events();
    if (macro->event(0).code < MacroEvent::kFirstMouseButton) {
        EXPECT_EQ(played.front().virtualKey, macro->event(0).code);
    }
}

} // namespace
} // namespace virevur::test
