#include "SkinPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace skingen
{

namespace
{

constexpr int kWindowRadius = 16;
constexpr int kCardRadius = 12;

QFont uiFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QImage canvas(QSize size, const QColor& fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void roundedBox(QPainter& p, const QRectF& rect, qreal radius, const QColor& fill,
                const QColor& border, qreal borderWidth = 1.0)
{
    p.save();
    p.setPen(border.isValid() ? QPen(border, borderWidth) : Qt::NoPen);
    p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    const qreal inset = border.isValid() ? borderWidth / 2 : 0;
    p.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    p.restore();
}

void card(QPainter& p, const QRect& rect)
{
    roundedBox(p, rect, kCardRadius, palette::card, palette::cardBorder);
}

// A sunken area under a list or an edit field that the program places there.
void well(QPainter& p, const QRect& rect, int grow = 3)
{
    roundedBox(p, rect.adjusted(-grow, -grow, grow, grow), 6, palette::well, palette::cardBorder);
}

void staticText(QPainter& p, const QRect& rect, const QString& text, const QColor& colour,
                const QFont& font, int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, flags, text);
    p.restore();
}

// The colour at another opacity.
QColor withAlpha(const QColor& colour, int alpha)
{
    return QColor(colour.red(), colour.green(), colour.blue(), alpha);
}

void dot(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// Fill and border of a box in each of the three states of its pictures.
struct BoxLook {
    QColor fill, border;
};
struct StateLooks {
    BoxLook normal, over, down;
    const BoxLook& operator[](State s) const
    {
        return s == State::Normal ? normal : s == State::Over ? over : down;
    }
};

// The common control: its own fill at rest, lifted when pointed at, accent when selected.
StateLooks controlLooks(const QColor& restingFill)
{
    return {{restingFill, palette::controlBorder},
            {palette::controlOver, palette::accent.darker(130)},
            {palette::accentDark, palette::accent}};
}

void stateBox(QPainter& p, const QRect& r, qreal radius, State s, const StateLooks& looks)
{
    roundedBox(p, r, radius, looks[s].fill, looks[s].border);
}

// A top-down mouse outline filling rect.
QPainterPath mouseBody(const QRectF& r)
{
    const qreal w = r.width(), h = r.height(), x = r.x(), y = r.y();
    auto pt = [&](qreal fx, qreal fy) { return QPointF(x + fx * w, y + fy * h); };
    QPainterPath path(pt(0.5, 0));
    path.cubicTo(pt(0.84, 0), pt(0.99, 0.11), pt(0.99, 0.30));
    path.cubicTo(pt(0.99, 0.48), pt(0.91, 0.57), pt(0.93, 0.72));
    path.cubicTo(pt(0.96, 0.93), pt(0.76, 1.0), pt(0.5, 1.0));
    path.cubicTo(pt(0.24, 1.0), pt(0.04, 0.93), pt(0.07, 0.72));
    path.cubicTo(pt(0.09, 0.57), pt(0.01, 0.48), pt(0.01, 0.30));
    path.cubicTo(pt(0.01, 0.11), pt(0.16, 0), pt(0.5, 0));
    path.closeSubpath();
    return path;
}

void drawMouseBody(QPainter& p, const QRectF& r)
{
    const QPainterPath body = mouseBody(r);
    QLinearGradient shade(r.topLeft(), r.bottomRight());
    shade.setColorAt(0, QColor(0x34, 0x38, 0x40));
    shade.setColorAt(1, QColor(0x1a, 0x1c, 0x21));
    p.save();
    p.setPen(QPen(QColor(0x4a, 0x50, 0x5b), 1.5));
    p.setBrush(shade);
    p.drawPath(body);
    p.restore();
}

// ---- The looks of areas in their three states -------------------------------------------

void drawButton(QPainter& p, const QRect& r, State s, bool primary)
{
    static const StateLooks primaryLooks = {{QColor(0x11, 0x6b, 0x62), palette::accent},
                                            {QColor(0x16, 0x85, 0x7a), palette::accent},
                                            {palette::accentDeep, palette::accent}};
    stateBox(p, r, 8, s, primary ? primaryLooks : controlLooks(palette::control));
}

void drawTab(QPainter& p, const QRect& r, State s)
{
    if (s == State::Normal)
        return;
    roundedBox(p, r, 8, QColor(0x1d, 0x20, 0x25), QColor());
    if (s == State::Down) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(palette::accent);
        p.drawRoundedRect(QRectF(r.x() + 18, r.bottom() - 3, r.width() - 36, 3), 1.5, 1.5);
        p.restore();
    }
}

void drawProfileTab(QPainter& p, const QRect& r, State s)
{
    stateBox(p, r, r.height() / 2.0, s, controlLooks(palette::card));
}

void drawTitleIcon(QPainter& p, const QRect& r, State s, bool close)
{
    if (s != State::Normal) {
        const QColor fill =
            close ? (s == State::Over ? QColor(0xc2, 0x3b, 0x3b) : QColor(0x8e, 0x2a, 0x2a))
                  : (s == State::Over ? palette::controlOver : palette::accentDark);
        roundedBox(p, r, 6, fill, QColor());
    }
    p.save();
    p.setPen(QPen(s == State::Normal ? palette::textMuted : QColor(Qt::white), 1.6, Qt::SolidLine,
                  Qt::RoundCap));
    const QPointF c = QRectF(r).center();
    if (close) {
        p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
        p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
    } else {
        p.drawLine(c + QPointF(-6, 0.5), c + QPointF(6, 0.5));
    }
    p.restore();
}

// A sunken read-only field: only its border lights up.
StateLooks fieldLooks()
{
    return {{palette::well, palette::cardBorder},
            {palette::well, palette::controlBorder},
            {palette::well, palette::controlBorder}};
}

void drawStatus(QPainter& p, const QRect& r, State s)
{
    stateBox(p, r, 8, s, fieldLooks());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(palette::accent);
    p.drawRoundedRect(QRectF(r.x() + 8, r.y() + 10, 3, r.height() - 20), 1.5, 1.5);
    p.restore();
}

void drawFunctionBox(QPainter& p, const QRect& r, State s)
{
    const QColor fill = s == State::Down ? palette::accentDeep : palette::well;
    const QColor border = s == State::Normal ? palette::controlBorder : palette::accent;
    roundedBox(p, r, 7, fill, border);
    // The chevron tells that a list opens here.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s == State::Normal ? palette::textMuted : palette::accent, 1.8, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(r.right() - 14, r.center().y() + 0.5);
    p.drawPolyline(QPolygonF({c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)}));
    p.restore();
}

QPainterPath hotspotShape(const Area& area)
{
    const QRectF r = area.rect;
    const int n = area.detail;
    QPainterPath shape;
    if (n == 1 || n == 3) {
        // The big buttons follow the top of the body, inset a little.
        const QRectF body = QRectF(design().mouseOnMainPage).adjusted(14, 8, -6, -6);
        QPainterPath box;
        box.addRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
        shape = mouseBody(body).intersected(box);
    } else {
        shape.addRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    }
    return shape;
}

void drawHotspot(QPainter& p, const Area& area, State s)
{
    const QPainterPath shape = hotspotShape(area);
    const QRectF r = area.rect;
    QColor fill, border, digit;
    switch (s) {
    case State::Normal:
        fill = QColor(0x2b, 0x2f, 0x37);
        border = QColor(0x4a, 0x50, 0x5b);
        digit = palette::textMuted;
        break;
    case State::Over:
        fill = palette::accent;
        border = palette::accent.lighter(130);
        digit = QColor(0x06, 0x22, 0x20);
        break;
    case State::Down:
        fill = palette::accentDark;
        border = palette::accent.darker(120);
        digit = palette::accent;
        break;
    }
    p.save();
    p.setPen(QPen(border, 1.2));
    p.setBrush(fill);
    p.drawPath(shape);
    if (area.detail == 2) {
        // The wheel: a few ridges.
        p.setPen(QPen(s == State::Over ? digit : border, 1));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(r.left() + 4, r.top() + 5 + i * 3),
                       QPointF(r.right() - 3, r.top() + 5 + i * 3));
    }
    if (area.detail <= 5) {
        const QRectF digitBox =
            area.detail == 2 ? QRectF(r.left(), r.top() + 16, r.width(), r.height() - 16) : r;
        p.setFont(uiFont(area.detail >= 4 ? 9 : 12, QFont::DemiBold));
        p.setPen(digit);
        p.drawText(digitBox, Qt::AlignCenter, QString::number(area.detail));
    }
    p.restore();
}

