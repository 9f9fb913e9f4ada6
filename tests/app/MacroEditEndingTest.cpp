// The macro editor's delay edit in the whole program: every command of the advanced page and of
// the window, given through the window's pointer, ends an open edit first and keeps what was
// typed, so the value lands in the macro it was typed into and nowhere else.
#include "app/ProgramRuntime.h"
#include "macros/MacroEditor.h"
#include "macros/MacroFile.h"
#include "macros/MacroRecorder.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/SimulatedMouse.h"
#include "tests/MacroFileContents.h"
#include "tests/QtTestSupport.h"
#include "ui/MacroEditorPage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace virevur::test
{
namespace
{

constexpr std::uint8_t kA = 65;

class MacroEditEndingTest;

// A command, and what must hold once it has run (the edit is closed in every case).
struct WindowCommand {
    const char* name;
    std::function<void(MacroEditEndingTest&)> command;
    std::function<void(MacroEditEndingTest&)> check;
};

void PrintTo(const WindowCommand& c, std::ostream* os)
{
    *os << c.name;
}

// The program on the generated skin with a macro file of A (slot 0: four events, 120, 130, 140
// and 30 ms after them) and B (slot 1: two events), on the advanced page with A shown and "250"
// typed over A's second delay (130 ms).
class MacroEditEndingTest : public ::testing::TestWithParam<WindowCommand>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(copyProgramFolder(QStringLiteral(VIREVUR_TEST_APP_DIR), dir.path()));
        MacroTable macros;
        RecordingWindowPort silent;
        macros.addMacro(u"A");
        macros.addMacro(u"B");
        for (const auto& [slot, events] :
             {std::pair{0, std::vector<std::uint16_t>{120, 130, 140, 30}},
              std::pair{1, std::vector<std::uint16_t>{90, 30}}}) {
            for (std::size_t k = 0; k < events.size(); ++k) {
                ASSERT_TRUE(macros.insertEvent(slot, static_cast<int>(k), kA,
                                               static_cast<std::uint8_t>(k % 2 + 1), silent));
                macros.setEventDelay(slot, static_cast<int>(k), events[k]);
            }
        }
        ASSERT_TRUE(saveMacroFile(macros, file("Macro.dat")));
        before = {macros.record(0), macros.record(1)};

        runtime = std::make_unique<ProgramRuntime>(mouse, dir.path().toStdString(), input, shell);
        ASSERT_TRUE(runtime->initialise());
        clickMain(10); // the advanced page
        ASSERT_NE(page().eventList(), nullptr);
        clickMacroLine(0);
        ASSERT_EQ(page().eventList()->count(), 7);
        page().eventList()->selectLine(3);
        page().eventList()->receiveCharacter(1); // Control+A on the delay line
        ASSERT_NE(page().eventList()->editHelper(), nullptr);
        page().eventList()->editHelper()->setText(QStringLiteral("250"));
    }

    void TearDown() override
    {
        if (!runtime)
            return;
        runtime->program().closeProgram();
        mouse.unplug();
        // The animation threads end at their next look at the page.
        RuntimeFlags& flags = runtime->program().flags();
        flags.currentPage = UiPage::Advanced;
        EXPECT_TRUE(waitFor(
            [&] { return !flags.blinkRunning.load() && !flags.indicatorRunning.load(); }, 10000));
    }

    std::filesystem::path file(const char* name) const
    {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }
    MacroEditorPage& page() { return runtime->macroEditorPage(); }
    MacroTable& table() { return runtime->macros(); }

    // A press and release of the window's pointer in the middle of a skin entry.
    void click(const SkinEntry& entry)
    {
        PointerController& pointer = runtime->program().window().pointer();
        const int x = entry.x + entry.width / 2, y = entry.y + entry.height / 2;
        pointer.pointerMoved(x, y);
        pointer.leftButtonPressed(x, y);
        pointer.leftButtonReleased();
    }
    void clickMain(int entry) { click(runtime->program().layout().mainEntries[entry]); }
    void clickAdvanced(int entry) { click(runtime->program().layout().advancedEntries[entry]); }
    // A left press on a line of the macro list, as the user clicks it.
    void clickMacroLine(int line)
    {
        SkinListBox& list = *page().macroList();
        const QPoint at = list.visualItemRect(list.item(line)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, list.viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list.viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &release);
    }

    // A holds the typed 250 and everything else is as it was.
    void expectTypedDelayInA()
    {
        MacroRecord a = before.at(0);
        a.setDelay(1, 250);
        EXPECT_EQ(table().record(0), a);
        EXPECT_EQ(table().record(1), before.at(1));
    }

    QTemporaryDir dir;
    SimulatedMouse mouse;
    RecordingInputSynth input;
    RecordingShell shell;
    std::unique_ptr<ProgramRuntime> runtime;
    std::vector<MacroRecord> before;
};

