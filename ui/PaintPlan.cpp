#include "ui/PaintPlan.h"

namespace virevur
{

namespace
{

// Codes 41..52 select macro slots 0..11.
constexpr int kMacroCodeBase = 41;
// The entry of the main page that shows button slot n (1..7) is this plus n; the activation
// prompt blinks it with the status line.
constexpr int kPromptButtonBase = 68;

template <std::size_t N> const SkinEntry* entryAt(const std::array<SkinEntry, N>& entries, int i)
{
    if (i < 0 || i >= static_cast<int>(N))
        return nullptr;
    return &entries[static_cast<std::size_t>(i)];
}

std::int32_t buttonCode(const ProfileSettings& s, int n)
{
    const std::int32_t codes[kButtonCount] = {s.K1, s.K2, s.K3, s.K4, s.K5, s.K6, s.K7};
    return codes[n - 1];
}

bool levelEnabled(const ProfileSettings& s, int level)
{
    const std::uint8_t enabled[kDpiLevelCount] = {s.DPI_SET_EN1, s.DPI_SET_EN2, s.DPI_SET_EN3,
                                                  s.DPI_SET_EN4};
    return enabled[level] != 0;
}

// Collects the steps of one paint.
class PlanBuilder
{
public:
    // The entry's area from the picture to the same place; entries without an area (or outside
    // the list) copy nothing.
    void copyEntry(const SkinEntry* entry, const char* picture)
    {
        if (!entry || entry->width <= 0 || entry->height <= 0)
            return;
        m_plan.copies.push_back(
            {picture, entry->x, entry->y, entry->x, entry->y, entry->width, entry->height, false});
    }
    void copyWhole(const char* picture)
    {
        m_plan.copies.push_back({picture, 0, 0, 0, 0, 0, 0, true});
    }
    void copy(PictureCopy copy) { m_plan.copies.push_back(std::move(copy)); }
    void text(TextPlacement::Align align, const SkinEntry& area, std::string text,
              PaintColour colour)
    {
        // An empty text draws nothing.
        if (text.empty())
            return;
        m_plan.texts.push_back(
            {align, area.x, area.y, area.width, area.height, std::move(text), colour});
    }
    void centred(const SkinEntry& area, std::string text, PaintColour colour)
    {
        this->text(TextPlacement::Align::Centred, area, std::move(text), colour);
    }

