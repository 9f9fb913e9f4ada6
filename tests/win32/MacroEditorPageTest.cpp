// The advanced page's Win32 controls and the event list's owner-drawn menu on the Wine desktop,
// driven by real input: right-clicks open the menu, keys choose from it and type into the
// in-place editor.
#include "ui/win32/MacroEditorPage.h"

#include "macros/MacroEventText.h"
#include "platform/Unicode.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "tests/TempDir.h"
#include "tests/win32/Win32TestSupport.h"
#include "ui/TextCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace virevur::test
{
namespace
{

using win32::CEditableListBox;
using win32::ControlColours;
using win32::MacroEditorPage;

constexpr std::uint8_t kA = 65, kLeft = 240;
constexpr RECT kFrame{100, 100, 700, 600};

SkinLayout pageLayout()
{
    SkinLayout layout;
    layout.repeatCountEditRect = {20, 20, 120, 44};
    layout.macroNameEditRect = {140, 20, 300, 44};
    layout.macroListRect = {20, 60, 200, 300};
    layout.eventListRect = {220, 60, 460, 400};
    return layout;
}

class MacroEditorPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveDesktop())
            GTEST_SKIP() << "no X display for the Wine desktop";
        ASSERT_NE(window.handle(), nullptr);
        window.handler = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result) {
            if (message == WM_MEASUREITEM) {
                const bool handled = page.handleMessage(hwnd, message, wParam, lParam, result);
                const auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                if (handled)
                    measured.push_back({reinterpret_cast<const WyxMenuEntry*>(item.itemData)->text,
                                        static_cast<int>(item.itemWidth),
                                        static_cast<int>(item.itemHeight)});
                return handled;
            }
            if (message == WM_DRAWITEM)
                ++drawn;
            return page.handleMessage(hwnd, message, wParam, lParam, result);
        };
        menu.loadMenu(eventListMenuResource());
        menu.makeOwnerDrawn();
        SetForegroundWindow(window.handle());
        page.createControls();
        pumpFor(200ms);
    }

    // A macro with the given events made current, shown on the page.
    int addMacro(std::u16string name, const std::vector<MacroEvent>& events)
    {
        const int slot = table.addMacro(name).index;
        MacroRecord record = table.record(slot);
        record.eventCount = static_cast<std::uint8_t>(events.size());
        for (std::size_t k = 0; k < events.size(); ++k)
            record.setEvent(k, events[k]);
        table.setRecord(slot, record);
        table.setCurrentMacro(slot);
        editor.refreshMacroList();
        return slot;
    }
    std::vector<MacroEvent> eventsOf(int slot) const
    {
        std::vector<MacroEvent> events;
        for (int k = 0; k < table.record(slot).eventCount; ++k)
            events.push_back(table.record(slot).event(static_cast<std::size_t>(k)));
        return events;
    }
    std::vector<std::string> eventLines() const
    {
        std::vector<std::string> lines;
        for (int line = 0; line < page.eventList()->lineCount(); ++line)
            lines.push_back(page.eventList()->lineText(line));
        return lines;
    }
    // The middle of a line of the event list on the screen.
    POINT eventLinePoint(int line) const
    {
        const ScreenRect area = page.eventList()->clientRectOnScreen();
        const int height = page.eventList()->lineHeight();
        return {area.left + 30, area.top + line * height + height / 2};
    }
    // The pre-processing of the program's window: a right-button release opens the menu.
    PreFilter rightClickOpensMenu()
    {
        return [this](const MSG& message) {
            if (message.message == WM_RBUTTONUP) {
                POINT at;
                GetCursorPos(&at);
                page.openEventMenu(at);
            }
            return false;
        };
    }

    TempDir dir;
    MacroTable table;
    RecordingWindowPort port;
    ScriptedFileDialogs dialogs;
    MacroEditor editor{table, port, dialogs, {dir.path(), dir / "Macro.dat"}};
    TestWindow window{L"Virevur", kFrame};
    SkinLayout layout = pageLayout();
    ControlColours colours;
    win32::CWyxMenu menu{colours.font()};
    MacroEditorPage page{editor, window.handle(), layout, menu, colours};
    User user;

    struct Measured {
        std::string text;
        int width, height;
    };
    std::vector<Measured> measured;
    int drawn = 0;
};