void drawSwatch(QPainter& p, const Area& area, State s)
{
    const QPointF c = QRectF(area.rect).center();
    const QColor colour = ledColour(area.detail);
    if (s != State::Normal)
        dot(p, c, 11, withAlpha(colour, 70));
    dot(p, c, 6, colour);
}

void drawSwitch(QPainter& p, const QRect& r, State s)
{
    stateBox(p, r, r.height() / 2.0, s, controlLooks(palette::control));
    dot(p, QPointF(r.left() + 9, QRectF(r).center().y()), 3,
        s == State::Down ? palette::accent : palette::textDim);
}

void drawRadio(QPainter& p, const QRect& r, State s)
{
    const QPointF c = QRectF(r).center();
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s == State::Normal ? palette::controlBorder : palette::accent, 2));
    p.drawEllipse(c, 10, 10);
    p.restore();
    if (s == State::Down)
        dot(p, c, 5, palette::accent);
}

void drawStop(QPainter& p, const QRect& r, State s)
{
    // The mark sits where the knob lands (paintKnob): in the middle of the stop's first knob
    // width, which is the whole stop but on the last, wider one of a row.
    const QPointF c = stopMarkCentre(r);
    switch (s) {
    case State::Normal:
        dot(p, c, 3, palette::textDim);
        break;
    case State::Over:
        dot(p, c, 7, withAlpha(palette::accent, 60));
        dot(p, c, 4, palette::accent);
        break;
    case State::Down:
        dot(p, c, 6, palette::accent);
        break;
    }
}

