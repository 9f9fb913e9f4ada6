// The main window's look at input before dispatch: the key rule, the right-click of the
// advanced page and the key messages of a recording.
#include "ui/MessagePreFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

// Counts the key events that reach it.
class KeyCounter final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    int presses = 0;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++presses;
        QLineEdit::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        ++releases;
        QLineEdit::keyReleaseEvent(event);
    }
};

class MessagePreFilterTest : public ::testing::Test
{
protected:
    MessagePreFilterTest()
    {
        window.resize(200, 100);
        field->setGeometry(0, 0, 200, 30);
        window.show();
        window.activateWindow();
        field->setFocus();
        filter.advancedPageShown = [this] { return advanced; };
        filter.rightButtonReleased = [this](QPoint at) { rightClicks.push_back(at); };
        filter.recording = [this] { return isRecording; };
        filter.recordKeyMessage = [this](const KeyMessage& m) { recorded.push_back(m); };
        filter.closeOpenLists = [this] { ++listClosings; };
    }

    // A key event as the window system delivers it: to the window, which hands it on.
    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, qtKey, modifiers);
        QApplication::sendEvent(window.windowHandle(), &event);
    }
    void rightRelease(QPoint at)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::RightButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.windowHandle(), &event);
    }

    QWidget window;
    KeyCounter* field = new KeyCounter(&window);
    MessagePreFilter filter{window};
    bool advanced = true;
    bool isRecording = false;
    std::vector<QPoint> rightClicks;
    std::vector<KeyMessage> recorded;
    int listClosings = 0;
};

TEST_F(MessagePreFilterTest, EnterAndEscapeDownsAndF10NeverReachTheControls)
{
    ASSERT_NE(window.windowHandle(), nullptr);
    struct Case {
        QEvent::Type type;
        int key;
        bool reaches;
    } cases[] = {
        {QEvent::KeyPress, Qt::Key_Return, false},  {QEvent::KeyPress, Qt::Key_Enter, false},
        {QEvent::KeyPress, Qt::Key_Escape, false},  {QEvent::KeyRelease, Qt::Key_Return, true},
        {QEvent::KeyRelease, Qt::Key_Escape, true}, {QEvent::KeyPress, Qt::Key_F10, false},
        {QEvent::KeyRelease, Qt::Key_F10, false},   {QEvent::KeyPress, Qt::Key_A, true},
    };
    for (const Case& c : cases) {
        const int before = field->presses + field->releases;
        key(c.type, c.key);
        EXPECT_EQ(field->presses + field->releases - before, c.reaches ? 1 : 0)
            << c.key << (c.type == QEvent::KeyPress ? " down" : " up");
    }
}

// The key rule keeps Escape from every widget, the open lists included: the look before
// dispatch puts them away on each Escape key-down, recording or not, and on no other key.
TEST_F(MessagePreFilterTest, EscapeDownsPutTheOpenListsAway)
{
    key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(listClosings, 1);
    key(QEvent::KeyRelease, Qt::Key_Escape);
    key(QEvent::KeyPress, Qt::Key_Return);
    key(QEvent::KeyPress, Qt::Key_A);
    EXPECT_EQ(listClosings, 1);
    isRecording = true;
    key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(listClosings, 2);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back().firstParameter, kVirtualKeyEscape) << "and recorded as well";
    EXPECT_EQ(field->presses, 1) << "only the A reached the field";
}

TEST_F(MessagePreFilterTest, KeyMessagesCarryTheVirtualKeyAndTheSystemKinds)
{
    using Kind = KeyMessage::Kind;
    const struct {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyMessage message;
    } cases[] = {
        {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, {Kind::KeyDown, 65}},
        {QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, {Kind::KeyUp, 55}},
        {QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, {Kind::KeyDown, 13}},
        {QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier, {Kind::SysKeyDown, 121}},
        {QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier, {Kind::SysKeyDown, 115}},
        {QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, {Kind::KeyUp, 27}},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(c.type, c.key, c.modifiers);
        EXPECT_EQ(keyMessageOf(event), c.message) << c.key;
    }
}

