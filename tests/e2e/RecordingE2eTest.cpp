// Recording a macro through the real window: the record button takes the keyboard of the whole
// X display, keys typed through XTest land in the macro and its event list, the save button
// writes them (read back with virevurctl), and a mouse button bound to the macro plays them.
#include "macros/MacroEditor.h"
#include "macros/MacroRecorder.h"
#include "platform/linux/X11KeyboardCapture.h"
#include "tests/QtTestSupport.h"
#include "tests/e2e/AdvancedPageE2eTest.h"
#include "ui/FunctionPickers.h"

#include <gtest/gtest.h>

#include <QFile>

#include <X11/keysym.h>

#include <sstream>

namespace virevur::test
{
namespace
{

constexpr std::uint8_t kLeftShift = 0xA0;
constexpr std::uint8_t kLeftControl = 0xA2;

class RecordingE2e : public AdvancedPageE2eTest
{
protected:
    MacroRecorder& recorder() { return app->runtime().recorder(); }
    const SkinEntry& recordButton() { return layout().advancedEntries[4]; }

    QByteArray fileBytes(const char* name)
    {
        QFile file(QString::fromStdString(app->file(name).string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Keys typed on the X server's keyboard; none of them reaches a widget while the keyboard is
    // taken, so this waits for the recorder instead.
    void typeAndWait(const std::string& text, int recordedCount)
    {
        ASSERT_TRUE(app->x().typeText(text));
        EXPECT_TRUE(waitFor([&] { return recorder().recordedCount() >= recordedCount; }))
            << "after \"" << text << "\": " << recorder().recordedCount() << " events";
    }

    // The event lines virevurctl prints for one macro, without its delay lines.
    static std::vector<std::string> eventLinesOf(const std::string& listing,
                                                 const std::string& header)
    {
        std::vector<std::string> lines;
        std::istringstream in(listing);
        bool inside = false;
        for (std::string line; std::getline(in, line);) {
            if (line.empty())
                continue;
            if (line.rfind("[", 0) == 0 || line.rfind("    ", 0) == 0) {
                if (inside && line[0] == '[')
                    lines.push_back(line);
            } else {
                inside = line == header;
            }
        }
        return lines;
    }
};

TEST_F(RecordingE2e, RecordSaveBindAndPlayAWord)
{
    // A new macro by name, selected.
    app->clickWidget(*page().nameField());
    app->tapChord({XK_Control_L, XK_a});
    app->typeText("Word");
    app->clickEntry(layout().advancedEntries[2]);
    const int slot = table().currentMacro();
    ASSERT_EQ(table().record(slot).name(), u"Word");
    const QByteArray savedBefore = fileBytes("Macro.dat");
    const QImage idle = app->program().window().composePage();

    // Record: the keyboard is taken, the button shows it.
    app->clickEntry(recordButton());
    ASSERT_TRUE(recorder().recording());
    EXPECT_TRUE(app->runtime().keyboardCapture().capturing());
    EXPECT_TRUE(app->program().window().paintState().recording);
    const QRect button(recordButton().x, recordButton().y, recordButton().width,
                       recordButton().height);
    EXPECT_NE(app->program().window().composePage().copy(button), idle.copy(button))
        << "the record button looks pressed and reads 停止";
    EXPECT_EQ(page().eventList()->count(), 0);
    EXPECT_FALSE(page().repeatField()->isEnabled());
    EXPECT_EQ(page().repeatField()->text(), "1");

    // "Go" with a pause before the second letter, typed on the keyboard of the display.
    typeAndWait("G", 4);
    app->settle(80);
    typeAndWait("o", 6);
    EXPECT_EQ(page().eventList()->count(), 11);
    EXPECT_EQ(page().eventList()->currentRow(), 10) << "the last line follows the recording";
    EXPECT_EQ(page().eventList()->item(10)->text(), QStringLiteral("[↑]O"));
    EXPECT_EQ(page().nameField()->text(), "Word") << "no key reached a widget";

    // Stop: the keyboard goes back; the macro holds the keys, the file is as it was.
    app->clickEntry(recordButton());
    EXPECT_FALSE(recorder().recording());
    EXPECT_FALSE(app->runtime().keyboardCapture().capturing());
    const MacroRecord& record = table().record(slot);
    ASSERT_EQ(record.eventCount, 6);
    const std::pair<std::uint8_t, std::uint8_t> expected[] = {{kLeftShift, 1}, {'G', 1}, {'G', 2},
                                                              {kLeftShift, 2}, {'O', 1}, {'O', 2}};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(record.event(k).code, expected[k].first) << k;
        EXPECT_EQ(record.event(k).action, expected[k].second) << k;
    }
    EXPECT_GE(record.delay(3), 79) << "the pause before the o";
    EXPECT_EQ(record.delay(5), 30);
    EXPECT_EQ(fileBytes("Macro.dat"), savedBefore) << "only the save button writes";

    // Keys reach the window again.
    app->clickWidget(*page().nameField());
    app->tapKey(XK_End);
    app->typeText("s");
    EXPECT_EQ(page().nameField()->text(), "Words");

    // Save, and read the file back.
    app->clickEntry(layout().advancedEntries[5]);
    const std::string header = std::to_string(slot) + " Word mode=0 count=1 events=6";
    const std::vector<std::string> lines =
        eventLinesOf(virevurctlMacros(app->file("Macro.dat")), header);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[↓]LSHIFT", "[↓]G", "[↑]G", "[↑]LSHIFT", "[↓]O", "[↑]O"}));

    // Bind the macro to button K4 through its picker on the main page: the macro group (item 9)
    // opens beside the list, its last item level with item 9; the macro is item slot + 1.
    app->clickEntry(layout().mainEntries[9]);
    app->clickEntry(layout().mainEntries[20]);
    FunctionPickerHost& pickers = app->program().window().pickers();
    ASSERT_TRUE(pickers.isOpen());
    CMenuDlg& picker = *pickers.mainPicker();
    ASSERT_TRUE(waitFor([&] { return picker.isVisible(); }));
    const int h = picker.controller().geometry().itemHeight;
    const QPoint macroGroup = picker.mapToGlobal(QPoint(picker.width() / 2, 8 * h + h / 2));
    app->moveToScreen(macroGroup);
    ASSERT_NE(picker.subPicker(), nullptr);
    CSubMenuDlg& macros = *picker.subPicker();
    ASSERT_TRUE(waitFor([&] { return macros.isVisible(); }));
    app->moveToScreen(QPoint(macros.mapToGlobal(QPoint(5, 0)).x(), macroGroup.y()));
    const int subH = macros.controller().geometry().itemHeight;
    app->clickScreen(macros.mapToGlobal(QPoint(macros.width() / 2, slot * subH + subH / 2)));
    EXPECT_FALSE(pickers.isOpen());
    EXPECT_EQ(app->program().model().snapshot().K4, MacroTable::kFirstMacroCode + slot);

    // Apply, activate the driver, then press the button.
    app->clickEntry(layout().mainEntries[3]);
    app->mouse().clickButton(8); // K4 is the mouse's button 8; the first click activates
    ASSERT_TRUE(waitFor([&] { return app->program().flags().driverEngaged.load(); }));
    app->input().clear();
    app->mouse().clickButton(8);
    ASSERT_TRUE(app->input().waitForEvents(6, std::chrono::seconds(5)));
    const auto played = app->input().events();
    ASSERT_EQ(played.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(played[k].virtualKey, expected[k].first) << k;
        EXPECT_EQ((played[k].flags & InputSynth::kKeyUp) != 0, expected[k].second == 2) << k;
    }
    // The recorded pause plays back (the player keeps its schedule from the first event, so a
    // gap may come out a fraction of a millisecond short when the event before it ran late).
    EXPECT_GE(played[4].at - played[3].at, std::chrono::milliseconds(record.delay(3) - 1));
}

TEST_F(RecordingE2e, RecordingGoesOnAcrossPagesAndEndsWithTheProgram)
{
    SkinListBox& macros = *page().macroList();
    ASSERT_GT(macros.count(), 0);
    app->clickEntry(recordButton());
    ASSERT_TRUE(recorder().recording());
    typeAndWait("a", 2);

    // The main page and back: still recording, still taking the keyboard.
    app->clickEntry(layout().mainEntries[9]);
    EXPECT_TRUE(recorder().recording());
    typeAndWait("b", 4);
    app->clickEntry(layout().mainEntries[10]);
    EXPECT_TRUE(app->runtime().keyboardCapture().capturing());

    // The close sequence gives the keyboard back before its own keys.
    app->program().closeProgram();
    EXPECT_FALSE(app->runtime().keyboardCapture().capturing());
}

// The X capture, except that the keyboard cannot be taken (as when another program holds it).
class RefusedKeyboard final : public KeyboardCapture
{
public:
    bool start(Receiver) override { return false; }
    void stop() override {}
    bool capturing() const override { return false; }
    std::uint8_t virtualKeyOfWindowKey(const WindowKey& key) override
    {
        return m_x11.virtualKeyOfWindowKey(key);
    }

private:
    SystemTimeOfDayClock m_clock;
    X11KeyboardCapture m_x11{[](std::function<void()>) {}, m_clock};
};

// Without the keyboard, the keys that reach the window while it has the focus record, by the
// key the keyboard map gives them, a held key as one press; Enter still never ends the window.
TEST(RecordingWithoutTheKeyboardE2e, TheWindowsOwnKeysRecord)
{
    if (!ProgramUnderX::available())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    ProgramUnderX app(std::make_unique<RefusedKeyboard>());
    ASSERT_TRUE(app.start());
    const SkinLayout& layout = app.program().layout();
    app.clickEntry(layout.mainEntries[10]);
    MacroEditorPage& page = app.runtime().macroEditorPage();
    ASSERT_NE(page.eventList(), nullptr);
    MacroRecorder& recorder = app.runtime().recorder();
    const int slot = page.macroList()->currentRow();
    ASSERT_GE(slot, 0);

    app.clickEntry(layout.advancedEntries[4]);
    ASSERT_TRUE(recorder.recording());
    EXPECT_FALSE(recorder.keyboardHook());

    app.typeText("!"); // Shift and the 1 key
    app.tapKey(XK_Return);
    // Held long enough for the server to repeat it; Qt reports each repeat with a release.
    ASSERT_TRUE(app.x().pressKey(XK_k));
    app.settle(900);
    ASSERT_TRUE(app.x().releaseKey(XK_k));
    EXPECT_TRUE(waitFor([&] { return recorder.recordedCount() >= 8; }));
    app.settle(50);
    app.clickEntry(layout.advancedEntries[4]);
    EXPECT_FALSE(app.program().ended());

    const MacroRecord& record = app.runtime().macros().record(slot);
    const std::pair<std::uint8_t, std::uint8_t> expected[] = {
        {kLeftShift, 1}, {'1', 1}, {'1', 2}, {kLeftShift, 2}, {13, 1}, {13, 2}, {'K', 1}, {'K', 2}};
    std::string recorded;
    for (std::size_t k = 0; k < record.eventCount; ++k)
        recorded += std::to_string(record.event(k).code) + "/" +
                    std::to_string(record.event(k).action) + " ";
    ASSERT_EQ(record.eventCount, std::size(expected)) << recorded;
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(record.event(k).code, expected[k].first) << k;
        EXPECT_EQ(record.event(k).action, expected[k].second) << k;
    }
    EXPECT_GE(record.delay(6), 800) << "the K was held";
}

// Control+A typed into the window while it records without the keyboard: it records as keys, and
// the event list, which has the focus, opens no delay editor that could store into another slot.
TEST(RecordingWithoutTheKeyboardE2e, ControlARecordsAndChangesNoOtherMacro)
{
    if (!ProgramUnderX::available())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    ProgramUnderX app(std::make_unique<RefusedKeyboard>());
    ASSERT_TRUE(app.start());
    const SkinLayout& layout = app.program().layout();
    app.clickEntry(layout.mainEntries[10]);
    MacroEditorPage& page = app.runtime().macroEditorPage();
    ASSERT_NE(page.eventList(), nullptr);
    MacroTable& table = app.runtime().macros();
    const int slot = page.macroList()->currentRow();
    ASSERT_GT(slot, 0) << "a macro other than the first records";
    std::vector<MacroRecord> before;
    for (int i = 0; i < MacroTable::kSlotCount; ++i)
        before.push_back(table.record(i));

    app.clickEntry(layout.advancedEntries[4]);
    ASSERT_TRUE(app.runtime().recorder().recording());
    app.tapChord({XK_Control_L, XK_a});
    EXPECT_TRUE(waitFor([&] { return app.runtime().recorder().recordedCount() >= 4; }));
    EXPECT_EQ(page.eventList()->editHelper(), nullptr);
    app.clickEntry(layout.advancedEntries[4]);
    ASSERT_FALSE(app.runtime().recorder().recording());
    EXPECT_EQ(page.eventList()->editHelper(), nullptr);

    const MacroRecord& record = table.record(slot);
    const std::pair<std::uint8_t, std::uint8_t> expected[] = {
        {kLeftControl, 1}, {'A', 1}, {'A', 2}, {kLeftControl, 2}};
    ASSERT_EQ(record.eventCount, std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(record.event(k).code, expected[k].first) << k;
        EXPECT_EQ(record.event(k).action, expected[k].second) << k;
    }
    for (int i = 0; i < MacroTable::kSlotCount; ++i) {
        if (i != slot) {
            EXPECT_EQ(table.record(i), before[static_cast<std::size_t>(i)]) << "slot " << i;
        }
    }
}

} // namespace
} // namespace virevur::test
