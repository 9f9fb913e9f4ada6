// main() of the GUI test programs: one QApplication for the whole run, created before the tests
// and destroyed before Qt's own globals (a function-local static one is not).
#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    // Also when CTest lists the tests at build time, where no display may exist.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
