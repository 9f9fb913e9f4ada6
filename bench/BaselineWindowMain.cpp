// The start-up benchmark's yardsticks: Qt widget programs, started the same way as the demo, that
// end as soon as their window has been painted once. Built twice: empty, and (with
// VIREVUR_BASELINE_DRAWS_TEXT) drawing a line of the main window's Chinese text in its font as
// the main window's first paint does. Any program that shows such text pays for the desktop's
// font set-up (fontconfig's configuration and the CJK face), which the empty program never
// reaches.
#ifdef VIREVUR_BASELINE_DRAWS_TEXT
#include "ui/MainPainter.h"

#include <QPainter>
#endif

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace
{

class BaselineWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
#ifdef VIREVUR_BASELINE_DRAWS_TEXT
        QPainter painter(this);
        painter.setFont(virevur::mainWindowFont());
        painter.drawText(10, 20, virevur::driverPrompt(false, 4, true));
        painter.end();
#endif
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BaselineWindow window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
