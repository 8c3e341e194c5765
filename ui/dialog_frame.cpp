// SPDX-License-Identifier: MIT
#include "ui/dialog_frame.h"

#include <xcb/xcb.h>

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The Motif window-manager hints: what the frame offers and what it draws.
constexpr std::uint32_t kMwmHintsFunctions = 1u << 0;
// This bit and the one above go in the first field of the hints and say which of the later fields
// the window manager should heed.
constexpr std::uint32_t kMwmHintsDecorations = 1u << 1;
constexpr std::uint32_t kMwmFunctionMove = 1u << 2;
constexpr std::uint32_t kMwmFunctionClose = 1u << 5;
constexpr std::uint32_t kMwmDecorationBorder = 1u << 1;
constexpr std::uint32_t kMwmDecorationTitle = 1u << 3;

// Waits for the X server's answer, and has the server create the atom if it does not exist yet.
// XCB_ATOM_NONE means the request failed, and callers then skip the property.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    // xcb hands the reply over as malloc'd memory that the caller must free, so the atom is copied
    // out first.
    std::free(reply);
    return atom;
}

void SetX11Hints(QDialog& dialog, DialogFrame frame) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The interface is null when the application does not run on X11.
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet, so the properties can be set before
    // the dialog is first shown.
    const auto window = static_cast<xcb_window_t>(dialog.winId());

    const xcb_atom_t motifHints = Atom(connection, "_MOTIF_WM_HINTS");
    // A FixedDialog gets 4 (move), a FixedToolWindow 4 | 32 = 36 (move and close).
    const std::uint32_t functions =
        kMwmFunctionMove | (frame == DialogFrame::FixedToolWindow ? kMwmFunctionClose : 0);
    // The order is fixed by the Motif format: flags, functions, decorations, input mode, status.
    // The flags are 1 | 2 = 3, so the last two fields are not heeded and stay 0.
    const std::array<std::uint32_t, 5> hints = {kMwmHintsFunctions | kMwmHintsDecorations,
                                                functions,
                                                kMwmDecorationBorder | kMwmDecorationTitle, 0, 0};
    if (motifHints != XCB_ATOM_NONE) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifHints, motifHints, 32,
                            hints.size(), hints.data());
    }

    // Qt adds its own states to these when it maps the window.
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state != XCB_ATOM_NONE && skipTaskbar != XCB_ATOM_NONE) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, 1,
                            &skipTaskbar);
    }
    // xcb only buffers requests; this sends them without waiting for a later flush.
    xcb_flush(connection);
}

// Undoes a minimise of the dialog, and of the window it belongs to, while the dialog is shown.
class StayOnScreen : public QObject {
  public:
    // The dialog is the parent and deletes this object, so the reference is not used after the
    // dialog is gone.
    explicit StayOnScreen(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event also comes when a state is left, so the isMinimized() test keeps Restore()'s
        // own changes from scheduling another restore.
        if (watched == &dialog_ && event->type() == QEvent::WindowStateChange &&
            dialog_.isMinimized()) {
            // After the window manager has finished the minimise it is in.
            QTimer::singleShot(0, this, [this] { Restore(); });
        }
        // The event is only watched, never swallowed, so the dialog still handles it.
        return false;
    }

  private:
    // Runs from the event loop, by which time the dialog may have been closed; a hidden one must
    // not pull windows back up.
    void Restore() {
        if (!dialog_.isVisible())
            return;
        if (QWidget* owner = dialog_.parentWidget(); owner != nullptr) {
            QWidget* main = owner->window();
            // Only the minimised bit is cleared, so a maximised main window comes back maximised.
            if (main->isMinimized())
                main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        }
        if (dialog_.isMinimized())
            dialog_.setWindowState(dialog_.windowState() & ~Qt::WindowMinimized);
        dialog_.activateWindow();
    }

    QDialog& dialog_;
};

}  // namespace

Qt::WindowFlags DialogFrameFlags(DialogFrame frame) {
    // CustomizeWindowHint switches off Qt's default title-bar buttons, leaving just those named
    // here.
    const Qt::WindowFlags caption = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame == DialogFrame::FixedDialog)
        return Qt::Dialog | caption;
    return Qt::Tool | caption | Qt::WindowCloseButtonHint;
}

void SetDialogFrame(QDialog& dialog, DialogFrame frame) {
    // Installed on every platform, while the hints are for X11 alone. Each call adds another
    // filter, so one call per dialog is enough.
    dialog.installEventFilter(new StayOnScreen(dialog));
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        SetX11Hints(dialog, frame);
}
