// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "ui/about_dialog.h"

namespace {

// These tests show the About dialog, drive it with clicks and keys, and check its sound callback,
// closing, placement, focus, picture and texts. Open builds the dialog with a callback that
// records each path in played_, and Child then looks controls up in it by object name, so a test
// has to open the dialog first. The cue tests use an opener of their own, whose callback queues
// further input while the cue is still running. Parameterised suites repeat one check for each
// closing key and each placed control.
class AboutTest : public ::testing::Test {
  protected:
    void Open() {
        dialog_ = std::make_unique<About>(
            "/games/scaffle", [this](const std::string& path) { played_.push_back(path); });
        dialog_->show();
        dialog_->activateWindow();
        // Activation is asynchronous, and the focus checks need an active window. ASSERT_TRUE
        // returns from this function alone, which is why it has to be void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    template <class T>
    T* Child(const char* name) {
        // The lookup matches name and type together, so a control of another class also gives
        // null.
        auto* child = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Declared before dialog_ and so destroyed after it: the callback held by the dialog never
    // outlives the vector it appends to.
    std::vector<std::string> played_;
    std::unique_ptr<About> dialog_;
};

TEST_F(AboutTest, ClickOnThePicturePlaysTheFigureCompleteCue) {
    Open();
    QTest::mouseClick(Child<QLabel>("Image1"), Qt::LeftButton);
    // Comparing the whole vector also proves that the cue was played exactly once.
    EXPECT_EQ(played_, std::vector<std::string>{"/games/scaffle/dead.wav"});
    EXPECT_TRUE(dialog_->isVisible());
}

// Input made while a cue plays waits in the queue until the cue has ended, as the window
// system's does.
void QueueClick(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A mouse event carries the buttons held after it: the left one after a press, none after
        // a release.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        // postEvent takes ownership, so the event must be on the heap and is not deleted here.
        QCoreApplication::postEvent(
            widget, new QMouseEvent(type, centre, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

// Press and release are posted as a pair and keep their order behind input queued earlier.
void QueueKey(QWidget* widget, Qt::Key key) {
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

class AboutCueTest : public AboutTest {
  protected:
    // The cue, during which the player does what `during` says.
    void OpenWithCue(std::function<void()> during) {
        // The callback outlives this call, so it holds its own copy of during.
        dialog_ = std::make_unique<About>("/games/scaffle", [this, during](const std::string&) {
            ++cues_;
            // Only the first cue queues input. Otherwise a click that did start another cue would
            // queue more clicks from within it, and the count might never settle.
            if (cues_ == 1)
                during();
        });
        dialog_->show();
        dialog_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    int cues_ = 0;
};

TEST_F(AboutCueTest, PictureClicksDuringItsCueDoNothing) {
    // Captured by reference and filled in after OpenWithCue, because the label exists only once
    // the dialog does; the callback reads it when the cue plays.
    QLabel* image = nullptr;
    OpenWithCue([&] {
        for (int i = 0; i < 40; ++i)
            QueueClick(image);
    });
    image = Child<QLabel>("Image1");
    QTest::mouseClick(image, Qt::LeftButton);
    // Delivers whatever is still queued, so the count below covers all 40 clicks.
    QCoreApplication::processEvents();
    EXPECT_EQ(cues_, 1);
    EXPECT_TRUE(dialog_->isVisible());
    // The picture answers again once the cue has ended.
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_EQ(cues_, 2);
}

TEST_F(AboutCueTest, KeysDuringTheCueActOnceItHasEnded) {
    OpenWithCue([&] {
        QueueClick(Child<QLabel>("Image1"));
        // Queued behind the click: if that click were answered, cues_ would reach 2 before Escape
        // closes the dialog.
        QueueKey(Child<QPushButton>("cmdOK"), Qt::Key_Escape);
    });
    QTest::mouseClick(Child<QLabel>("Image1"), Qt::LeftButton);
    EXPECT_EQ(cues_, 1);
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(AboutTest, ClicksOnTheTextsAndTheEmptyAreaDoNothing) {
    Open();
    QTest::mouseClick(Child<QLabel>("Label1"), Qt::LeftButton);
    QTest::mouseClick(Child<QLabel>("Label2"), Qt::LeftButton);
    // The leftmost control starts at x = 300 / 15 = 20, so x = 5 hits none of them, and y = 110 is
    // still inside the height of 127.
    QTest::mouseClick(dialog_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 110));
    EXPECT_TRUE(played_.empty());
    EXPECT_TRUE(dialog_->isVisible());
}

struct CloseKey {
    const char* name;
    Qt::Key key;
};

// GoogleTest finds this overload through the namespace of CloseKey, so the two must stay together;
// without it a failure would print raw bytes.
void PrintTo(const CloseKey& key, std::ostream* os) {
    *os << key.name;
}

class AboutCloseTest : public AboutTest, public ::testing::WithParamInterface<CloseKey> {};

TEST_P(AboutCloseTest, KeyClosesTheDialog) {
    Open();
    QTest::keyClick(dialog_.get(), GetParam().key);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(played_.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutCloseTest,
                         ::testing::Values(CloseKey{"Enter", Qt::Key_Return},
                                           CloseKey{"Esc", Qt::Key_Escape}),
                         [](const ::testing::TestParamInfo<CloseKey>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(AboutTest, OkIsTheDefaultButtonAndHasTheFocus) {
    Open();
    auto* ok = Child<QPushButton>("cmdOK");
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault());
    // focusWidget() is null while no window of the application is active, hence the wait in Open.
    EXPECT_EQ(QApplication::focusWidget(), ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(AboutTest, IsFixedDialogWithoutCloseButtonOrSystemMenu) {
    Open();
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("About Scaffle 95"));
    // Twips at 15 to the pixel (1440 per inch at 96 dpi): position 76, 101 and size 296 by 127,
    // without the window frame.
    EXPECT_EQ(dialog_->geometry(), QRect(1140 / 15, 1515 / 15, 4440 / 15, 1905 / 15));
    EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
    const Qt::WindowFlags flags = dialog_->windowFlags();
    // The type shares its bits with other window kinds, so it is masked out and compared whole
    // rather than tested as a flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    // This hint combines the minimise and maximise bits, so the check fails if either is set.
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
}

struct Placed {
    const char* name;
    int left, top, width, height;  // twips
};

void PrintTo(const Placed& placed, std::ostream* os) {
    *os << placed.name;
}

class AboutGeometryTest : public AboutTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(AboutGeometryTest, SitsAtItsTwips) {
    Open();
    const Placed& p = GetParam();
    // Positions are relative to the parent. Image1 gives 20, 20, 45, 49 and cmdOK 108, 92, 93, 21;
    // every value in the table divides by 15 without remainder.
    EXPECT_EQ(Child<QWidget>(p.name)->geometry(),
              QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15));
}

INSTANTIATE_TEST_SUITE_P(Controls, AboutGeometryTest,
                         ::testing::Values(Placed{"Image1", 300, 300, 675, 735},
                                           Placed{"Label1", 1140, 240, 3135, 255},
                                           Placed{"Label2", 1140, 540, 3135, 675},
                                           Placed{"cmdOK", 1620, 1380, 1395, 315}),
                         [](const ::testing::TestParamInfo<Placed>& info) {
                             return std::string(info.param.name);
                         });

// Nearest-neighbour stretching: each pixel shows an icon pixel at most one away from the one
// under its centre, or the dialog behind a transparent one. Smoothing would blend neighbours
// into colours the icon does not have there.
TEST_F(AboutTest, PictureIsTheIconStretchedInSharpBlocks) {
    Open();
    auto* image = Child<QLabel>("Image1");
    // ARGB32 keeps the alpha that iconPixel needs to tell transparent pixels apart.
    const QImage icon =
        QImage(QStringLiteral(":/art/scaffle.ico")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(45, 49));
    const QRgb behind = dialog_->palette().color(QPalette::Window).rgb();
    auto iconPixel = [&](int x, int y) {
        // The search one pixel around the source can ask for -1 or 32, so coordinates are held to
        // the icon's edge.
        const QColor colour = icon.pixelColor(std::clamp(x, 0, 31), std::clamp(y, 0, 31));
        return colour.alpha() == 0 ? behind : colour.rgb();
    };
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The pixel centre (x + 0.5) * 32 / 45 in whole numbers: x = 0 gives 0, x = 22 gives
            // 16 and x = 44 gives 31. The next line does the same for a height of 49.
            const int sourceX = (2 * x + 1) * 32 / 90;
            const int sourceY = (2 * y + 1) * 32 / 98;
            bool fromNearby = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    fromNearby |= shown.pixel(x, y) == iconPixel(sourceX + dx, sourceY + dy);
            ASSERT_TRUE(fromNearby) << "pixel " << x << ", " << y;
        }
    }
}

// Wraps the text at the label's present width, with a height of 10000 so that the rectangle does
// not limit the lines, then divides the height by the line spacing.
int LinesOf(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QRect bounds = metrics.boundingRect(QRect(0, 0, label.width(), 10000),
                                              Qt::TextWordWrap | Qt::AlignHCenter, label.text());
    return bounds.height() / metrics.lineSpacing();
}

TEST_F(AboutTest, AuthorLineTakesOneLineAndTheNoticeThree) {
    Open();
    auto* author = Child<QLabel>("Label1");
    auto* notice = Child<QLabel>("Label2");
    EXPECT_EQ(LinesOf(*author), 1);
    EXPECT_LE(QFontMetrics(author->font()).height(), author->height());
    EXPECT_TRUE(notice->wordWrap());
    EXPECT_EQ(LinesOf(*notice), 3);
    // The label is 675 / 15 = 45 pixels high, so the line spacing may be at most 15.
    EXPECT_LE(3 * QFontMetrics(notice->font()).lineSpacing(), notice->height());
    EXPECT_TRUE(notice->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(author->alignment() & Qt::AlignHCenter);
}

// The program's licence is MIT: the notice says so, and no longer calls it freeware.
TEST_F(AboutTest, NoticeNamesTheFreeLicence) {
    Open();
    const QString notice = Child<QLabel>("Label2")->text();
    EXPECT_TRUE(notice.contains(QStringLiteral("Free software under the MIT licence")))
        << notice.toStdString();
    // Ignores case, so "Freeware" fails too; "Free software" does not contain the word.
    EXPECT_FALSE(notice.contains(QStringLiteral("freeware"), Qt::CaseInsensitive));
    EXPECT_TRUE(notice.contains(QStringLiteral("scaffle95@example.org")));
}

TEST_F(AboutTest, OnlyOkTakesTheFocus) {
    Open();
    // findChildren searches recursively, so widgets nested inside the controls must refuse the
    // focus as well.
    for (QWidget* child : dialog_->findChildren<QWidget*>()) {
        if (child->objectName() != QStringLiteral("cmdOK")) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
        }
    }
}

}  // namespace
