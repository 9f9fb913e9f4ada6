// main() of the GUI test programs: one QApplication for the whole run, created before the tests
// and destroyed before Qt's own globals (a function-local static one is not).
#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
