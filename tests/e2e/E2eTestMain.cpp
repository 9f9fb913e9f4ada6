// main() of the end-to-end tests: the program's real window on the X server named by DISPLAY
// (Qt's xcb platform), whatever QT_QPA_PLATFORM the other tests run with. Without a server (the
// build lists the tests without one) Qt runs offscreen and every test skips.
#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
