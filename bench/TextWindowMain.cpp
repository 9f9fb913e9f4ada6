// The start-up benchmark's second yardstick: a Qt widget program that, like the main window's
// first paint, draws a line of Chinese text in the window's font, and ends as soon as it has
// been painted once. Any program that shows such text pays for the desktop's font set-up
// (fontconfig's configuration and the CJK face), which the empty program never reaches.
#include "ui/MainPainter.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace
{

class TextWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(virevur::mainWindowFont());
        painter.drawText(10, 20, virevur::driverPrompt(false, 4, true));
        painter.end();
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TextWindow window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
