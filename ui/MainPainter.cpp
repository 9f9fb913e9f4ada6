#include "ui/MainPainter.h"

#include "ui/SkinText.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace virevur
{

namespace
{

struct PagePictures {
    const char* normal;
    const char* over;
    const char* down;
    int tabEntry;
    int textCount;
};

PagePictures pagePictures(UiPage page)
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

// Codes 41..52 select macro slots 0..11.
constexpr int kMacroCodeBase = 41;

const QColor kTextColour(255, 255, 255);
const QColor kStatusColour(255, 255, 0);
const QColor kPointedLabelColour(255, 0, 0);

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

} // namespace

QString driverPrompt(bool driverEngaged, int blinkButton, bool blinkOn)
{
    if (driverEngaged)
        return QCoreApplication::translate("MainWindow", "驱动运行中...");
    // The number blinks: a blank of its place in the dark phase.
    return QCoreApplication::translate("MainWindow", "配置完成，请点击鼠标第[%1]键运行驱动")
        .arg(blinkOn ? QString::number(blinkButton) : QStringLiteral(" "));
}

QString buttonLabel(const SkinLayout& layout,
                    const std::array<std::string, kMacroSlotCount>& macros, std::int32_t code)
{
    if (code >= 0 && code <= 40)
        return fromUtf8(layout.functionNames[static_cast<std::size_t>(code)]);
    if (code >= kMacroCodeBase && code < kMacroCodeBase + kMacroSlotCount)
        return fromUtf8(macros[static_cast<std::size_t>(code - kMacroCodeBase)]);
    return {};
}

QString dpiReadout(int step)
{
    switch (step) {
    case 0:
        return QStringLiteral("3200");
    case 4:
        return QStringLiteral("2400");
    case 3:
        return QStringLiteral("2000");
    case 2:
        return QStringLiteral("1600");
    default:
        return QStringLiteral("1200");
    }
}

QFont mainWindowFont()
{
    QFont font;
    // The skin's texts are Chinese; where "宋体" is not installed the next face that has the
    // glyphs takes over instead of a Latin-only default showing boxes.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")});
    font.setPointSize(10);
    return font;
}

std::future<void> warmUpMainWindowFont()
{
    return std::async(std::launch::async, [font = mainWindowFont()] {
        // Both status lines: Han, full-width punctuation, Latin digits and brackets.
        QFontMetrics(font).horizontalAdvance(driverPrompt(false, 4, true) +
                                             driverPrompt(true, 0, false));
    });
}

MainPainter::MainPainter(const SkinLayout& layout, PictureSource& pictures, QFont font)
    : m_layout(layout), m_pictures(pictures), m_font(std::move(font))
{
}

QImage MainPainter::paint(const MainPaintState& state, QSize maskSize, const QRegion& clip)
{
    const PagePictures page = pagePictures(state.page);
    const auto& main = m_layout.mainEntries;

    // One surface for the whole page; an undecodable normal picture leaves it black.
    QImage surface(maskSize, QImage::Format_RGB32);
    surface.fill(Qt::black);
    const QImage over = m_pictures.picture(QString::fromLatin1(page.over));
    const QImage down = m_pictures.picture(QString::fromLatin1(page.down));

    QPainter painter(&surface);
    if (!clip.isEmpty())
        painter.setClipRegion(clip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    {
        const QImage normal = m_pictures.picture(QString::fromLatin1(page.normal));
        if (!normal.isNull())
            painter.drawImage(QPoint(0, 0), normal);
    }

    const QImage& pressedOrOver = state.pointerDown ? down : over;

    // The entry under the pointer.
    switch (state.page) {
    case UiPage::Main:
        if (state.mainHover != kNoEntry)
            copyEntryArea(painter, entryAt(main, state.mainHover), pressedOrOver);
        break;
    case UiPage::Advanced:
        if (state.advancedHover != kNoEntry)
            copyEntryArea(painter, entryAt(m_layout.advancedEntries, state.advancedHover),
                          pressedOrOver);
        break;
    case UiPage::Color:
        if (state.colorHover != kNoEntry)
            copyEntryArea(painter, entryAt(m_layout.colorEntries, state.colorHover), pressedOrOver);
        break;
    }

    // What the page shows as selected, drawn after the hover so it wins.
    const ProfileSettings& settings = state.settings;
    switch (state.page) {
    case UiPage::Main: {
        copyEntryArea(painter, entryAt(main, 65 + settings.DPI_LEVEL), down);
        const QImage knob = m_pictures.picture(QStringLiteral("dpi_slider.jpg"));
        for (int level = 0; level < kDpiLevelCount; ++level) {
            const int choice = state.companions.dpiChoice[static_cast<std::size_t>(level)];
            // Only the level's own stops carry its knob; a stale choice draws no knob.
            const int firstStop = 45 + 5 * level;
            if (choice >= firstStop && choice < firstStop + 5 && !knob.isNull()) {
                const SkinEntry& stop = main[static_cast<std::size_t>(choice)];
                if (stop.width > 0 && stop.height > 0)
                    painter.drawImage(QPoint(stop.x + 7, stop.y), knob,
                                      QRect(0, 0, stop.width, stop.height));
            }
            if (levelEnabled(settings, level))
                copyEntryArea(painter, entryAt(main, 27 + level), down);
        }
        copyEntryArea(painter, entryAt(main, settings.WHEEL_STATUS == 0 ? 32 : 33), down);
        if (!state.driverEngaged)
            copyEntryArea(painter, entryAt(main, kPromptButtonEntryBase + state.blinkButton),
                          state.blinkOn ? over : down);
        break;
    }
    case UiPage::Advanced:
        if (state.recording)
            copyEntryArea(painter, entryAt(m_layout.advancedEntries, 4), down);
        if (state.currentMacroRepeatMode == 1)
            copyEntryArea(painter, entryAt(m_layout.advancedEntries, 6), down);
        break;
    case UiPage::Color: {
        copyEntryArea(painter, entryAt(m_layout.colorEntries, settings.LED_STATUS), down);
        const SkinEntry* preview = entryAt(m_layout.colorEntries, 11);
        if (state.ledPreviewDark) {
            copyEntryArea(painter, preview,
                          m_pictures.picture(QStringLiteral("color_normal_gray.jpg")));
        } else {
            switch (state.ledPreviewLevel) {
            case 0:
                copyEntryArea(painter, preview,
                              m_pictures.picture(QStringLiteral("color_over_blue.jpg")));
                break;
            case 1:
                break; // the normal picture already shows this level's colour
            case 2:
                copyEntryArea(painter, preview, over);
                break;
            case 3:
                copyEntryArea(painter, preview, down);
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
            copyEntryArea(painter, entry, down);
        else if (i == state.mainHover)
            copyEntryArea(painter, entry, pressedOrOver);
        else if (i == page.tabEntry)
            copyEntryArea(painter, entry, down);
    }

    // Texts, on a transparent background.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TextDrawer text(painter, m_font);
    for (int i = 0; i < page.textCount; ++i) {
        if (i == 1) {
            text.centred(main[1],
                         driverPrompt(state.driverEngaged, state.blinkButton, state.blinkOn),
                         kStatusColour);
            continue;
        }
        if (i <= 16) {
            text.centred(main[static_cast<std::size_t>(i)],
                         fromUtf8(main[static_cast<std::size_t>(i)].text), kTextColour);
            continue;
        }
        const std::size_t j = static_cast<std::size_t>(i - 17);
        switch (state.page) {
        case UiPage::Main:
            if (i <= 23) {
                text.leftAligned(
                    main[static_cast<std::size_t>(i)],
                    buttonLabel(m_layout, state.macroNames, buttonCode(settings, i - 16)),
                    i == state.mainHover ? kPointedLabelColour : kTextColour);
            } else {
                text.centred(main[static_cast<std::size_t>(i)],
                             fromUtf8(main[static_cast<std::size_t>(i)].text), kTextColour);
            }
            break;
        case UiPage::Advanced: {
            const SkinEntry& entry = m_layout.advancedEntries[j];
            QString label;
            if (j == 4)
                label = state.recording ? QCoreApplication::translate("MainWindow", "停止")
                                        : QCoreApplication::translate("MainWindow", "录制");
            else if (j == 10)
                label = QStringLiteral("↓") + QString::number(state.pressCount);
            else if (j == 11)
                label = QStringLiteral("↑") + QString::number(state.releaseCount);
            else
                label = fromUtf8(entry.text);
            text.centred(entry, label,
                         static_cast<int>(j) == state.advancedHover ? kPointedLabelColour
                                                                    : kTextColour);
            break;
        }
        case UiPage::Color: {
            const SkinEntry& entry = m_layout.colorEntries[j];
            if (j == 9) {
                // A level outside 0..3 can only come from a hand-edited file; read level 0.
                const int level = settings.DPI_LEVEL >= 0 && settings.DPI_LEVEL < kDpiLevelCount
                                      ? settings.DPI_LEVEL
                                      : 0;
                text.centred(
                    entry, dpiReadout(state.companions.appliedDpi[static_cast<std::size_t>(level)]),
                    kTextColour);
            } else {
                text.centred(entry, fromUtf8(entry.text), kTextColour);
            }
            break;
        }
        }
    }
    painter.end();
    return surface;
}

} // namespace virevur
