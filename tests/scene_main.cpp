// The scene tests run inside a QApplication on the offscreen platform: fonts and painting need
// one (and the charts, drawn by Qt Widgets, a QApplication), a display does not.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
