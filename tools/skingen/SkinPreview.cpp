#include "SkinPreview.h"

#include "SkinDesign.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace skingen
{

namespace
{

QImage load(const QString& dir, const char* name)
{
    return QImage(dir + '/' + QString::fromUtf8(name)).convertToFormat(QImage::Format_RGB32);
}

void copyArea(QPainter& p, const QImage& from, const QRect& r)
{
    p.drawImage(r.topLeft(), from, r);
}

void centred(QPainter& p, const QRect& r, const QString& text, const QColor& colour)
{
    const QFontMetrics metrics(p.font());
    const int x = r.x() + (r.width() - metrics.horizontalAdvance(text)) / 2;
    const int y = r.y() + (r.height() - metrics.height()) / 2;
    p.setPen(colour);
    p.drawText(QRect(x, y, metrics.horizontalAdvance(text) + 2, metrics.height()),
               Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace

QImage composePreview(const QString& dir, int page)
{
    const Design& d = design();
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(13);
    if (page == 3) {
        QImage out = load(dir, "warning_normal.jpg");
        const QImage over = load(dir, "warning_over.jpg");
        QPainter p(&out);
        copyArea(p, over, areaOf(d.warning, 0).rect);
        p.setFont(font);
        for (const Area& a : d.warning.areas)
            centred(p, a.rect, a.text, QColor(0xff, 0, 0));
        return out;
    }
    if (page == 4) {
        const QImage normal = load(dir, "menu_normal.jpg");
        const QImage over = load(dir, "menu_over.jpg");
        const QImage subNormal = load(dir, "advanced menu_normal.jpg");
        const QImage subOver = load(dir, "advanced menu_over.jpg");
        const int h = d.pickerItemHeight;
        QImage out(normal.width() + subNormal.width() + 20, subNormal.height() + 20,
                   QImage::Format_RGB32);
        out.fill(QColor(0x40, 0x40, 0x40));
        QPainter p(&out);
        p.setFont(font);
        p.drawImage(0, 0, normal);
        copyArea(p, over, QRect(0, 9 * h, normal.width(), h));
        for (int i = 1; i <= 10; ++i)
            centred(p, QRect(0, (i - 1) * h, normal.width(), h), d.functionNames[i],
                    i == 10 ? QColor(0xff, 0, 0) : QColor(Qt::white));
        const int sx = normal.width();
        p.drawImage(sx, 0, subNormal.copy(0, 0, subNormal.width(), 10 * h + 1));
        p.drawImage(QPoint(sx, 2 * h), subOver, QRect(0, 2 * h, subNormal.width(), h));
        for (int a = 1; a <= 10; ++a)
            centred(p, QRect(sx, (a - 1) * h, subNormal.width(), h), d.functionNames[30 + a],
                    a == 3 ? QColor(0xff, 0, 0) : QColor(Qt::white));
        return out;
    }

    const char* names[3][3] = {
        {"main_normal.jpg", "main_over.jpg", "main_down.jpg"},
        {"advanced_normal.jpg", "advanced_over.jpg", "advanced_down.jpg"},
        {"color_normal_pink.jpg", "color_over_red.jpg", "color_down_purple.jpg"}};
    QImage out = load(dir, names[page][0]);
    const QImage over = load(dir, names[page][1]);
    const QImage down = load(dir, names[page][2]);
    QPainter p(&out);
    auto mainRect = [&](int key) { return areaOf(d.main, key).rect; };
    copyArea(p, down, mainRect(4));        // profile 1
    copyArea(p, down, mainRect(9 + page)); // the page's tab
    copyArea(p, over, mainRect(14));       // something under the pointer
    p.setFont(font);
    if (page == 0) {
        copyArea(p, down, mainRect(65 + 1)); // level 2 current
        const QImage knob = load(dir, "dpi_slider.jpg");
        const int steps[4] = {1, 2, 4, 0};
        for (int k = 0; k < 4; ++k) {
            const QRect stop = mainRect(45 + 5 * k + steps[k]);
            p.drawImage(QPoint(stop.x() + 7, stop.y()), knob,
                        QRect(0, 0, stop.width(), stop.height()));
            if (k != 3)
                copyArea(p, down, mainRect(27 + k));
        }
        copyArea(p, down, mainRect(32));
        copyArea(p, over, mainRect(69 + 3)); // K4 blinking
        copyArea(p, over, mainRect(18));
        const QString labels[7] = {design().functionNames[1],  design().functionNames[3],
                                   design().functionNames[2],  design().functionNames[17],
                                   design().functionNames[18], design().functionNames[5],
                                   design().functionNames[4]};
        for (int n = 1; n <= 7; ++n) {
            const QRect r = mainRect(16 + n);
            const QFontMetrics metrics(font);
            p.setPen(n == 2 ? QColor(0xff, 0, 0) : QColor(Qt::white));
            p.drawText(
                QPoint(r.x() + 5, r.y() + (r.height() - metrics.height()) / 2 + metrics.ascent()),
                labels[n - 1]);
        }
        for (int key : {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36})
            centred(p, mainRect(key), areaOf(d.main, key).text, Qt::white);
    } else if (page == 1) {
        copyArea(p, down, areaOf(d.advanced, 4).rect);
        copyArea(p, over, areaOf(d.advanced, 2).rect);
        for (const Area& a : d.advanced.areas)
            centred(p, a.rect, a.key == 4 ? skinText("停止", "Stop") : a.text, Qt::white);
    } else {
        copyArea(p, down, areaOf(d.color, 1).rect);
        for (const Area& a : d.color.areas)
            if (a.key <= 10)
                centred(p, a.rect, a.text, Qt::white);
    }
    for (int key = 0; key <= 16; ++key)
        centred(p, mainRect(key),
                key == 1 ? skinText("配置完成，请点击鼠标第[4]键运行驱动",
                                    "Done: click mouse button [4] to start the driver")
                         : areaOf(d.main, key).text,
                key == 1 ? QColor(0xff, 0xff, 0) : QColor(Qt::white));
    return out;
}

} // namespace skingen
