// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

// The canvas needs a QApplication; without a display the tests still run, also when CTest
// lists them at build time.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