void drawChoice(QPainter& p, const QRect& r, State s)
{
    drawButton(p, r, s, false);
    p.save();
    const QPointF c(r.left() + 18, QRectF(r).center().y());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s == State::Down ? palette::accent : palette::textDim, 1.6));
    p.drawEllipse(c, 6, 6);
    p.restore();
    if (s == State::Down)
        dot(p, c, 3, palette::accent);
}

void drawRecord(QPainter& p, const QRect& r, State s)
{
    static const StateLooks looks = {{palette::control, palette::controlBorder},
                                     {palette::controlOver, palette::recording.darker(110)},
                                     {QColor(0x4a, 0x16, 0x16), palette::recording}};
    stateBox(p, r, 10, s, looks);
    const QPointF c(r.left() + 24, QRectF(r).center().y());
    if (s == State::Down)
        dot(p, c, 11, QColor(0xff, 0x50, 0x50, 70));
    dot(p, c, 6, s == State::Normal ? palette::recording.darker(115) : QColor(0xff, 0x4a, 0x4a));
}

void drawLedMouse(QPainter& p, const QRect& area, const QColor& led, bool lit);

void drawArea(QPainter& p, const Area& area, State s)
{
    if (area.rect.isEmpty())
        return;
    p.save();
    // Nothing of an area's look may fall outside it: the program copies exactly the area.
    p.setClipRect(area.rect);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect& r = area.rect;
    switch (area.look) {
    case Look::None:
    case Look::Plain:
    case Look::RadioDot: // drawn as part of its ring
    case Look::LedPreview:
        break;
    case Look::Button:
        drawButton(p, r, s, false);
        break;
    case Look::PrimaryButton:
        drawButton(p, r, s, true);
        break;
    case Look::Tab:
        drawTab(p, r, s);
        break;
    case Look::ProfileTab:
        drawProfileTab(p, r, s);
        break;
    case Look::IconMinimise:
        drawTitleIcon(p, r, s, false);
        break;
    case Look::IconClose:
        drawTitleIcon(p, r, s, true);
        break;
    case Look::Status:
        drawStatus(p, r, s);
        break;
    case Look::FunctionBox:
        drawFunctionBox(p, r, s);
        break;
    case Look::Hotspot:
        drawHotspot(p, area, s);
        break;
    case Look::Swatch:
        drawSwatch(p, area, s);
        break;
    case Look::Switch:
        drawSwitch(p, r, s);
        break;
    case Look::Radio:
        drawRadio(p, r, s);
        break;
    case Look::Stop:
        drawStop(p, r, s);
        break;
    case Look::Choice:
        drawChoice(p, r, s);
        break;
    case Look::Field:
    case Look::Readout:
        stateBox(p, r, 7, s, fieldLooks());
        break;
    case Look::Record:
        drawRecord(p, r, s);
        break;
    }
    p.restore();
}

// ---- Shared parts of the three pages ------------------------------------------------------

void drawBrand(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF logo(24, 14, 28, 28);
    QLinearGradient gradient(logo.topLeft(), logo.bottomRight());
    gradient.setColorAt(0, palette::accent);
    gradient.setColorAt(1, QColor(0x12, 0x8f, 0x82));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(logo, 7, 7);
    p.setPen(QPen(QColor(0x08, 0x1c, 0x1a), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(32, 21), QPointF(38, 35), QPointF(44, 21)}));
    QFont brand = uiFont(17, QFont::Bold);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    staticText(p, QRect(62, 10, 150, 36), QStringLiteral("VIREVUR"), Qt::white, brand);
    p.restore();
}

