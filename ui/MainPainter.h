#pragma once

#include "ui/MainPaintState.h"
#include "ui/PaintPlan.h"
#include "ui/PictureSource.h"
#include "ui/SkinLayout.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>

#include <future>

namespace virevur
{

// The entry of the main page that shows button slot n (1..7) is this plus n; the activation
// prompt blinks it with the status line.
inline constexpr int kPromptButtonEntryBase = 68;

// The program's own texts of the main window in the language the program speaks.
MainWindowTexts mainWindowTexts();

// The status line: "驱动运行中..." while the driver runs, otherwise the activation prompt with the
// button number shown or blanked by the blink phase.
QString driverPrompt(bool driverEngaged, int blinkButton, bool blinkOn);

// The label of a button holding code: the function's name for 0..40, the macro's own name for
// the macro codes 41..52, and nothing for any other code.
QString buttonLabel(const SkinLayout& layout,
                    const std::array<std::string, kMacroSlotCount>& macros, std::int32_t code);

// Dots per inch shown for an applied DPI step on the colour page (unknown steps read 1200).
QString dpiReadout(int step);

// The font of every text of the main window: "宋体" at 10 points, falling back to an installed
// CJK face where that one is missing.
QFont mainWindowFont();
// Reads the desktop's font list and finds the faces that draw the main window's Chinese texts,
// on a worker thread. The first text a process measures costs more than the rest of its
// start-up (fontconfig reads its whole configuration and sorts the fallbacks for the script),
// and the window thread has the skin, the settings and the pictures to read meanwhile. Qt's font
// database lets one thread in at a time, so a window thread that gets there first only waits.
std::future<void> warmUpMainWindowFont();

// Composes one whole page of the main window off-screen. Pure function of the layout, the
// pictures and the state snapshot; the window presents the result in one copy. Window thread
// (or any single thread: it touches nothing shared).
class MainPainter
{
public:
    MainPainter(const SkinLayout& layout, PictureSource& pictures, QFont font = mainWindowFont());

    // The page as maskSize pixels from the window's top-left corner. With a non-empty clip only
    // the pixels inside it are drawn (the rest stays black), for a repaint of part of the window.
    QImage paint(const MainPaintState& state, QSize maskSize, const QRegion& clip = QRegion());

private:
    const SkinLayout& m_layout;
    PictureSource& m_pictures;
    QFont m_font;
};

} // namespace virevur
