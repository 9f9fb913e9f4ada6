#include "SkinDesign.h"

#include <algorithm>
#include <stdexcept>

namespace skingen
{

namespace
{

Design makeDesign(SkinLanguage language)
{
    // A text of the skin in the language being drawn.
    const auto text = [language](const char* chinese, const char* english) {
        return QString::fromUtf8(language == SkinLanguage::English ? english : chinese);
    };
    Design d;
    d.main.size = QSize(800, 600);
    d.color.size = d.main.size;
    d.advanced.size = d.main.size;
    d.warning.size = QSize(360, 150);
    d.pickerItemHeight = 30;
    d.mainPicker = QSize(150, 10 * d.pickerItemHeight + 1);
    d.subPicker = QSize(150, 12 * d.pickerItemHeight + 1);
    // DPI stops touch their neighbours, so no press between two stops falls through to a window
    // drag; the knob has the size of a stop. The program draws the knob kKnobOffset pixels right
    // of its stop, so on the last stop of a row it reaches that far past the stop's own width:
    // the last stop is that much wider, and a press anywhere on a knob chooses a stop.
    constexpr int kStopWidth = 36;
    d.knob = QSize(kStopWidth, 26);

    auto& m = d.main.areas;
    auto add = [](std::vector<Area>& list, int key, const char* label, QRect rect, QString text,
                  Look look, int detail = 0) {
        list.push_back(Area{key, label, rect, std::move(text), look, detail});
    };

    // Shared by the three pages: title bar, profile row, bottom bar.
    add(m, 0, "save", {456, 542, 100, 36}, text("保存", "Save"), Look::Button);
    add(m, 1, "status", {24, 542, 420, 36}, "", Look::Status);
    add(m, 2, "cancel", {566, 542, 100, 36}, text("取消", "Cancel"), Look::Button);
    add(m, 3, "apply", {676, 542, 100, 36}, text("应用", "Apply"), Look::PrimaryButton);
    for (int i = 0; i < 5; ++i)
        add(m, 4 + i, "profile", {24 + i * 86, 68, 78, 30}, text("配置%1", "Profile %1").arg(i + 1),
            Look::ProfileTab);
    add(m, 9, "tab main", {236, 10, 92, 36}, text("按键设置", "Buttons"), Look::Tab);
    add(m, 10, "tab macro", {336, 10, 92, 36}, text("宏编辑", "Macros"), Look::Tab);
    add(m, 11, "tab light", {436, 10, 92, 36}, text("灯光效果", "Lighting"), Look::Tab);
    add(m, 12, "minimise", {716, 14, 30, 28}, "", Look::IconMinimise);
    add(m, 13, "hide", {752, 14, 30, 28}, "", Look::IconClose);
    add(m, 14, "import", {536, 68, 74, 30}, text("导入", "Import"), Look::Button);
    add(m, 15, "export", {616, 68, 74, 30}, text("导出", "Export"), Look::Button);
    add(m, 16, "factory", {696, 68, 80, 30}, text("恢复默认", "Defaults"), Look::Button);

    // Main page: the mouse's buttons.
    d.buttonPanel = QRect(24, 112, 368, 412);
    d.mouseOnMainPage = QRect(44, 156, 156, 300);
    for (int n = 1; n <= 7; ++n)
        add(m, 16 + n, "button label", {244, 156 + (n - 1) * 44, 132, 32},
            text("按键%1", "Button %1").arg(n), Look::FunctionBox, n);
    add(m, 24, "heading", {40, 122, 72, 24}, text("按键分配", "Buttons"), Look::Plain);
    add(m, 25, "heading", {424, 122, 72, 24}, text("DPI 设置", "DPI"), Look::Plain);
    add(m, 26, "hint", {424, 484, 170, 24}, text("更改后点击“应用”生效", "Apply to take effect"),
        Look::Plain);

    // Main page: DPI levels, one row each.
    d.dpiPanel = QRect(408, 112, 368, 264);
    for (int k = 0; k < 4; ++k) {
        const int y = 176 + k * 46;
        add(m, 27 + k, "level switch", {458, y, 64, 26}, QStringLiteral("DPI%1").arg(k + 1),
            Look::Switch, k);
        add(m, 37 + k, "level colour", {426, y + 1, 24, 24}, "", Look::Swatch, k);
        add(m, 41 + k, "level select", {528, y, 26, 26}, "", Look::Radio, k);
        for (int position = 0; position < 5; ++position) {
            const int step = kDpiStepAtPosition[position];
            const int width = position == 4 ? kStopWidth + kKnobOffset : kStopWidth;
            add(m, 45 + 5 * k + step, "dpi stop",
                {566 + kStopWidth * position, y, width, d.knob.height()}, "", Look::Stop, step);
        }
        add(m, 65 + k, "level current", {535, y + 7, 12, 12}, "", Look::RadioDot, k);
    }
    add(m, 34, "column", {458, 150, 64, 20}, text("开关", "On"), Look::Plain);
    add(m, 35, "column", {524, 150, 34, 20}, text("当前", "Use"), Look::Plain);
    add(m, 36, "column", {566, 150, 5 * kStopWidth, 20}, text("灵敏度", "Sensitivity"),
        Look::Plain);

    // Main page: the wheel.
    add(m, 31, "heading", {424, 398, 72, 24}, text("滚轮模式", "Wheel"), Look::Plain);
    add(m, 32, "wheel 0", {424, 432, 164, 36}, text("模式一", "Mode 1"), Look::Choice);
    add(m, 33, "wheel 1", {596, 432, 164, 36}, text("模式二", "Mode 2"), Look::Choice);

    // The mouse's buttons on its picture; they blink while the driver waits for a click.
    const QRect hotspots[7] = {
        {62, 168, 52, 96},  // K1 left button
        {116, 186, 16, 38}, // K2 wheel
        {134, 168, 52, 96}, // K3 right button
        {116, 230, 16, 14}, // K4 upper DPI button
        {116, 248, 16, 14}, // K5 lower DPI button
        {44, 322, 12, 36},  // K6 rear side button
        {44, 282, 12, 36},  // K7 front side button
    };
    for (int n = 1; n <= 7; ++n)
        add(m, 68 + n, "hotspot", hotspots[n - 1], "", Look::Hotspot, n);
    for (int key = 76; key < 80; ++key)
        add(m, key, "unused", {}, "", Look::None);

    // Colour page.
    auto& c = d.color.areas;
    d.lightPanel = QRect(24, 112, 320, 412);
    const QString modes[4] = {
        text("颜色轮换 · 慢", "Colour cycle · slow"), text("颜色轮换 · 快", "Colour cycle · fast"),
        text("常亮（随 DPI 颜色）", "Steady (colour of the DPI level)"), text("关闭", "Off")};
    for (int mode = 0; mode < 4; ++mode)
        add(c, mode, "led mode", {376, 156 + mode * 50, 384, 40}, modes[mode], Look::Choice);
    add(c, 4, "heading", {376, 122, 72, 24}, text("灯光模式", "LED mode"), Look::Plain);
    const QString legend[4] = {
        text("DPI1 · 蓝色", "DPI1 · blue"), text("DPI2 · 粉色", "DPI2 · pink"),
        text("DPI3 · 红色", "DPI3 · red"), text("DPI4 · 紫色", "DPI4 · purple")};
    for (int k = 0; k < 4; ++k)
        add(c, 5 + k, "legend", {404 + (k % 2) * 192, 366 + (k / 2) * 34, 96, 26}, legend[k],
            Look::Plain, k);
    add(c, 9, "dpi value", {480, 452, 120, 34}, "1200", Look::Field);
    add(c, 10, "caption", {376, 452, 96, 34}, text("当前 DPI", "Current DPI"), Look::Plain);
    add(c, 11, "led preview", {40, 128, 288, 380}, "", Look::LedPreview);

    // Advanced page: the macro editor.
    auto& a = d.advanced.areas;
    d.macroPanel = QRect(24, 112, 248, 412);
    d.eventPanel = QRect(288, 112, 272, 412);
    d.recordPanel = QRect(576, 112, 200, 412);
    add(a, 0, "import", {40, 476, 104, 32}, text("导入", "Import"), Look::Button);
    add(a, 1, "export", {152, 476, 104, 32}, text("导出", "Export"), Look::Button);
    add(a, 2, "new", {40, 434, 104, 32}, text("新建", "New"), Look::Button);
    add(a, 3, "delete", {152, 434, 104, 32}, text("删除", "Delete"), Look::Button);
    add(a, 4, "record", {592, 128, 168, 48}, text("录制", "Record"), Look::Record);
    add(a, 5, "store count", {592, 276, 168, 34}, text("保存设置", "Save"), Look::Button);
    add(a, 6, "repeat", {592, 190, 168, 34}, text("循环播放", "Repeat"), Look::Choice);
    add(a, 7, "heading", {40, 122, 56, 24}, text("宏列表", "Macros"), Look::Plain);
    add(a, 8, "heading", {304, 122, 72, 24}, text("事件列表", "Events"), Look::Plain);
    add(a, 9, "caption", {40, 394, 44, 28}, text("名称", "Name"), Look::Plain);
    add(a, 10, "presses", {304, 478, 116, 30}, "↓0", Look::Readout);
    add(a, 11, "releases", {428, 478, 116, 30}, "↑0", Look::Readout);
    add(a, 12, "caption", {592, 236, 76, 28}, text("播放次数", "Plays"), Look::Plain);
    add(a, 13, "hint", {592, 322, 168, 24},
        text("右键单击事件可编辑", "Right-click an event to edit"), Look::Plain);
    d.macroList = QRect(40, 152, 216, 232);
    d.eventList = QRect(304, 152, 240, 316);
    d.macroNameEdit = QRect(88, 394, 168, 28);
    d.repeatCountEdit = QRect(676, 236, 84, 28);

    // The left-button warning.
    auto& w = d.warning.areas;
    add(w, 0, "ok", {64, 100, 108, 34}, text("确定", "OK"), Look::Button);
    add(w, 1, "cancel", {188, 100, 108, 34}, text("取消", "Cancel"), Look::Button);
    add(w, 2, "message", {76, 26, 264, 56},
        text("该按键是唯一的左键，确定更改吗？", "The only left button: change it?"), Look::Plain);

    // Function names by code. 7–10 are the captions of the groups that open a sub-picker.
    d.functionNames.assign(55, QString());
    static const char* const names[55] = {
        "",           "左键",   "右键",       "中键",       "前进",     "后退",
        "DPI循环",                                                                  // 1–6
        "鼠标与DPI",  "多媒体", "宏",         "快捷与系统",                         // 7–10
        "双击",       "三连击", "滚轮向上",   "滚轮向下",   "左倾",     "右倾",     // 11–16
        "DPI+",       "DPI-",   "取色键",     "保留",                               // 17–20
        "播放/暂停",  "下一曲", "上一曲",     "音量+",      "音量-",    "静音",     // 21–26
        "保留",       "保留",   "保留",       "保留",                               // 27–30
        "复制",       "粘贴",   "全选",       "撤销",       "关闭窗口", "我的电脑", // 31–36
        "锁定计算机", "计算器", "命令提示符", "切换配置",                           // 37–40
        "宏1",        "宏2",    "宏3",        "宏4",        "宏5",      "宏6",      // 41–46
        "宏7",        "宏8",    "宏9",        "宏10",       "宏11",     "宏12",     // 47–52
        "保留",       "保留",                                                       // 53–54
    };
    static const char* const englishNames[55] = {
        "",
        "Left click",
        "Right click",
        "Middle click",
        "Forward",
        "Back",
        "DPI cycle", // 1–6
        "Mouse & DPI",
        "Media",
        "Macros",
        "Shortcuts & system", // 7–10
        "Double click",
        "Triple click",
        "Wheel up",
        "Wheel down",
        "Tilt left",
        "Tilt right", // 11–16
        "DPI+",
        "DPI-",
        "Colour pick",
        "Reserved", // 17–20
        "Play/Pause",
        "Next track",
        "Previous track",
        "Volume+",
        "Volume-",
        "Mute", // 21–26
        "Reserved",
        "Reserved",
        "Reserved",
        "Reserved", // 27–30
        "Copy",
        "Paste",
        "Select all",
        "Undo",
        "Close window",
        "My computer", // 31–36
        "Lock computer",
        "Calculator",
        "Command prompt",
        "Next profile", // 37–40
        "Macro 1",
        "Macro 2",
        "Macro 3",
        "Macro 4",
        "Macro 5",
        "Macro 6", // 41–46
        "Macro 7",
        "Macro 8",
        "Macro 9",
        "Macro 10",
        "Macro 11",
        "Macro 12", // 47–52
        "Reserved",
        "Reserved", // 53–54
    };
    for (int code = 1; code < 55; ++code)
        d.functionNames[code] = text(names[code], englishNames[code]);
    return d;
}

} // namespace

QPointF stopMarkCentre(const QRect& stop)
{
    const int width = std::min(stop.width(), design().knob.width());
    return QRectF(stop.x(), stop.y(), width, stop.height()).center();
}

namespace
{
SkinLanguage currentLanguage = SkinLanguage::Chinese;
} // namespace

void setSkinLanguage(SkinLanguage language)
{
    currentLanguage = language;
}

SkinLanguage skinLanguage()
{
    return currentLanguage;
}

QString skinText(const char* chinese, const char* english)
{
    return QString::fromUtf8(currentLanguage == SkinLanguage::English ? english : chinese);
}

const Design& design()
{
    if (currentLanguage == SkinLanguage::English) {
        static const Design english = makeDesign(SkinLanguage::English);
        return english;
    }
    static const Design chinese = makeDesign(SkinLanguage::Chinese);
    return chinese;
}

const Area& areaOf(const Screen& screen, int key)
{
    for (const Area& area : screen.areas)
        if (area.key == key)
            return area;
    throw std::out_of_range("no area with that key");
}

QColor ledColour(int level)
{
    switch (level) {
    case 0:
        return QColor(0x2f, 0x7b, 0xff); // blue
    case 1:
        return QColor(0xff, 0x5c, 0xb8); // pink
    case 2:
        return QColor(0xff, 0x30, 0x30); // red
    default:
        return QColor(0x9b, 0x4d, 0xff); // purple
    }
}

} // namespace skingen
