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
    m_model.load(resource,
                 [](std::string_view text) { return translatedCoreText(text).toStdString(); });
    m_items.clear();
    const auto build = [this](auto& self, QMenu& menu,
                              const std::vector<WyxMenuItem>& items) -> void {
        for (const WyxMenuItem& item : items) {
            const QString text = QString::fromStdString(item.text);
            QAction* action = nullptr;
            if (item.isPopup()) {
                // A child of the menu it opens from (the pop-up's parent on the screen).
                auto* popup = new OwnerDrawnPopup(text, &menu);
                m_popups.append(popup);
                self(self, *popup, item.items);
                action = menu.addMenu(popup);
                action->setData(-1);
            } else if (item.isSeparator()) {
                action = menu.addSeparator();
            } else {
                action = menu.addAction(text);
                action->setData(item.id);
            }
            m_items.emplace_back(action, &item);
        }
    };
    build(build, *this, m_model.items());
}

void CWyxMenu::makeOwnerDrawn()
{
    if (!m_style)
        m_style = std::make_unique<OwnerDrawnMenuStyle>();
    for (QMenu* popup : std::as_const(m_popups))
        popup->setStyle(m_style.get());
    m_model.makeOwnerDrawn();
    for (const auto& [action, item] : m_items)
        if (item->entry)
            action->setProperty(kEntryProperty, QVariant::fromValue(static_cast<void*>(
                                                    const_cast<WyxMenuEntry*>(item->entry))));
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
    painter.setFont(font);
    const WyxRect area{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    for (const WyxDrawStep& step : wyxItemDrawing(area, selected, entry)) {
        const QRect target(step.rect.left, step.rect.top, step.rect.width(), step.rect.height());
        if (step.kind == WyxDrawStep::Kind::Fill) {
            painter.fillRect(target, toQColor(step.colour));
        } else {
            painter.setPen(toQColor(step.colour));
            painter.drawText(target, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdString(entry.text));
        }
    }
    painter.restore();
}

} // namespace virevur