void drawChrome(QPainter& p, State s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 800, 56), palette::titleBar);
    p.fillRect(QRect(0, 56, 800, 1), QColor(0x25, 0x29, 0x30));
    p.fillRect(QRect(24, 530, 752, 1), QColor(0x25, 0x29, 0x30));
    drawBrand(p);
    p.restore();
    for (const Area& area : design().main.areas)
        if (area.key <= 16)
            drawArea(p, area, s);
}

QImage pageCanvas()
{
    return canvas(design().main.size, palette::window);
}

} // namespace

// ---- Pages --------------------------------------------------------------------------------

QImage paintMainPage(State s)
{
    const Design& d = design();
    QImage image = pageCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawChrome(p, s);

    card(p, d.buttonPanel);
    card(p, d.dpiPanel);
    card(p, QRect(408, 388, 368, 136));

    // The mouse: side buttons first (the body covers their inner half), then the body, then
    // the buttons on top.
    for (const Area& area : d.main.areas)
        if (area.look == Look::Hotspot && area.detail >= 6)
            drawArea(p, area, s);
    drawMouseBody(p, QRectF(d.mouseOnMainPage).adjusted(8, 2, -4, -2));
    {
        // A thin LED strip near the tail, lit in the first level's colour.
        p.save();
        const QRectF strip(QRectF(d.mouseOnMainPage).center().x() - 20, 420, 40, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2f, 0x7b, 0xff, 60));
        p.drawRoundedRect(strip.adjusted(-6, -4, 6, 4), 6, 6);
        p.setBrush(ledColour(0));
        p.drawRoundedRect(strip, 2, 2);
        p.restore();
    }
    for (const Area& area : d.main.areas)
        if (area.look == Look::Hotspot && area.detail < 6)
            drawArea(p, area, s);
    // The side buttons carry their numbers beside them.
    for (int n : {6, 7}) {
        const QRect r = areaOf(d.main, 68 + n).rect;
        staticText(p, QRect(r.left() - 14, r.top(), 12, r.height()), QString::number(n),
                   palette::textMuted, uiFont(11, QFont::DemiBold), Qt::AlignCenter);
    }

    // Numbered badges before the function boxes.
    for (int n = 1; n <= 7; ++n) {
        const QRect box = areaOf(d.main, 16 + n).rect;
        const QRectF badge(box.left() - 24, box.top() + 7, 18, 18);
        dot(p, badge.center(), 9, palette::control);
        staticText(p, badge.toRect(), QString::number(n), palette::textMuted,
                   uiFont(11, QFont::DemiBold), Qt::AlignCenter);
    }
    staticText(p, QRect(40, 472, 340, 40),
               skinText("点击右侧方框，为鼠标按键选择功能",
                        "Click a box on the right to give a button its function"),
               palette::textDim, uiFont(12));

    // DPI tracks and their scale.
    static const char* const values[5] = {"1200", "1600", "2000", "2400", "3200"};
    for (int k = 0; k < 4; ++k) {
        const QRect first = areaOf(d.main, 45 + 5 * k + 1).rect;
        const QRect last = areaOf(d.main, 45 + 5 * k + 0).rect;
        const qreal y = QRectF(first).center().y();
        p.save();
        p.setPen(QPen(QColor(0x3a, 0x40, 0x4b), 2, Qt::SolidLine, Qt::RoundCap));
        // The track spans all the knob can cover (it lands kKnobOffset pixels right of a stop
        // and carries a piece of track), so no stub of it shows past the last stop; it starts
        // with the first stop, so that it reaches about as far past the first mark as past
        // the last.
        p.drawLine(QPointF(first.left(), y),
                   QPointF(last.left() + kKnobOffset + std::min(last.width(), d.knob.width()), y));
        p.restore();
        // The values under the stops, left to right.
        for (int position = 0; position < 5; ++position) {
            const QRect stop = areaOf(d.main, 45 + 5 * k + kDpiStepAtPosition[position]).rect;
            staticText(p, QRect(stop.x(), stop.bottom() + 1, d.knob.width(), 14),
                       QString::fromUtf8(values[position]), palette::textDim, uiFont(10),
                       Qt::AlignCenter);
        }
        if (k < 3)
            p.fillRect(QRect(424, first.top() + 40, 336, 1), QColor(0x27, 0x2b, 0x32));
    }

    for (const Area& area : d.main.areas)
        if (area.key > 16 && area.look != Look::Hotspot)
            drawArea(p, area, s);
    return image;
}

