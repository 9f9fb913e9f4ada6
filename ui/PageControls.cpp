#include "ui/PageControls.h"

#include "ui/MainPainter.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace virevur
{

namespace
{

const QColor kControlBackground(30, 30, 30);
const QColor kControlText(255, 255, 255);
const QColor kDisabledText(128, 128, 128);

// Every line as high as the font's line plus a pixel above and below, so the lines of a list
// and the rows of the right-click computation agree, empty list included.
class FixedLineDelegate final : public QStyledItemDelegate
{
public:
    explicit FixedLineDelegate(SkinListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_list.fixedLineHeight());
        return size;
    }

private:
    SkinListBox& m_list;
};

} // namespace

void applyControlColours(QWidget& control)
{
    control.setFont(mainWindowFont());
    QPalette palette = control.palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
            palette.setColor(group, role, kControlBackground);
        const QColor text = group == QPalette::Disabled ? kDisabledText : kControlText;
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(group, role, text);
    }
    control.setPalette(palette);
    control.setAutoFillBackground(true);
}

SkinEditField::SkinEditField(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setMaxLength(32767); // the largest Qt allows: in effect no limit
    applyControlColours(*this);
}

std::string SkinEditField::text() const
{
    return QLineEdit::text().toStdString();
}

void SkinEditField::setText(std::string_view text)
{
    QLineEdit::setText(QString::fromUtf8(text));
}

void SkinEditField::setEnabled(bool enabled)
{
    QLineEdit::setEnabled(enabled);
}

bool SkinEditField::isEnabled() const
{
    return QLineEdit::isEnabled();
}

SkinListBox::SkinListBox(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setSpacing(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    applyControlColours(*this);
    setItemDelegate(new FixedLineDelegate(*this));
    // After the selection itself has changed (the current row changes before it).
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_programChange)
            userSelectionChanged();
    });
}

int SkinListBox::fixedLineHeight() const
{
    return fontMetrics().height() + 2;
}

int SkinListBox::lineCount() const
{
    return count();
}

std::string SkinListBox::lineText(int line) const
{
    const QListWidgetItem* it = line >= 0 ? item(line) : nullptr;
    if (!it)
        return std::string();
    // A line shown translated keeps the text the editor gave it.
    const QVariant given = it->data(kGivenTextRole);
    return (given.isValid() ? given.toString() : it->text()).toStdString();
}

QString SkinListBox::displayText(std::string_view text) const
{
    return QString::fromUtf8(text);
}

void SkinListBox::appendLine(std::string_view text)
{
    programChange([&] {
        const QString given = QString::fromUtf8(text);
        const QString shown = displayText(text);
        auto* line = new QListWidgetItem(shown);
        if (shown != given)
            line->setData(kGivenTextRole, given);
        addItem(line);
    });
}

void SkinListBox::removeLine(int line)
{
    if (line < 0 || line >= count())
        return;
    programChange([&] {
        const bool wasSelected = selectedLine() == line;
        delete takeItem(line);
        // A list box keeps no selection when its selected line goes.
        if (wasSelected) {
            clearSelection();
            setCurrentRow(-1);
        }
    });
}

void SkinListBox::removeAllLines()
{
    programChange([&] { clear(); });
}

int SkinListBox::selectedLine() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.constFirst());
}

void SkinListBox::selectLine(int line)
{
    programChange([&] {
        if (line < 0 || line >= count()) {
            clearSelection();
            setCurrentRow(-1);
            return;
        }
        setCurrentRow(line);
        scrollToItem(item(line));
    });
}

void SkinListBox::takeFocus()
{
    setFocus(Qt::OtherFocusReason);
}

void SkinListBox::userSelectionChanged()
{
    ++m_userNotices;
    if (selectionChangedByUser)
        selectionChangedByUser();
}

void SkinListBox::mousePressEvent(QMouseEvent* event)
{
    // A right-button press selects nothing in a list box; its release belongs to the window's
    // context menu.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int noticesBefore = m_userNotices;
    QListWidget::mousePressEvent(event);
    // A click on the line already selected is reported as well.
    if (m_userNotices == noticesBefore && itemAt(event->position().toPoint()))
        userSelectionChanged();
}

} // namespace virevur
