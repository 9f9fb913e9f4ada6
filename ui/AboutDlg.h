#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace virevur
{

// Dialog units of a dialog font as the window system lays dialog templates out: a horizontal
// unit is a quarter of the font's average character width, a vertical one an eighth of its
// height.
QRect dialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);

// The about box: an ordinary framed, modal dialog with the program's icon, an empty caption and
// an empty text, closed by its OK button. Laid out in dialog units (235 × 55). Window thread.
class CAboutDlg : public QDialog
{
public:
    explicit CAboutDlg(QWidget* parent);

    QLabel* icon() const { return m_icon; }
    QLabel* text() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_ok;
};

} // namespace virevur
