// The start-up benchmark's baseline: an empty Qt widget program, started the same way as the
// demo, that ends as soon as its window has been painted once.
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace
{

class EmptyWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
