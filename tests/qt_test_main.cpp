// GoogleTest entry for the widget tests (view, main window): one
// QApplication for the whole run, on the offscreen platform unless the
// caller chose another (ctest lists the tests by running this binary,
// where no display need exist).
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
