#include "SkinDesign.h"

#include <algorithm>
#include <stdexcept>

namespace skingen
{

namespace
{

Design makeDesign()
{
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
    add(m, 0, "save", {456, 542, 100, 36}, "保存", Look::Button);
    add(m, 1, "status", {24, 542, 420, 36}, "", Look::Status);
    add(m, 2, "cancel", {566, 542, 100, 36}, "取消", Look::Button);
    add(m, 3, "apply", {676, 542, 100, 36}, "应用", Look::PrimaryButton);
    for (int i = 0; i < 5; ++i)
        add(m, 4 + i, "profile", {24 + i * 86, 68, 78, 30}, QStringLiteral("配置%1").arg(i + 1),
            Look::ProfileTab);
    add(m, 9, "tab main", {236, 10, 92, 36}, "按键设置", Look::Tab);
    add(m, 10, "tab macro", {336, 10, 92, 36}, "宏编辑", Look::Tab);
    add(m, 11, "tab light", {436, 10, 92, 36}, "灯光效果", Look::Tab);
    add(m, 12, "minimise", {716, 14, 30, 28}, "", Look::IconMinimise);
    add(m, 13, "hide", {752, 14, 30, 28}, "", Look::IconClose);
    add(m, 14, "import", {536, 68, 74, 30}, "导入", Look::Button);
    add(m, 15, "export", {616, 68, 74, 30}, "导出", Look::Button);
    add(m, 16, "factory", {696, 68, 80, 30}, "恢复默认", Look::Button);

    // Main page: the mouse's buttons.
    d.buttonPanel = QRect(24, 112, 368, 412);
    d.mouseOnMainPage = QRect(44, 156, 156, 300);
    for (int n = 1; n <= 7; ++n)
        add(m, 16 + n, "button label", {244, 156 + (n - 1) * 44, 132, 32},
            QStringLiteral("按键%1").arg(n), Look::FunctionBox, n);
    add(m, 24, "heading", {40, 122, 72, 24}, "按键分配", Look::Plain);
    add(m, 25, "heading", {424, 122, 72, 24}, "DPI 设置", Look::Plain);
    add(m, 26, "hint", {424, 484, 170, 24}, "更改后点击“应用”生效", Look::Plain);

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
    add(m, 34, "column", {458, 150, 64, 20}, "开关", Look::Plain);
    add(m, 35, "column", {524, 150, 34, 20}, "当前", Look::Plain);
    add(m, 36, "column", {566, 150, 5 * kStopWidth, 20}, "灵敏度", Look::Plain);

    // Main page: the wheel.
    add(m, 31, "heading", {424, 398, 72, 24}, "滚轮模式", Look::Plain);
    add(m, 32, "wheel 0", {424, 432, 164, 36}, "模式一", Look::Choice);
    add(m, 33, "wheel 1", {596, 432, 164, 36}, "模式二", Look::Choice);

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
    static const char* const modes[4] = {"颜色轮换 · 慢", "颜色轮换 · 快", "常亮（随 DPI 颜色）",
                                         "关闭"};
    for (int mode = 0; mode < 4; ++mode)
        add(c, mode, "led mode", {376, 156 + mode * 50, 384, 40}, QString::fromUtf8(modes[mode]),
            Look::Choice);
    add(c, 4, "heading", {376, 122, 72, 24}, "灯光模式", Look::Plain);
    static const char* const legend[4] = {"DPI1 · 蓝色", "DPI2 · 粉色", "DPI3 · 红色",
                                          "DPI4 · 紫色"};
    for (int k = 0; k < 4; ++k)
        add(c, 5 + k, "legend", {404 + (k % 2) * 192, 366 + (k / 2) * 34, 96, 26},
            QString::fromUtf8(legend[k]), Look::Plain, k);
    add(c, 9, "dpi value", {480, 452, 120, 34}, "1200", Look::Field);
    add(c, 10, "caption", {376, 452, 96, 34}, "当前 DPI", Look::Plain);
    add(c, 11, "led preview", {40, 128, 288, 380}, "", Look::LedPreview);

    // Advanced page: the macro editor.
    auto& a = d.advanced.areas;
    d.macroPanel = QRect(24, 112, 248, 412);
    d.eventPanel = QRect(288, 112, 272, 412);
    d.recordPanel = QRect(576, 112, 200, 412);
    add(a, 0, "import", {40, 476, 104, 32}, "导入", Look::Button);
    add(a, 1, "export", {152, 476, 104, 32}, "导出", Look::Button);
    add(a, 2, "new", {40, 434, 104, 32}, "新建", Look::Button);
    add(a, 3, "delete", {152, 434, 104, 32}, "删除", Look::Button);
    add(a, 4, "record", {592, 128, 168, 48}, "录制", Look::Record);
    add(a, 5, "store count", {592, 276, 168, 34}, "保存设置", Look::Button);
    add(a, 6, "repeat", {592, 190, 168, 34}, "循环播放", Look::Choice);
    add(a, 7, "heading", {40, 122, 56, 24}, "宏列表", Look::Plain);
    add(a, 8, "heading", {304, 122, 72, 24}, "事件列表", Look::Plain);
    add(a, 9, "caption", {40, 394, 44, 28}, "名称", Look::Plain);
    add(a, 10, "presses", {304, 478, 116, 30}, "↓0", Look::Readout);
    add(a, 11, "releases", {428, 478, 116, 30}, "↑0", Look::Readout);
    add(a, 12, "caption", {592, 236, 76, 28}, "播放次数", Look::Plain);
    add(a, 13, "hint", {592, 322, 168, 24}, "右键单击事件可编辑", Look::Plain);
    d.macroList = QRect(40, 152, 216, 232);
    d.eventList = QRect(304, 152, 240, 316);
    d.macroNameEdit = QRect(88, 394, 168, 28);
    d.repeatCountEdit = QRect(676, 236, 84, 28);

    // The left-button warning.
    auto& w = d.warning.areas;
    add(w, 0, "ok", {64, 100, 108, 34}, "确定", Look::Button);
    add(w, 1, "cancel", {188, 100, 108, 34}, "取消", Look::Button);
    add(w, 2, "message", {76, 26, 264, 56}, "该按键是唯一的左键，确定更改吗？", Look::Plain);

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
    for (int code = 1; code < 55; ++code)
        d.functionNames[code] = QString::fromUtf8(names[code]);
    return d;
}

} // namespace

QPointF stopMarkCentre(const QRect& stop)
{
    const int width = std::min(stop.width(), design().knob.width());
    return QRectF(stop.x(), stop.y(), width, stop.height()).center();
}

const Design& design()
{
    static const Design instance = makeDesign();
    return instance;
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