TEST_F(MessagePreFilterTest, ARightReleaseOnTheAdvancedPageOpensTheEventMenu)
{
    rightRelease(QPoint(20, 40));
    ASSERT_EQ(rightClicks.size(), 1u);
    EXPECT_EQ(rightClicks[0], window.mapToGlobal(QPoint(20, 40)));

    advanced = false;
    rightRelease(QPoint(20, 40));
    advanced = true;
    isRecording = true;
    rightRelease(QPoint(20, 40));
    EXPECT_EQ(rightClicks.size(), 1u);
}

TEST_F(MessagePreFilterTest, WhileRecordingKeysAreRecordedAndTheKeyRuleStillApplies)
{
    key(QEvent::KeyPress, Qt::Key_A);
    EXPECT_TRUE(recorded.empty());
    isRecording = true;
    const int presses = field->presses;
    key(QEvent::KeyPress, Qt::Key_Return);
    key(QEvent::KeyPress, Qt::Key_B);
    EXPECT_EQ(recorded, (std::vector<KeyMessage>{{KeyMessage::Kind::KeyDown, 13},
                                                 {KeyMessage::Kind::KeyDown, 66}}));
    EXPECT_EQ(field->presses, presses + 1);
}

// The window's own keys record by the window system's numbers of the key when those name one
// (Shift+1 gives "!" but is the 1 key), by Qt's key otherwise; a held key records its repeated
// presses only, not the releases Qt puts between them.
TEST_F(MessagePreFilterTest, RecordedKeysUseTheNativeKeyAndSkipRepeatReleases)
{
    isRecording = true;
    filter.recordedVirtualKey = [](const QKeyEvent& event) -> std::uint32_t {
        return event.nativeScanCode() == 10 ? '1' : 0; // the 1 key, by its X keycode
    };
    using Kind = KeyMessage::Kind;
    const auto send = [this](QEvent::Type type, int qtKey, quint32 keycode, bool repeat) {
        QKeyEvent event(type, qtKey, Qt::ShiftModifier, keycode, 0, 0, QString(), repeat);
        QApplication::sendEvent(window.windowHandle(), &event);
    };
    send(QEvent::KeyPress, Qt::Key_Exclam, 10, false);
    send(QEvent::KeyRelease, Qt::Key_Exclam, 10, true);
    send(QEvent::KeyPress, Qt::Key_Exclam, 10, true);
    send(QEvent::KeyRelease, Qt::Key_Exclam, 10, false);
    send(QEvent::KeyPress, Qt::Key_A, 0, false);
    EXPECT_EQ(
        recorded,
        (std::vector<KeyMessage>{
            {Kind::KeyDown, '1'}, {Kind::KeyDown, '1'}, {Kind::KeyUp, '1'}, {Kind::KeyDown, 'A'}}));
}

// Where the window keeps the keyboard focus while a pop-up of it is open (Wayland), the keys
// still come through this window: Enter and Escape are the pop-up's (a menu's choice, its
// close), not the key rule's.
TEST_F(MessagePreFilterTest, KeysForAnOpenPopupAreLeftToIt)
{
    QWidget popup(&window, Qt::Popup);
    popup.resize(50, 50);
    popup.show();
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    QObject& look = filter; // the look before dispatch, asked directly
    for (int k : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        EXPECT_FALSE(look.eventFilter(window.windowHandle(), &down)) << k;
    }
    popup.hide();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(look.eventFilter(window.windowHandle(), &down));
}

TEST_F(MessagePreFilterTest, OtherWindowsAreLeftAlone)
{
    QWidget dialog;
    auto* other = new KeyCounter(&dialog);
    dialog.show();
    other->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.windowHandle(), &enter);
    EXPECT_EQ(other->presses, 1);
}

} // namespace
} // namespace virevur
