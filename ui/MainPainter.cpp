#include "ui/MainPainter.h"

#include "ui/SkinText.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace virevur
{

MainWindowTexts mainWindowTexts()
{
    // The same texts as the catalogue knows them, in the language the program speaks.
    MainWindowTexts texts;
    texts.driverRunning = QCoreApplication::translate("MainWindow", "驱动运行中...").toStdString();
    texts.promptWaiting =
        QCoreApplication::translate("MainWindow", "配置完成，请点击鼠标第[%1]键运行驱动")
            .toStdString();
    texts.recordStop = QCoreApplication::translate("MainWindow", "停止").toStdString();
    texts.recordStart = QCoreApplication::translate("MainWindow", "录制").toStdString();
    return texts;
}

QString driverPrompt(bool driverEngaged, int blinkButton, bool blinkOn)
{
    return fromUtf8(driverPromptText(mainWindowTexts(), driverEngaged, blinkButton, blinkOn));
}

QString buttonLabel(const SkinLayout& layout,
                    const std::array<std::string, kMacroSlotCount>& macros, std::int32_t code)
{
    return fromUtf8(buttonLabelText(layout, macros, code));
}

QString dpiReadout(int step)
{
    return fromUtf8(dpiReadoutText(step));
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
    // One surface for the whole page; an undecodable normal picture leaves it black.
    QImage surface(maskSize, QImage::Format_RGB32);
    surface.fill(Qt::black);
    QPainter painter(&surface);
    if (!clip.isEmpty())
        painter.setClipRegion(clip);
    runPaintPlan(painter, m_pictures, planMainPage(m_layout, state, mainWindowTexts()), m_font);
    painter.end();
    return surface;
}

} // namespace virevur
