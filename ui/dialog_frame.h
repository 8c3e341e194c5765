// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QDialog;

// The frames a window manager draws around the two dialogs. Neither can be resized,
// minimised or maximised, and neither has an entry of its own in the task bar.
enum class DialogFrame {
    // A caption and nothing else: no window menu, no close box.
    FixedDialog,
    // A slim caption with a close box only.
    FixedToolWindow,
};

// The window flags of the frame, for the dialog's constructor.
Qt::WindowFlags DialogFrameFlags(DialogFrame frame);

// For a dialog made with DialogFrameFlags(frame): on X11, the hints Qt leaves out, Motif hints
// without a window menu (Qt adds one to any close box) or any function but moving the dialog
// (and closing it, for the tool window), and no task-bar entry. While the dialog is shown, a
// window manager that minimises it anyway (openbox offers that on every dialog, and takes the
// main window along) finds both restored at once. Call it once the dialog's geometry is set.
void SetDialogFrame(QDialog& dialog, DialogFrame frame);
