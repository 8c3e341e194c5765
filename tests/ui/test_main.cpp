// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ui/fault_guard.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform complains about window-manager hints it cannot honour.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The suite drives real widgets without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(QuietOffscreenNotes);
    // The product's application object, so its fault guard is tested where it runs.
    ScaffleApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