TEST_P(MacroEditEndingTest, TheCommandEndsTheEditFirst)
{
    GetParam().command(*this);
    if (CEditableListBox* list = page().eventList()) {
        EXPECT_EQ(list->editHelper(), nullptr);
    }
    EXPECT_FALSE(runtime->macroEditor().delayEditOpen());
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MacroEditEndingTest,
    ::testing::Values(
        WindowCommand{"New",
                      [](MacroEditEndingTest& t) {
                          t.page().nameField()->setText("C");
                          t.clickAdvanced(2);
                      },
                      [](MacroEditEndingTest& t) {
                          EXPECT_EQ(t.table().macroCount(), 3);
                          t.expectTypedDelayInA();
                      }},
        WindowCommand{"Delete", [](MacroEditEndingTest& t) { t.clickAdvanced(3); },
                      [](MacroEditEndingTest& t) {
                          ASSERT_EQ(t.table().macroCount(), 1);
                          EXPECT_EQ(t.table().record(0), t.before.at(1)) << "B as it was";
                      }},
        WindowCommand{"Record",
                      [](MacroEditEndingTest& t) {
                          t.clickAdvanced(4);
                          EXPECT_TRUE(t.runtime->recorder().recording());
                          t.clickAdvanced(4);
                      },
                      [](MacroEditEndingTest& t) {
                          EXPECT_EQ(t.table().record(0).eventCount, 0) << "A recorded anew";
                          EXPECT_EQ(t.table().record(1), t.before.at(1));
                      }},
        WindowCommand{"Save", [](MacroEditEndingTest& t) { t.clickAdvanced(5); },
                      [](MacroEditEndingTest& t) {
                          t.expectTypedDelayInA();
                          const std::vector<MacroRecord> saved = macrosIn(t.file("Macro.dat"));
                          ASSERT_EQ(saved.size(), 2u);
                          EXPECT_EQ(saved[0], t.table().record(0));
                          EXPECT_EQ(saved[1], t.before.at(1));
                      }},
        WindowCommand{"RepeatMode", [](MacroEditEndingTest& t) { t.clickAdvanced(6); },
                      [](MacroEditEndingTest& t) {
                          EXPECT_EQ(t.table().record(0).repeatMode, 1);
                          EXPECT_EQ(t.table().record(0).delay(1), 250);
                          EXPECT_EQ(t.table().record(1), t.before.at(1));
                      }},
        WindowCommand{"MacroListSelection", [](MacroEditEndingTest& t) { t.clickMacroLine(1); },
                      [](MacroEditEndingTest& t) {
                          t.expectTypedDelayInA();
                          EXPECT_EQ(t.page().eventList()->count(), 3) << "B is shown";
                      }},
        WindowCommand{"RestoreDefaults", [](MacroEditEndingTest& t) { t.clickMain(16); },
                      [](MacroEditEndingTest& t) {
                          const std::vector<MacroRecord> defaults =
                              macrosIn(t.file("skins/defMacro.dat"));
                          ASSERT_FALSE(defaults.empty());
                          EXPECT_EQ(macrosIn(t.file("Macro.dat")), defaults);
                          for (std::size_t slot = 0; slot < defaults.size(); ++slot)
                              EXPECT_EQ(t.table().record(static_cast<int>(slot)), defaults[slot])
                                  << slot;
                      }},
        WindowCommand{"MainPageTab", [](MacroEditEndingTest& t) { t.clickMain(9); },
                      [](MacroEditEndingTest& t) { t.expectTypedDelayInA(); }},
        WindowCommand{"ColourPageTab", [](MacroEditEndingTest& t) { t.clickMain(11); },
                      [](MacroEditEndingTest& t) { t.expectTypedDelayInA(); }},
        WindowCommand{"ProfileTab", [](MacroEditEndingTest& t) { t.clickMain(5); },
                      [](MacroEditEndingTest& t) { t.expectTypedDelayInA(); }},
        WindowCommand{"Hide", [](MacroEditEndingTest& t) { t.clickMain(13); },
                      [](MacroEditEndingTest& t) { t.expectTypedDelayInA(); }},
        WindowCommand{"Close", [](MacroEditEndingTest& t) { t.clickMain(2); },
                      [](MacroEditEndingTest& t) { t.expectTypedDelayInA(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The restore of defaults, from the main page while a recording runs: the recording stops first,
// so nothing it records afterwards lands in the defaults.
TEST_F(MacroEditEndingTest, RestoreDefaultsDuringARecordingStopsItFirst)
{
    clickAdvanced(4);
    ASSERT_TRUE(runtime->recorder().recording());
    clickMain(9);
    clickMain(16);
    EXPECT_FALSE(runtime->recorder().recording());
    const std::vector<MacroRecord> defaults = macrosIn(file("skins/defMacro.dat"));
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(macrosIn(file("Macro.dat")), defaults);
    runtime->recorder().recordKeyMessage({KeyMessage::Kind::KeyDown, kA});
    for (std::size_t slot = 0; slot < defaults.size(); ++slot)
        EXPECT_EQ(table().record(static_cast<int>(slot)), defaults[slot]) << slot;
}

} // namespace
} // namespace virevur::test
