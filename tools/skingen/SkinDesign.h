#pragma once

// The one layout table of the default skin. Every picture and every INI rectangle the generator
// writes comes from here, so what a page shows and where the window reacts cannot drift apart.

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace skingen
{

// How an area looks in the three state pictures (normal, over = pointed at, down = selected or
// pressed). Texts of areas are drawn by the program at run time, never into the pictures.
enum class Look {
    None,   // no area (unused entry)
    Plain,  // text only; all three states look the same
    Button, // rounded button
    PrimaryButton,
    Tab,        // page tab in the title bar: selected = accent underline
    ProfileTab, // pill of a profile
    IconMinimise,
    IconClose,
    Status,      // status line: a recessed strip
    FunctionBox, // label of a mouse button: a drop-down field with a chevron
    Hotspot,     // a button on the mouse picture: over = bright, down = dim accent
    Swatch,      // DPI level colour dot
    Switch,      // DPI level on/off pill
    Radio,       // DPI level selector ring
    RadioDot,    // inside the ring: the current level
    Stop,        // a DPI value stop on the track
    Choice,      // one of several options (wheel, LED mode): selected = accent
    LedPreview,  // the LED preview area of the colour page
    Field,       // a recessed box (DPI readout)
    Record,      // record button: selected = recording (red)
    Readout,     // counter strip
};

struct Area {
    int key = 0;
    const char* label = ""; // field 0: a free label for whoever edits the skin
    QRect rect;             // x, y, width, height
    QString text;           // field 5
    Look look = Look::None;
    int detail = 0; // look-specific: button number on a hotspot, level of a swatch, ...
};

struct Screen {
    QSize size;
    std::vector<Area> areas;
};

struct Design {
    Screen main;     // mainEntries 0–79, on the main page picture
    Screen color;    // colorEntries 0–11
    Screen advanced; // advancedEntries 0–13
    Screen warning;  // warningEntries 0–2
    QRect repeatCountEdit, macroNameEdit, macroList, eventList;
    QRect mouseOnMainPage; // the drawn mouse of the main page
    QRect dpiPanel, buttonPanel, lightPanel, macroPanel, eventPanel, recordPanel;
    std::vector<QString> functionNames; // 55, index 0 empty
    QSize mainPicker;                   // menu_*.jpg: 10 bands + one row
    QSize subPicker;                    // advanced menu_*.jpg: 12 bands + one row
    int pickerItemHeight = 0;
    QSize knob; // dpi_slider.jpg, the size of a DPI stop
};

// DPI steps from left to right on the track: 1200, 1600, 2000, 2400, 3200 (step 0 is the
// highest value).
inline constexpr int kDpiStepAtPosition[5] = {1, 2, 3, 4, 0};

// The program draws the knob of a DPI level this many pixels right of the chosen stop's area
// (the knob picture's top-left corner at the area's x + kKnobOffset, its y), so the knob picture
// carries its disc that far left of its own centre to sit centred on the stop.
inline constexpr int kKnobOffset = 7;

// Where the knob's disc and a stop's mark sit on a DPI stop: the middle of the stop's first
// knob width (the last stop of a row is wider than the knob, to take presses on the whole knob).
QPointF stopMarkCentre(const QRect& stop);

// The languages the default skin is drawn in: Chinese (the skins folder) and English.
enum class SkinLanguage { Chinese, English };
// Which language design() and the painters use from now on; Chinese until set.
void setSkinLanguage(SkinLanguage language);
SkinLanguage skinLanguage();
// A text drawn into a picture, in the language being drawn.
QString skinText(const char* chinese, const char* english);

const Design& design();

// The area of a key in a screen's list (the table holds every key once).
const Area& areaOf(const Screen& screen, int key);

// Colours of the skin.
namespace palette
{
inline const QColor window(0x17, 0x19, 0x1d);
inline const QColor titleBar(0x10, 0x12, 0x15);
inline const QColor card(0x1f, 0x22, 0x28);
inline const QColor cardBorder(0x2b, 0x2f, 0x37);
inline const QColor well(0x11, 0x13, 0x17);
inline const QColor control(0x2a, 0x2e, 0x36);
inline const QColor controlBorder(0x3a, 0x40, 0x4b);
inline const QColor controlOver(0x35, 0x3b, 0x46);
inline const QColor accent(0x22, 0xcc, 0xb8);
inline const QColor accentDark(0x0d, 0x4d, 0x47);
inline const QColor accentDeep(0x0a, 0x36, 0x32);
inline const QColor textMuted(0x8a, 0x93, 0xa3);
inline const QColor textDim(0x5c, 0x64, 0x72);
inline const QColor recording(0xd9, 0x3b, 0x3b);
} // namespace palette

// LED colours of the four DPI levels (blue, pink, red, purple) and of the dark LED.
QColor ledColour(int level);
inline const QColor ledOff(0x4a, 0x4e, 0x56);

} // namespace skingen