TEST_F(MacroEditorPageTest, TheControlsStandAtTheSkinsRectanglesInTheirOrderWithTheirColours)
{
    const int ids[] = {10004, 10000, 10001, 10002};
    const wchar_t* classes[] = {L"Edit", L"Edit", L"ListBox", L"ListBox"};
    const SkinRect rects[] = {layout.repeatCountEditRect, layout.macroNameEditRect,
                              layout.macroListRect, layout.eventListRect};
    HWND child = GetWindow(window.handle(), GW_CHILD);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(GetDlgCtrlID(child), ids[i]);
        wchar_t name[32]{};
        GetClassNameW(child, name, 32);
        EXPECT_EQ(_wcsicmp(name, classes[i]), 0) << i;
        RECT frame;
        GetWindowRect(child, &frame);
        MapWindowPoints(nullptr, window.handle(), reinterpret_cast<POINT*>(&frame), 2);
        EXPECT_EQ(frame.left, rects[i].left) << i;
        EXPECT_EQ(frame.top, rects[i].top) << i;
        EXPECT_EQ(frame.right, rects[i].right) << i;
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // (The list shows its scroll bar only when its lines need it.)
    const LONG_PTR listStyle = GetWindowLongPtrW(page.eventList()->handle(), GWL_STYLE);
    EXPECT_TRUE(listStyle & LBS_NOTIFY);
    EXPECT_FALSE(listStyle & LBS_SORT);
    EXPECT_TRUE(GetWindowLongPtrW(page.nameField()->handle(), GWL_STYLE) & ES_CENTER);

    // White text on RGB(30, 30, 30) in the list's empty part.
    addMacro(u"m1", {{kA, 1, 120}, {kA, 2, 30}});
    RedrawWindow(window.handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpFor(200ms);
    HDC screen = GetDC(nullptr);
    const ScreenRect list = page.eventList()->clientRectOnScreen();
    EXPECT_EQ(GetPixel(screen, list.left + 50, list.bottom - 20), RGB(30, 30, 30));
    bool white = false;
    for (int x = list.left; x < list.left + 60 && !white; ++x)
        for (int y = list.top; y < list.top + page.eventList()->lineHeight() && !white; ++y)
            white = GetPixel(screen, x, y) == RGB(255, 255, 255);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(white) << "the first line's text";
}

TEST_F(MacroEditorPageTest, ClosingThePageTakesTheControlsAway)
{
    page.destroyControls();
    EXPECT_EQ(GetWindow(window.handle(), GW_CHILD), nullptr);
    EXPECT_FALSE(editor.pageOpen());
    page.createControls();
    EXPECT_NE(GetDlgItem(window.handle(), 10002), nullptr);
    EXPECT_TRUE(editor.pageOpen());
}

TEST_F(MacroEditorPageTest, ClickingAMacroShowsItsNameAndEvents)
{
    addMacro(u"first", {{kA, 1, 120}, {kA, 2, 30}});
    addMacro(u"second", {{kLeft, 1, 40}});
    table.setCurrentMacro(0);
    editor.refreshMacroList();
    ASSERT_EQ(page.nameField()->text(), "first");

    RECT line{};
    SendMessageW(page.macroList()->handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line));
    POINT at{line.left + 20, (line.top + line.bottom) / 2};
    ClientToScreen(page.macroList()->handle(), &at);
    user.act([at] {
        User::moveTo(at);
        User::leftClick();
    });
    EXPECT_TRUE(pumpUntil([&] { return page.nameField()->text() == "second"; }, 10s));
    user.join();
    EXPECT_EQ(table.currentMacro(), 1);
    EXPECT_EQ(eventLines(), (std::vector<std::string>{"[↓]Left_Key"}));
}

