#pragma once

#include "ui/MainPaintState.h"
#include "ui/PickerGeometry.h"
#include "ui/SkinLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace virevur
{

// What the skinned windows draw, as an ordered list of steps that any graphics toolkit can carry
// out: copy a rectangle of a skin picture onto the page, then draw texts over it. The Qt window
// and the Win32 window both run these lists, so that what each state shows is decided once.
// Plain C++, any thread (a plan touches nothing shared).

struct PaintColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const PaintColour&) const = default;
};
inline constexpr PaintColour kWhiteText{255, 255, 255};
inline constexpr PaintColour kYellowText{255, 255, 0};
inline constexpr PaintColour kRedText{255, 0, 0};

// Copies width × height pixels from (sourceX, sourceY) of the picture named `picture` (a file
// of the skin folder) to (x, y) of the page, unscaled and opaque. wholePicture: the whole
// picture at (x, y), whatever its size. A picture that is missing or cannot be decoded leaves
// the page as it is.
struct PictureCopy {
    std::string picture;
    int x = 0, y = 0;
    int sourceX = 0, sourceY = 0;
    int width = 0, height = 0;
    bool wholePicture = false;
    bool operator==(const PictureCopy&) const = default;
};

// A UTF-8 text on a transparent background, placed in `area` by the text's own size in the
// window's font: centred (x = area.x + (area.width − text width) / 2), or five pixels in from
// the area's left edge; vertically centred either way (y = area.y + (area.height − text
// height) / 2); halves cut toward zero. The text's top-left corner lands on (x, y).
struct TextPlacement {
    enum class Align { Centred, LeftInset };
    Align align = Align::Centred;
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    PaintColour colour;
    bool operator==(const TextPlacement&) const = default;

    // The text's top-left corner for a text of that size.
    int left(int textWidth) const
    {
        return align == Align::Centred ? x + (width - textWidth) / 2 : x + 5;
    }
    int top(int textHeight) const { return y + (height - textHeight) / 2; }
};

// A whole paint: the page starts black, the copies run in order, then the texts in order.
struct PaintPlan {
    std::vector<PictureCopy> copies;
    std::vector<TextPlacement> texts;
};

// The program's own texts on the main window, in the language the window speaks (the skin's
// texts come from the skin). promptWaiting holds "%1" where the button number goes.
struct MainWindowTexts {
    std::string driverRunning = "驱动运行中...";
    std::string promptWaiting = "配置完成，请点击鼠标第[%1]键运行驱动";
    std::string recordStop = "停止";
    std::string recordStart = "录制";
};

// The status line: the running text while the driver runs, otherwise the activation prompt with
// the button number, or a blank in its place in the prompt's dark phase.
std::string driverPromptText(const MainWindowTexts& texts, bool driverEngaged, int blinkButton,
                             bool blinkOn);

// The label of a button holding code: the function's name for 0..40, the macro's own name for
// the macro codes 41..52, and nothing for any other code.
std::string buttonLabelText(const SkinLayout& layout,
                            const std::array<std::string, kMacroSlotCount>& macros,
                            std::int32_t code);

// Dots per inch shown for an applied DPI step on the colour page (unknown steps read 1200).
std::string dpiReadoutText(int step);

// The skin pictures of each page.
struct PagePictureNames {
    const char* normal;
    const char* over;
    const char* down;
    int tabEntry;
    int textCount;
};
PagePictureNames pagePictureNames(UiPage page);

// One paint of the main window's page for that state.
PaintPlan planMainPage(const SkinLayout& layout, const MainPaintState& state,
                       const MainWindowTexts& texts = {});

// The pictures of one kind of picker list, by file name in the skin folder.
struct PickerPictures {
    const char* normal;
    const char* over;
    const char* down;
    const char* mask;
};
inline constexpr PickerPictures kMainPickerPictures{"menu_normal.jpg", "menu_over.jpg",
                                                    "menu_down.jpg", "menu_mask.jpg"};
inline constexpr PickerPictures kSubPickerPictures{
    "advanced menu_normal.jpg", "advanced menu_over.jpg", "advanced menu_down.jpg",
    "advanced menu_mask.jpg"};

// One picker list (itemWidth × listHeight pixels): the normal picture, the band of the hovered
// item (1-based; 255 for none) from the pressed picture while the button is held, else from the
// pointed-at picture, and item i's text (texts[i − 1]) centred in its band, red for the hovered
// item and white for the others.
PaintPlan planPickerList(const PickerPictures& names, const PickerGeometry& geometry, int hover,
                         bool held, const std::vector<std::string>& texts);

// The left-button warning (width × height pixels): the normal picture, the area of the hovered
// entry (hover 1: entry 0, 2: entry 1) from the pointed-at picture, and the three entries'
// texts centred in their areas, all red.
PaintPlan planWarning(const std::array<SkinEntry, 3>& entries, int width, int height, int hover);

} // namespace virevur