namespace
{

// The LED preview: a large mouse whose logo and side strips glow in the given colour.
void drawLedMouse(QPainter& p, const QRect& area, const QColor& led, bool lit)
{
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(area).adjusted(62, 28, -62, -40);
    if (lit) {
        // The glow fades out well inside the area, so no edge of it shows.
        const QPointF centre = body.center() + QPointF(0, 50);
        const qreal radius = qMin(area.width(), area.height()) / 2.0 - 4;
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, withAlpha(led, 105));
        glow.setColorAt(0.55, withAlpha(led, 40));
        glow.setColorAt(1, withAlpha(led, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, radius, radius);
    }
    drawMouseBody(p, body);
    // Button split and wheel.
    p.setPen(QPen(QColor(0x12, 0x14, 0x18), 2));
    p.drawLine(QPointF(body.center().x(), body.top() + 4),
               QPointF(body.center().x(), body.top() + body.height() * 0.36));
    p.setPen(QPen(QColor(0x4a, 0x50, 0x5b), 1));
    p.setBrush(QColor(0x24, 0x27, 0x2d));
    p.drawRoundedRect(QRectF(body.center().x() - 7, body.top() + 30, 14, 40), 6, 6);
    // Logo and the ring strip, in the LED colour or dark.
    const QColor strip = lit ? led : ledOff;
    // The strip runs round the lower half of the shell.
    p.save();
    p.setClipRect(
        QRectF(body.left(), body.top() + body.height() * 0.56, body.width(), body.height()));
    p.setPen(QPen(strip, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouseBody(body.adjusted(11, 11, -11, -11)));
    p.restore();
    p.setPen(Qt::NoPen);
    const QPointF logo(body.center().x(), body.top() + body.height() * 0.68);
    if (lit) {
        QRadialGradient halo(logo, 30);
        halo.setColorAt(0, withAlpha(led, 150));
        halo.setColorAt(1, withAlpha(led, 0));
        p.setBrush(halo);
        p.drawEllipse(logo, 30, 30);
    }
    p.setPen(QPen(strip, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(
        QPolygonF({logo + QPointF(-11, -9), logo + QPointF(0, 12), logo + QPointF(11, -9)}));
    p.restore();
}

} // namespace

QImage paintColorPage(State s, const QColor& led, bool ledLit)
{
    const Design& d = design();
    QImage image = pageCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawChrome(p, s);
    card(p, d.lightPanel);
    card(p, QRect(360, 112, 416, 412));
    drawLedMouse(p, areaOf(d.color, 11).rect, led, ledLit);
    for (int k = 0; k < 4; ++k) {
        const QRect legend = areaOf(d.color, 5 + k).rect;
        dot(p, QPointF(legend.left() - 8, QRectF(legend).center().y()), 6, ledColour(k));
    }
    p.fillRect(QRect(376, 356, 384, 1), QColor(0x27, 0x2b, 0x32));
    p.fillRect(QRect(376, 440, 384, 1), QColor(0x27, 0x2b, 0x32));
    for (const Area& area : d.color.areas)
        drawArea(p, area, s);
    return image;
}

QImage paintAdvancedPage(State s)
{
    const Design& d = design();
    QImage image = pageCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawChrome(p, s);
    card(p, d.macroPanel);
    card(p, d.eventPanel);
    card(p, d.recordPanel);
    // The program puts its lists and fields exactly on these rectangles.
    well(p, d.macroList, 2);
    well(p, d.eventList, 2);
    well(p, d.macroNameEdit, 2);
    well(p, d.repeatCountEdit, 2);
    p.fillRect(QRect(592, 364, 168, 1), QColor(0x27, 0x2b, 0x32));
    const QFont tip = uiFont(12);
    const QStringList tips = {skinText("录制：点“录制”后按键，", "Record: press Record, then"),
                              skinText("点“停止”结束。", "type; press Stop to end."),
                              skinText("使用：在按键设置中", "Use: on the Buttons page,"),
                              skinText("把宏分配给鼠标按键。", "give the macro to a button.")};
    for (int i = 0; i < tips.size(); ++i)
        staticText(p, QRect(592, 376 + i * 22, 176, 22), tips[i], palette::textDim, tip);
    for (const Area& area : d.advanced.areas)
        drawArea(p, area, s);
    return image;
}

QImage paintWarning(State s)
{
    const Design& d = design();
    QImage image = canvas(d.warning.size, palette::card);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    roundedBox(p, QRect(QPoint(0, 0), d.warning.size), kWindowRadius, palette::card,
               QColor(0x3a, 0x40, 0x4b), 1.5);
    // A warning sign.
    const QRectF sign(26, 30, 38, 34);
    QPainterPath triangle;
    triangle.moveTo(sign.center().x(), sign.top());
    triangle.lineTo(sign.right(), sign.bottom());
    triangle.lineTo(sign.left(), sign.bottom());
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0xf5, 0xa5, 0x24), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xf5, 0xa5, 0x24, 40));
    p.drawPath(triangle);
    p.setPen(QPen(QColor(0xf5, 0xa5, 0x24), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(sign.center().x(), sign.top() + 12),
               QPointF(sign.center().x(), sign.top() + 22));
    p.drawPoint(QPointF(sign.center().x(), sign.top() + 28));
    for (const Area& area : d.warning.areas)
        drawArea(p, area, s);
    return image;
}

QImage paintPicker(State s, bool subPicker)
{
    const Design& d = design();
    const QSize size = subPicker ? d.subPicker : d.mainPicker;
    const int bands = subPicker ? 12 : 10;
    const int h = d.pickerItemHeight;
    QImage image = canvas(size, QColor(0x1b, 0x1e, 0x23));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, size.width(), size.height()), QColor(0x1b, 0x1e, 0x23));
    for (int band = 0; band < bands; ++band) {
        const QRect r(0, band * h, size.width(), h);
        if (s != State::Normal) {
            const QColor fill = s == State::Over ? QColor(0x16, 0x4f, 0x49) : palette::accentDark;
            p.fillRect(r, fill);
            p.fillRect(QRect(r.left(), r.top(), 3, r.height()), palette::accent);
        }
        if (band > 0)
            p.fillRect(QRect(10, r.top(), size.width() - 20, 1),
                       s == State::Normal ? QColor(0x2a, 0x2e, 0x36) : QColor(0x1d, 0x6b, 0x63));
        // Items 7–10 of the main list open a group beside it.
        if (!subPicker && band >= 6) {
            p.save();
            p.setPen(QPen(s == State::Normal ? palette::textMuted : palette::accent.lighter(120),
                          1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF c(r.right() - 12, r.center().y() + 0.5);
            p.drawPolyline(QPolygonF({c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)}));
            p.restore();
        }
    }
    // The outline of the whole list, in the last pixel row and the sides.
    p.setPen(QPen(QColor(0x3a, 0x40, 0x4b), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    return image;
}

QImage paintKnob()
{
    const Design& d = design();
    QImage image = canvas(d.knob, palette::card);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The program places the picture kKnobOffset pixels right of the stop: the disc sits that
    // far left of the picture's centre, so it lands on the middle of the stop, whole inside it.
    const QPointF c(d.knob.width() / 2.0 - kKnobOffset, d.knob.height() / 2.0);
    // The track passes under the knob, as on the page.
    p.setPen(QPen(QColor(0x3a, 0x40, 0x4b), 2));
    p.drawLine(QPointF(0, c.y()), QPointF(d.knob.width(), c.y()));
    p.setPen(Qt::NoPen);
    // The halo stays off the picture's first column, which must continue the page's track.
    p.setBrush(withAlpha(palette::accent, 55));
    p.drawEllipse(c, 10, 10);
    p.setBrush(palette::accent);
    p.drawEllipse(c, 8, 8);
    p.setBrush(QColor(0xe9, 0xfb, 0xf8));
    p.drawEllipse(c, 3, 3);
    return image;
}

QImage paintMainMask()
{
    QImage image = canvas(design().main.size, Qt::white);
    QPainter p(&image);
    // No antialiasing: grey edge pixels would make the outline depend on the threshold.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRect(QPoint(0, 0), design().main.size), kWindowRadius, kWindowRadius);
    return image;
}

QImage paintWarningMask()
{
    QImage image = canvas(design().warning.size, Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRect(QPoint(0, 0), design().warning.size), kWindowRadius, kWindowRadius);
    return image;
}

QImage paintPickerMask(bool subPicker)
{
    // Pickers are rectangular; their mask gives only the size.
    return canvas(subPicker ? design().subPicker : design().mainPicker, Qt::black);
}

} // namespace skingen