TEST_F(MacroEditorPageTest, TheMenuOpensOwnerDrawnAndInsertsALeftPressBeforeTheLineUnderThePointer)
{
    const int slot = addMacro(u"m1", {{kA, 1, 120}, {kA, 2, 30}});
    const POINT at = eventLinePoint(2); // [↑]A
    user.act([at] {
        User::moveTo(at);
        User::rightClick();
        std::this_thread::sleep_for(500ms);
        // The first entry (insert before), its first (left button), its first (press).
        User::tap(VK_DOWN);
        User::tap(VK_RIGHT);
        User::tap(VK_RIGHT);
        User::tap(VK_RETURN);
    });
    EXPECT_TRUE(
        pumpUntil([&] { return table.record(slot).eventCount == 3; }, 15s, rightClickOpensMenu()));
    user.join();
    EXPECT_EQ(eventsOf(slot), (std::vector<MacroEvent>{{kA, 1, 120}, {kLeft, 1, 30}, {kA, 2, 30}}));
    EXPECT_EQ(eventLines()[2], "[↓]Left_Key");
    EXPECT_EQ(editor.menuEvent(), 1);

    // Measured from the model: eight pixels a character, 20 high.
    bool sawInsertBefore = false, sawModify = false;
    for (const Measured& item : measured) {
        sawInsertBefore = sawInsertBefore ||
                          (item.text == "选项前添加    " && item.width == 72 && item.height == 20);
        sawModify = sawModify || (item.text == "修改延迟" && item.width == 32 && item.height == 20);
    }
    EXPECT_TRUE(sawInsertBefore);
    EXPECT_TRUE(sawModify);
    EXPECT_GT(drawn, 0);
}

TEST_F(MacroEditorPageTest, InEnglishTheEventListAndItsMenuShowTheCataloguesTexts)
{
    page.destroyControls();
    page.eventLineText = [](std::string_view line) {
        return eventLineIn(UiLanguage::English, line);
    };
    page.createControls();
    const std::string unnamed = macroKeyName(0);
    ASSERT_EQ(englishText(kCoreTextContext, unnamed), "Not recordable");
    addMacro(u"m1", {{0, 1, 120}, {kA, 2, 30}});
    const std::vector<std::string> lines = eventLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[↓]Not recordable");
    EXPECT_EQ(lines[2], "[↑]A");

    win32::CWyxMenu english{colours.font()};
    english.loadMenu(eventListMenuResource(), [](std::string_view text) {
        return std::string(textIn(UiLanguage::English, kCoreTextContext, text));
    });
    const std::wstring expected[] = {L"Insert before", L"Insert after", L"Change delay",
                                     L"Delete event"};
    HMENU popup = english.subMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    for (int item = 0; item < 4; ++item) {
        wchar_t text[64] = {};
        GetMenuStringW(popup, static_cast<UINT>(item), text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(text), expected[item]) << item;
    }
    // The buttons' submenu: left, right, middle.
    wchar_t left[64] = {};
    GetMenuStringW(GetSubMenu(popup, 0), 0, left, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(left), L"Left button");
}

TEST_F(MacroEditorPageTest, DeletingOnADelayLineRemovesTheEventBeforeIt)
{
    const int slot = addMacro(u"m1", {{kA, 1, 120}, {kA, 2, 30}, {kLeft, 1, 30}});
    const POINT at = eventLinePoint(3); // the delay after [↑]A
    user.act([at] {
        User::moveTo(at);
        User::rightClick();
        std::this_thread::sleep_for(500ms);
        // Up from nothing selected reaches the last entry: delete.
        User::tap(VK_UP);
        User::tap(VK_RETURN);
    });
    EXPECT_TRUE(
        pumpUntil([&] { return table.record(slot).eventCount == 2; }, 15s, rightClickOpensMenu()));
    user.join();
    EXPECT_EQ(eventsOf(slot), (std::vector<MacroEvent>{{kA, 1, 120}, {kLeft, 1, 30}}));
}

struct DelayEditCase {
    const char* name;
    const char* typed;
    WORD endKey;
    std::uint16_t stored;
    const char* line;
};

void PrintTo(const DelayEditCase& c, std::ostream* out)
{
    *out << c.name;
}

class DelayEditTest : public MacroEditorPageTest,
                      public ::testing::WithParamInterface<DelayEditCase>
{
};

