#include "ui/AboutDlg.h"

#include "ui/ProgramIcon.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace virevur
{

QRect dialogUnitsToPixels(const QFont& font, int x, int y, int width, int height)
{
    const QFontMetrics metrics(font);
    const int baseX = std::max(metrics.averageCharWidth(), 1);
    const int baseY = std::max(metrics.height(), 1);
    auto horizontal = [&](int units) { return units * baseX / 4; };
    auto vertical = [&](int units) { return units * baseY / 8; };
    return QRect(horizontal(x), vertical(y), horizontal(width), vertical(height));
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setModal(true);
    setWindowTitle(QString());
    setWindowIcon(programIcon());

    const QFont dialogFont = font();
    setFixedSize(dialogUnitsToPixels(dialogFont, 0, 0, 235, 55).size());

    m_icon = new QLabel(this);
    const QRect iconArea = dialogUnitsToPixels(dialogFont, 11, 17, 20, 20);
    m_icon->setGeometry(iconArea);
    // An icon control shows the icon at its own size: 32 pixels, the size of a large icon.
    m_icon->setPixmap(programIcon().pixmap(QSize(32, 32)));
    m_icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_icon->resize(std::max(iconArea.width(), 32), std::max(iconArea.height(), 32));

    m_text = new QLabel(QString(), this);
    m_text->setGeometry(dialogUnitsToPixels(dialogFont, 40, 10, 119, 8));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(dialogUnitsToPixels(dialogFont, 178, 7, 50, 16));
    m_ok->setDefault(true);
    m_ok->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace virevur
