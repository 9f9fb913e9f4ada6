// The demo's mouse window on the X server, clicked and typed at through XTest: its buttons
// play the mouse and take no keyboard focus, so keys the program sends while a demo button was
// the last thing clicked (a macro with Space or Return) never press that button again.
#include "app/DemoControls.h"
#include "platform/fake/SimulatedMouse.h"
#include "tests/QtTestSupport.h"
#include "tests/e2e/XTestDriver.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace virevur::test
{
namespace
{

TEST(DemoControlsE2e, ButtonsTakeNoFocusSoSpaceAndReturnPressNoButton)
{
    XTestDriver x;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x.isOpen())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    SimulatedMouse mouse;
    DemoControls controls(mouse);
    controls.move(40, 40);
    controls.show();
    controls.activateWindow();
    ASSERT_TRUE(waitFor([&] { return controls.isActiveWindow(); }));

    // The activation click reaches the program whatever the mouse is set to.
    QPushButton* activation = nullptr;
    for (QPushButton* button : controls.findChildren<QPushButton*>()) {
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->text().toStdString();
        if (button->text().startsWith(QLatin1String("Activation")))
            activation = button;
    }
    ASSERT_NE(activation, nullptr);
    const QPoint at = activation->mapToGlobal(activation->rect().center());
    x.movePointer(at.x(), at.y());
    x.pressButton(1);
    x.releaseButton(1);
    ASSERT_TRUE(waitFor([&] { return mouse.pendingInputReports() == 1u; }));

    // What a macro bound to Space or Return sends, right after the click.
    for (const unsigned long key : {XK_space, XK_Return, XK_KP_Enter})
        x.tapKey(key);
    waitFor([] { return false; }, 200);
    EXPECT_EQ(mouse.pendingInputReports(), 1u) << "the keys pressed no demo button";
    EXPECT_NE(QApplication::focusWidget(), activation);
}

} // namespace
} // namespace virevur::test