    PaintPlan take() { return std::move(m_plan); }

private:
    PaintPlan m_plan;
};

} // namespace

std::string driverPromptText(const MainWindowTexts& texts, bool driverEngaged, int blinkButton,
                             bool blinkOn)
{
    if (driverEngaged)
        return texts.driverRunning;
    std::string prompt = texts.promptWaiting;
    // The number blinks: a blank of its place in the dark phase.
    const std::string number = blinkOn ? std::to_string(blinkButton) : std::string(" ");
    if (const auto at = prompt.find("%1"); at != std::string::npos)
        prompt.replace(at, 2, number);
    return prompt;
}

std::string buttonLabelText(const SkinLayout& layout,
                            const std::array<std::string, kMacroSlotCount>& macros,
                            std::int32_t code)
{
    if (code >= 0 && code <= 40)
        return layout.functionNames[static_cast<std::size_t>(code)];
    if (code >= kMacroCodeBase && code < kMacroCodeBase + kMacroSlotCount)
        return macros[static_cast<std::size_t>(code - kMacroCodeBase)];
    return {};
}

std::string dpiReadoutText(int step)
{
    switch (step) {
    case 0:
        return "3200";
    case 4:
        return "2400";
    case 3:
        return "2000";
    case 2:
        return "1600";
    default:
        return "1200";
    }
}

PagePictureNames pagePictureNames(UiPage page)
{
    switch (page) {
    case UiPage::Advanced:
        return {"advanced_normal.jpg", "advanced_over.jpg", "advanced_down.jpg", 10, 31};
    case UiPage::Color:
        return {"color_normal_pink.jpg", "color_over_red.jpg", "color_down_purple.jpg", 11, 28};
    case UiPage::Main:
        break;
    }
    return {"main_normal.jpg", "main_over.jpg", "main_down.jpg", 9, 37};
}

PaintPlan planMainPage(const SkinLayout& layout, const MainPaintState& state,
                       const MainWindowTexts& texts)
{
    const PagePictureNames page = pagePictureNames(state.page);
    const auto& main = layout.mainEntries;
    const char* const over = page.over;
    const char* const down = page.down;
    const char* const pressedOrOver = state.pointerDown ? down : over;
    PlanBuilder plan;

    // An undecodable normal picture leaves the page black.
    plan.copyWhole(page.normal);

    // The entry under the pointer.
    switch (state.page) {
    case UiPage::Main:
        if (state.mainHover != kNoEntry)
            plan.copyEntry(entryAt(main, state.mainHover), pressedOrOver);
        break;
    case UiPage::Advanced:
        if (state.advancedHover != kNoEntry)
            plan.copyEntry(entryAt(layout.advancedEntries, state.advancedHover), pressedOrOver);
        break;
    case UiPage::Color:
        if (state.colorHover != kNoEntry)
            plan.copyEntry(entryAt(layout.colorEntries, state.colorHover), pressedOrOver);
        break;
    }

    // What the page shows as selected, drawn after the hover so it wins.
    const ProfileSettings& settings = state.settings;
    switch (state.page) {
    case UiPage::Main: {
        plan.copyEntry(entryAt(main, 65 + settings.DPI_LEVEL), down);
        for (int level = 0; level < kDpiLevelCount; ++level) {
            const int choice = state.companions.dpiChoice[static_cast<std::size_t>(level)];
            // Only the level's own stops carry its knob; a stale choice draws no knob.
            const int firstStop = 45 + 5 * level;
            if (choice >= firstStop && choice < firstStop + 5) {
                const SkinEntry& stop = main[static_cast<std::size_t>(choice)];
                // The knob sits seven pixels right of its stop, from the knob picture's corner.
                if (stop.width > 0 && stop.height > 0)
                    plan.copy({"dpi_slider.jpg", stop.x + 7, stop.y, 0, 0, stop.width, stop.height,
                               false});
            }
            if (levelEnabled(settings, level))
                plan.copyEntry(entryAt(main, 27 + level), down);
        }
        plan.copyEntry(entryAt(main, settings.WHEEL_STATUS == 0 ? 32 : 33), down);
        if (!state.driverEngaged)
            plan.copyEntry(entryAt(main, kPromptButtonBase + state.blinkButton),
                           state.blinkOn ? over : down);
        break;
    }
    case UiPage::Advanced:
        if (state.recording)
            plan.copyEntry(entryAt(layout.advancedEntries, 4), down);
        if (state.currentMacroRepeatMode == 1)
            plan.copyEntry(entryAt(layout.advancedEntries, 6), down);
        break;
    case UiPage::Color: {
        plan.copyEntry(entryAt(layout.colorEntries, settings.LED_STATUS), down);
        const SkinEntry* preview = entryAt(layout.colorEntries, 11);
        if (state.ledPreviewDark) {
            plan.copyEntry(preview, "color_normal_gray.jpg");
        } else {
            switch (state.ledPreviewLevel) {
            case 0:
                plan.copyEntry(preview, "color_over_blue.jpg");
                break;
            case 1:
                break; // the normal picture already shows this level's colour
            case 2:
                plan.copyEntry(preview, over);
                break;
            case 3:
                plan.copyEntry(preview, down);
                break;
            default:
                break;
            }
        }
        break;
    }
    }

    // The entries shared by all pages: profile tab, pointed-at window control, page tab.
    for (int i = 0; i <= 16; ++i) {
        const SkinEntry* entry = entryAt(main, i);
        if (i == state.currentProfile + 3)
            plan.copyEntry(entry, down);
        else if (i == state.mainHover)
            plan.copyEntry(entry, pressedOrOver);
        else if (i == page.tabEntry)
            plan.copyEntry(entry, down);
    }

    for (int i = 0; i < page.textCount; ++i) {
        if (i == 1) {
            plan.centred(
                main[1],
                driverPromptText(texts, state.driverEngaged, state.blinkButton, state.blinkOn),
                kYellowText);
            continue;
        }
        if (i <= 16) {
            plan.centred(main[static_cast<std::size_t>(i)], main[static_cast<std::size_t>(i)].text,
                         kWhiteText);
            continue;
        }
        const std::size_t j = static_cast<std::size_t>(i - 17);
        switch (state.page) {
        case UiPage::Main:
            if (i <= 23) {
                plan.text(TextPlacement::Align::LeftInset, main[static_cast<std::size_t>(i)],
                          buttonLabelText(layout, state.macroNames, buttonCode(settings, i - 16)),
                          i == state.mainHover ? kRedText : kWhiteText);
            } else {
                plan.centred(main[static_cast<std::size_t>(i)],
                             main[static_cast<std::size_t>(i)].text, kWhiteText);
            }
            break;
        case UiPage::Advanced: {
            const SkinEntry& entry = layout.advancedEntries[j];
            std::string label;
            if (j == 4)
                label = state.recording ? texts.recordStop : texts.recordStart;
            else if (j == 10)
                label = "↓" + std::to_string(state.pressCount);
            else if (j == 11)
                label = "↑" + std::to_string(state.releaseCount);
            else
                label = entry.text;
            plan.centred(entry, std::move(label),
                         static_cast<int>(j) == state.advancedHover ? kRedText : kWhiteText);
            break;
        }
        case UiPage::Color: {
            const SkinEntry& entry = layout.colorEntries[j];
            if (j == 9) {
                // A level outside 0..3 can only come from a hand-edited file; read level 0.
                const int level = settings.DPI_LEVEL >= 0 && settings.DPI_LEVEL < kDpiLevelCount
                                      ? settings.DPI_LEVEL
                                      : 0;
                plan.centred(
                    entry,
                    dpiReadoutText(state.companions.appliedDpi[static_cast<std::size_t>(level)]),
                    kWhiteText);
            } else {
                plan.centred(entry, entry.text, kWhiteText);
            }
            break;
        }
        }
    }
    return plan.take();
}

PaintPlan planPickerList(const PickerPictures& names, const PickerGeometry& geometry, int hover,
                         bool held, const std::vector<std::string>& texts)
{
    PlanBuilder plan;
    if (geometry.itemWidth <= 0 || geometry.listHeight <= 0)
        return plan.take();
    plan.copyWhole(names.normal);
    const int h = geometry.itemHeight;
    if (hover != 255) {
        const SkinEntry band{0, (hover - 1) * h, geometry.itemWidth, h, {}};
        plan.copyEntry(&band, held ? names.down : names.over);
    }
    for (int i = 1; i <= static_cast<int>(texts.size()); ++i) {
        const SkinEntry band{0, (i - 1) * h, geometry.itemWidth, h, {}};
        plan.centred(band, texts[static_cast<std::size_t>(i - 1)],
                     i == hover ? kRedText : kWhiteText);
    }
    return plan.take();
}

PaintPlan planWarning(const std::array<SkinEntry, 3>& entries, int width, int height, int hover)
{
    PlanBuilder plan;
    if (width <= 0 || height <= 0)
        return plan.take();
    plan.copy({"warning_normal.jpg", 0, 0, 0, 0, width, height, false});
    if (hover == 1 || hover == 2)
        plan.copyEntry(&entries[static_cast<std::size_t>(hover - 1)], "warning_over.jpg");
    for (const SkinEntry& entry : entries)
        plan.centred(entry, entry.text, kRedText);
    return plan.take();
}

} // namespace virevur
