// SPDX-License-Identifier: MIT
// A dialog that a window manager minimises while it is open comes back at once, and so does
// the window it belongs to: a modal dialog out of sight would leave the game with nothing on
// screen that takes input. The frames under real window managers are the end-to-end test's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>

#include "ui/dialog_frame.h"

namespace {

struct Frame {
    const char* name;
    DialogFrame frame;
    Qt::WindowType type;
    bool closeBox;
};

void PrintTo(const Frame& frame, std::ostream* out) {
    *out << frame.name;
}

class DialogFrames : public ::testing::TestWithParam<Frame> {};

TEST_P(DialogFrames, HasCaptionAndOnlyTheCloseBox) {
    QMainWindow main;
    QDialog dialog(&main, DialogFrameFlags(GetParam().frame));
    SetDialogFrame(dialog, GetParam().frame);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, GetParam().type);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), GetParam().closeBox);
}

TEST_P(DialogFrames, MainMinimisedAlongIsRestored) {
    QMainWindow main;
    main.show();
    QDialog dialog(&main, DialogFrameFlags(GetParam().frame));
    SetDialogFrame(dialog, GetParam().frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // As openbox does it: the main window first, then the dialog that belongs to it.
    main.setWindowState(Qt::WindowMinimized);
    dialog.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isMinimized() && !main.isMinimized(); }))
        << "dialog minimised: " << dialog.isMinimized() << ", main: " << main.isMinimized();
    EXPECT_TRUE(dialog.isVisible());
}

TEST_P(DialogFrames, MainMinimisesAloneAfterClose) {
    QMainWindow main;
    main.show();
    QDialog dialog(&main, DialogFrameFlags(GetParam().frame));
    SetDialogFrame(dialog, GetParam().frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.hide();

    dialog.setWindowState(Qt::WindowMinimized);
    main.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.isMinimized());
}

INSTANTIATE_TEST_SUITE_P(
    , DialogFrames,
    ::testing::Values(Frame{"About", DialogFrame::FixedDialog, Qt::Dialog, false},
                      Frame{"SelectCat", DialogFrame::FixedToolWindow, Qt::Tool, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
