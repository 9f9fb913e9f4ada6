#include "ui/CWyxMenu.h"

#include "ui/Translations.h"

#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWindow>

namespace virevur
{

namespace
{

const char* const kEntryProperty = "virevurMenuEntry";

QColor toQColor(const Rgb& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// Sizes owner-drawn items by their entries' rule; everything else as the application's style.
class OwnerDrawnMenuStyle final : public QProxyStyle
{
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
        const WyxItemSize measured =
            measureWyxMenuEntry({item->text.toStdString(), separator ? 0 : 1});
        return {measured.width + CWyxMenu::kItemMargin, measured.height};
    }
};

// A popup of an owner-drawn tree: the platform draws its frame, the items draw themselves.
class OwnerDrawnPopup final : public QMenu
{
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        // The item's size comes from its entry's text.
        if (const WyxMenuEntry* entry = CWyxMenu::entryOf(action))
            option->text = QString::fromStdString(entry->text);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QMenu::paintEvent(event);
        QPainter painter(this);
        for (QAction* action : actions()) {
            if (const WyxMenuEntry* entry = CWyxMenu::entryOf(action)) {
                const QRect rect = actionGeometry(action);
                CWyxMenu::drawItem(painter, rect, action == activeAction(), *entry, font());
                if (action->menu())
                    drawSubmenuArrow(painter, rect);
            }
        }
    }

private:
    // The platform marks an item that opens a submenu with an arrow in its right margin.
    static void drawSubmenuArrow(QPainter& painter, const QRect& rect)
    {
        const int middle = rect.center().y();
        const int right = rect.right() - 4;
        const QPoint arrow[3] = {{right - 4, middle - 4}, {right, middle}, {right - 4, middle + 4}};
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(kWyxTextColour));
        painter.drawPolygon(arrow, 3);
        painter.restore();
    }
};

} // namespace

CWyxMenu::CWyxMenu(QWidget* owner) : QMenu(owner) {}

CWyxMenu::~CWyxMenu()
{
    // The popups use the measuring style: they go first, each before the menu it hangs from.
    for (auto popup = m_popups.crbegin(); popup != m_popups.crend(); ++popup)
        delete *popup;
}

void CWyxMenu::loadMenu(const MenuResource& resource)
{
    const auto build = [this](auto& self, QMenu& menu,
                              const std::vector<MenuResourceItem>& items) -> void {
        for (const MenuResourceItem& item : items) {
            const QString text = translatedCoreText(item.text);
            if (item.isPopup()) {
                // A child of the menu it opens from (the pop-up's parent on the screen).
                auto* popup = new OwnerDrawnPopup(text, &menu);
                m_popups.append(popup);
                self(self, *popup, item.items);
                QAction* opener = menu.addMenu(popup);
                opener->setData(-1);
            } else if (item.id == 0) {
                menu.addSeparator();
            } else {
                QAction* command = menu.addAction(text);
                command->setData(item.id);
            }
        }
    };
    build(build, *this, resource.items);
}

void CWyxMenu::makeOwnerDrawn()
{
    if (!m_style)
        m_style = std::make_unique<OwnerDrawnMenuStyle>();
    makeOwnerDrawn(*this);
}

void CWyxMenu::makeOwnerDrawn(QMenu& menu)
{
    if (&menu != this)
        menu.setStyle(m_style.get());
    for (QAction* action : menu.actions()) {
        if (WyxMenuEntry* entry = m_entries.add(action->text().toStdString(), commandId(action)))
            action->setProperty(kEntryProperty, QVariant::fromValue(static_cast<void*>(entry)));
        if (QMenu* submenu = action->menu())
            makeOwnerDrawn(*submenu);
    }
}

QMenu* CWyxMenu::subMenu(int position) const
{
    const QList<QAction*> items = actions();
    return position >= 0 && position < items.size() ? items.at(position)->menu() : nullptr;
}

namespace
{

void setPopupParents(QMenu& menu, QWindow* parent)
{
    menu.winId(); // the window the pop-up shows in, to say whose pop-up it is
    if (QWindow* window = menu.windowHandle())
        window->setTransientParent(parent);
    for (QAction* action : menu.actions())
        if (QMenu* submenu = action->menu())
            setPopupParents(*submenu, menu.windowHandle());
}

} // namespace

QAction* CWyxMenu::execSubMenu(int position, QPoint at, QWidget* owner)
{
    QMenu* popup = subMenu(position);
    if (!popup)
        return nullptr;
    QWindow* parent = owner && owner->isVisible() ? owner->window()->windowHandle() : nullptr;
    setPopupParents(*popup, parent);
    return popup->exec(at);
}

int CWyxMenu::commandId(const QAction* action)
{
    if (!action || action->isSeparator())
        return 0;
    if (action->menu())
        return -1;
    return action->data().toInt();
}

const WyxMenuEntry* CWyxMenu::entryOf(const QAction* action)
{
    if (!action)
        return nullptr;
    return static_cast<const WyxMenuEntry*>(action->property(kEntryProperty).value<void*>());
}

void CWyxMenu::drawItem(QPainter& painter, const QRect& rect, bool selected,
                        const WyxMenuEntry& entry, const QFont& font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (entry.id == 0) {
        // A separator: a three-dimensional frame from 25 pixels in, light top and left sides,
        // dark bottom and right sides, drawn in that order.
        const QRect frame = rect.adjusted(kWyxSeparatorIndent, 0, 0, 0);
        if (frame.isValid()) {
            painter.fillRect(frame.left(), frame.top(), frame.width() - 1, 1,
                             toQColor(kWyxSeparatorLight));
            painter.fillRect(frame.left(), frame.top(), 1, frame.height() - 1,
                             toQColor(kWyxSeparatorLight));
            painter.fillRect(frame.right(), frame.top(), 1, frame.height(),
                             toQColor(kWyxSeparatorDark));
            painter.fillRect(frame.left(), frame.bottom(), frame.width(), 1,
                             toQColor(kWyxSeparatorDark));
        }
        painter.restore();
        return;
    }
    QRect area = rect;
    if (!selected) {
        painter.fillRect(area, toQColor(kWyxItemColour));
    } else {
        // The platform's rectangle: a one-pixel frame inside the area, then the gradient rows
        // of what lies within it.
        painter.setPen(toQColor(kWyxFrameColour));
        painter.setBrush(Qt::white);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
        const std::vector<Rgb> rows = wyxGradientRows(area.height());
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            painter.fillRect(area.left(), area.top() + row, area.width(), 1,
                             toQColor(rows[static_cast<std::size_t>(row)]));
    }
    painter.setFont(font);
    painter.setPen(toQColor(kWyxTextColour));
    const QRect textArea = area.adjusted(kWyxTextIndent, 0, 0, 0);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(entry.text));
    painter.restore();
}

} // namespace virevur