TEST_P(DelayEditTest, TheModifyDelayCommandOpensAnEditorWhoseTypedDelayIsSaved)
{
    const DelayEditCase c = GetParam();
    const int slot = addMacro(u"m1", {{kA, 1, 120}, {kA, 2, 30}});
    const POINT at = eventLinePoint(1); // the delay line of 120
    // Chosen with the mouse: a key that chose it would be released into the editor, and
    // releasing Enter ends the edit.
    HMENU popup = menu.subMenu(0);
    COLORREF plain = 0, highlightTop = 0, highlightBottom = 0, frame = 0;
    user.act([at, popup, &plain, &highlightTop, &highlightBottom, &frame] {
        User::moveTo(at);
        User::rightClick();
        std::this_thread::sleep_for(500ms);
        RECT modify{}, remove{};
        GetMenuItemRect(nullptr, popup, 2, &modify);
        GetMenuItemRect(nullptr, popup, 3, &remove);
        User::moveTo({(modify.left + modify.right) / 2, (modify.top + modify.bottom) / 2});
        std::this_thread::sleep_for(300ms);
        HDC screen = GetDC(nullptr);
        plain = GetPixel(screen, remove.left + 3, remove.top + 3);
        frame = GetPixel(screen, modify.left, modify.top);
        highlightTop = GetPixel(screen, modify.left + 3, modify.top + 1);
        highlightBottom = GetPixel(screen, modify.left + 3, modify.bottom - 2);
        ReleaseDC(nullptr, screen);
        User::leftClick();
    });
    ASSERT_TRUE(pumpUntil([&] { return page.eventList()->editing(); }, 15s, rightClickOpensMenu()));
    user.join();
    // Drawn by the program: flat items, the highlighted one framed in black with the gradient.
    EXPECT_EQ(plain, RGB(0x00, 0x78, 0x99));
    EXPECT_EQ(frame, RGB(0, 0, 0));
    EXPECT_EQ(highlightTop, RGB(0, 0, 255));
    EXPECT_EQ(highlightBottom, RGB(0, 238, 255));
    CEditableListBox& list = *page.eventList();
    EXPECT_EQ(list.editIndex(), 1);
    EXPECT_EQ(GetFocus(), list.editHelper());
    // The editor lies over its line, two pixels beyond it above and below.
    RECT line{}, editor{};
    SendMessageW(list.handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line));
    GetWindowRect(list.editHelper(), &editor);
    MapWindowPoints(nullptr, list.handle(), reinterpret_cast<POINT*>(&editor), 2);
    EXPECT_EQ(editor.top, line.top - 2);
    EXPECT_EQ(editor.bottom, line.bottom + 2);

    const std::string typed = c.typed;
    const WORD endKey = c.endKey;
    user.act([typed, endKey] {
        User::type(typed);
        User::tap(endKey);
    });
    EXPECT_TRUE(pumpUntil([&] { return !list.editing(); }, 10s));
    user.join();
    EXPECT_EQ(table.record(slot).delay(0), c.stored);
    EXPECT_EQ(list.lineText(1), c.line);
    EXPECT_EQ(GetFocus(), list.handle());
}

INSTANTIATE_TEST_SUITE_P(
    Typed, DelayEditTest,
    ::testing::Values(DelayEditCase{"Enter250", "250", VK_RETURN, 250, "    250ms"},
                      DelayEditCase{"Enter70000", "70000", VK_RETURN, 4464, "    4464ms"},
                      DelayEditCase{"Escape999", "999", VK_ESCAPE, 120, "    120ms"}),
    [](const ::testing::TestParamInfo<DelayEditCase>& info) { return info.param.name; });

TEST_F(MacroEditorPageTest, TheChineseTextsHaveTheirGlyphsInTheChosenFace)
{
    ASSERT_FALSE(colours.face().empty()) << "no CJK face installed for Wine";
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, colours.font());
    wchar_t face[LF_FACESIZE]{};
    GetTextFaceW(screen, LF_FACESIZE, face);
    EXPECT_EQ(std::wstring(face), colours.face()) << "the face is used, not a substitute";
    std::vector<std::string> texts{macroEventLine({kA, 1, 0}), macroEventLine({kA, 2, 0}),
                                   macroEventLine({7, 1, 0}), "Overflow!!!"};
    for (int i = 0; i < menu.entries().count(); ++i)
        texts.push_back(menu.entries()[i].text);
    for (const std::string& text : texts) {
        const std::u16string units = utf8ToUtf16(text);
        const std::wstring wide(units.begin(), units.end());
        std::vector<WORD> glyphs(wide.size());
        ASSERT_NE(GetGlyphIndicesW(screen, wide.c_str(), static_cast<int>(wide.size()),
                                   glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS),
                  GDI_ERROR);
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            EXPECT_NE(glyphs[i], 0xFFFF) << text << " character " << i;
    }
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
}

} // namespace
} // namespace virevur::test
