// SPDX-License-Identifier: MIT
// Starts the game window as scaffle95 does, from the same command line, and tells what Qt made
// of it. Usage: scaffle_command_line_probe [ARGUMENTS...]
// When the command line ends the program (help, version, a refusal, no display) it ends the same
// way. Else it shows the window, writes "name=value" lines on standard output and ends with
// status 0: started, platform, style, styleSheet, direction, title, geometry (x y of the frame,
// width height of the client area), iconColour (the centre of the window's icon), face (a pixel of
// the window's own background), session.
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QWindow>
#include <cstdio>

#include "quiz_window.h"
#include "ui/command_line.h"
#include "ui/display_check.h"
#include "ui/fault_guard.h"
#include "ui/main_window.h"

namespace {

void Tell(const char* name, const QString& value) {
    std::printf("%s=%s\n", name, value.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char* argv[]) {
    int status = 0;
    {
        DisplayCheck display(argc, argv);
        ScaffleApplication app(argc, argv);
        if (const auto ended = EndOfStartUpChecks(display))
            return *ended;
        QuizWindow quiz;
        if (!quiz.Start())
            return 1;
        Main& window = quiz.window;
        const QWindow* handle = window.windowHandle();
        Tell("started", window.isVisible() ? QStringLiteral("yes") : QStringLiteral("no"));
        Tell("platform", QGuiApplication::platformName());
        Tell("style", QApplication::style()->name());
        Tell("styleSheet", qApp->styleSheet());
        Tell("direction", QGuiApplication::isRightToLeft() ? QStringLiteral("right-to-left")
                                                           : QStringLiteral("left-to-right"));
        Tell("title", handle->title());
        // Qt's geometry options place the frame and size the client area.
        const QPoint at = handle->framePosition();
        Tell("geometry", QStringLiteral("%1 %2 %3 %4")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(handle->width())
                             .arg(handle->height()));
        const QImage icon = handle->icon().pixmap(QSize(16, 16)).toImage();
        Tell("iconColour", icon.isNull() ? QString() : icon.pixelColor(8, 8).name());
        // Left of the category line, below the menu bar: only the window's own background.
        const QImage shown = window.grab().toImage();
        Tell("face", shown.pixelColor(2, shown.height() / 3).name());
        Tell("session", qApp->sessionId());
        std::fflush(stdout);
    }
    return status;
}
