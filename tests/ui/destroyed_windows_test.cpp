// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include "modal_watch.h"
#include "ui/about_dialog.h"
#include "ui/message_box.h"
#include "ui/select_cat.h"

namespace {

// What the application's filters make of an event as the X connection would hand it over.
bool Deliver(void* event) {
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("xcb_generic_event_t"), event, &result);
}

// Another client destroyed the X window of widget.
void DestroyWindowOf(const QWidget* widget) {
    xcb_destroy_notify_event_t destroyed{};
    destroyed.response_type = XCB_DESTROY_NOTIFY;
    destroyed.event = static_cast<xcb_window_t>(widget->internalWinId());
    destroyed.window = destroyed.event;
    Deliver(&destroyed);
}

// Whether the filters keep the error of a request about window from Qt.
bool ErrorIsKept(std::uint32_t window) {
    xcb_generic_error_t error{};
    error.response_type = 0;
    error.error_code = 3;  // BadWindow
    error.resource_id = window;
    error.major_code = 10;  // UnmapWindow
    return Deliver(&error);
}

// Runs a modal dialog whose window is destroyed once it shows. When the dialog outlives its
// window by 3 s, it is closed by hand and the test fails.
template <class Run>
void DestroyWhenShown(const QString& objectName, Run run) {
    bool closedByHand = false;
    WhenModalOpens(objectName, [&closedByHand](QWidget* modal) {
        ASSERT_NE(modal->internalWinId(), 0u);
        DestroyWindowOf(modal);
        QTimer::singleShot(3000, modal, [modal, &closedByHand] {
            closedByHand = true;
            modal->close();
        });
    });
    run();
    EXPECT_FALSE(closedByHand) << objectName.toStdString() << " outlived its window";
}

TEST(DestroyedWindowTest, MessageBoxEndsAsIfAnswered) {
    DestroyWhenShown(QStringLiteral("MessageBox"), [] {
        ShowMessageBox(nullptr, "Congratulations!", MessageStyle::OkCancelExclamation, "You Won!!");
    });
}

TEST(DestroyedWindowTest, CategoryDialogEndsChangingNothing) {
    CategoryFlags flags;
    SelectCat dialog(flags);
    dialog.findChild<QCheckBox*>(QStringLiteral("chkMovie"))->setChecked(false);
    int answer = -1;
    DestroyWhenShown(QStringLiteral("SelectCat"), [&] { answer = dialog.exec(); });
    EXPECT_EQ(answer, QDialog::Rejected);
    EXPECT_EQ(flags.CatMovie, 1);
}

TEST(DestroyedWindowTest, AboutDialogEnds) {
    About dialog("/games/scaffle", [](const std::string&) {});
    DestroyWhenShown(QStringLiteral("About"), [&] { dialog.exec(); });
    EXPECT_FALSE(dialog.isVisible());
}

// A main window that counts the close events it is sent, as its close box sends one.
class CountingWindow : public QMainWindow {
  public:
    int closeEvents = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        QMainWindow::closeEvent(event);
    }
};

TEST(DestroyedWindowTest, MainWindowClosesAsByItsCloseBox) {
    // Closing the last window would end the application of the whole test program.
    QApplication::setQuitOnLastWindowClosed(false);
    CountingWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DestroyWindowOf(&window);
    EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(window.closeEvents, 1);
    QApplication::setQuitOnLastWindowClosed(true);
}

TEST(DestroyedWindowTest, OnlyVanishedWindowErrorsAreHidden) {
    QMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto id = static_cast<std::uint32_t>(window.internalWinId());
    EXPECT_FALSE(ErrorIsKept(id));
    QApplication::setQuitOnLastWindowClosed(false);
    DestroyWindowOf(&window);
    EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
    QApplication::setQuitOnLastWindowClosed(true);
    EXPECT_TRUE(ErrorIsKept(id));
    EXPECT_FALSE(ErrorIsKept(id + 1000));
}

TEST(DestroyedWindowTest, OtherWindowsAreNoneOfItsBusiness) {
    QMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto other = static_cast<std::uint32_t>(window.internalWinId()) + 1000;
    xcb_destroy_notify_event_t destroyed{};
    destroyed.response_type = XCB_DESTROY_NOTIFY;
    destroyed.event = destroyed.window = other;
    Deliver(&destroyed);
    QTest::qWait(50);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(ErrorIsKept(other));
}

}  // namespace
