// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "modal_watch.h"
#include "phrases/categories.h"
#include "ui/select_cat.h"
#include "ui/twips_rect.h"

namespace {

// Drives the category dialog through its real widgets and checks what reaches the flags behind it.
// The fixture owns the flags and hands them to a new dialog on each opening; a test then sets
// boxes, presses OK or closes the window, and compares the flags afterwards. Flags must be set
// before the dialog opens. The earlier tests use a fixed table of five boxes with literal names
// and captions, while the last ones walk the program's own category table.
struct Box {
    const char* name;
    const char* caption;
    // A pointer to member, so one loop can read the same field from several CategoryFlags objects,
    // as ExpectFlags does with the actual and the expected ones.
    std::int16_t CategoryFlags::*flag;
};

// In the dialog's order, top to bottom.
const Box kBoxes[] = {
    {"chkMovie", "Movies", &CategoryFlags::CatMovie},
    {"chkPerson", "Person", &CategoryFlags::CatPerson},
    {"chkPlace", "Place", &CategoryFlags::CatPlace},
    {"chkTV", "Television Shows", &CategoryFlags::CatTV},
    {"chkThing", "Things", &CategoryFlags::CatThing},
};

// Looks the box up by its object name, so the names in kBoxes must match those the dialog sets. A
// failed lookup is reported here with the name.
QCheckBox* BoxOf(SelectCat& dialog, const char* name) {
    auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
}

QPushButton* OkOf(SelectCat& dialog) {
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    EXPECT_NE(ok, nullptr);
    return ok;
}

// Values are taken in kBoxes order and the iterator is not checked, so the list must hold five.
// {false, false, false, true, false} leaves only chkTV ticked.
void SetBoxes(SelectCat& dialog, std::initializer_list<bool> ticked) {
    auto value = ticked.begin();
    for (const Box& box : kBoxes)
        BoxOf(dialog, box.name)->setChecked(*value++);
}

// The arguments follow the order of kBoxes, so a call lines up with the SetBoxes list of the same
// test: Flags(0, 0, 0, 1, 0) sets only CatTV.
CategoryFlags Flags(std::int16_t movie, std::int16_t person, std::int16_t place, std::int16_t tv,
                    std::int16_t thing) {
    CategoryFlags flags;
    flags.CatMovie = movie;
    flags.CatPerson = person;
    flags.CatPlace = place;
    flags.CatTV = tv;
    flags.CatThing = thing;
    return flags;
}

// Compares field by field so that a failure names the box whose flag is off.
void ExpectFlags(const CategoryFlags& flags, const CategoryFlags& expected) {
    for (const Box& box : kBoxes)
        EXPECT_EQ(flags.*box.flag, expected.*box.flag) << box.name;
}

// OK writes into flags_ through the dialog, so flags_ is declared first: members are destroyed in
// reverse order, and the flags outlive the dialog.
class SelectCatTest : public ::testing::Test {
  protected:
    // Each call builds a new dialog from the current flags_ and drops the one before, so a second
    // call in a test is a true reopening.
    void Open() {
        dialog_ = std::make_unique<SelectCat>(flags_);
        dialog_->show();
        dialog_->activateWindow();
        // Keyboard focus exists only in an active window, and the focus and key tests depend on
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    CategoryFlags flags_;
    std::unique_ptr<SelectCat> dialog_;
};

TEST_F(SelectCatTest, FirstOpeningShowsAllFiveTicked) {
    Open();
    for (const Box& box : kBoxes)
        EXPECT_TRUE(BoxOf(*dialog_, box.name)->isChecked()) << box.name;
}

TEST_F(SelectCatTest, BoxesShowTheirFlagsAndCaptions) {
    // Alternating values, so two neighbouring boxes tied to each other's flags would show up.
    flags_ = Flags(0, 1, 0, 1, 0);
    Open();
    for (const Box& box : kBoxes) {
        QCheckBox* check = BoxOf(*dialog_, box.name);
        EXPECT_EQ(check->text().toStdString(), box.caption);
        EXPECT_EQ(check->isChecked(), flags_.*box.flag == 1) << box.name;
    }
}

TEST_F(SelectCatTest, AFlagOtherThanOneShowsCleared) {
    // -1 is non-zero, so a box that merely converted its flag to bool would come up ticked here.
    flags_.CatPlace = -1;
    Open();
    EXPECT_FALSE(BoxOf(*dialog_, "chkPlace")->isChecked());
}

TEST_F(SelectCatTest, OkWithNoBoxTickedSaysNoteAndStaysOpen) {
    Open();
    SetBoxes(*dialog_, {false, false, false, false, false});
    ShownMessage note;
    // Set before the click, because the note has to be shown and accepted by the time mouseClick
    // returns; the checks follow at once.
    AcceptNextMessage(note);
    QTest::mouseClick(OkOf(*dialog_), Qt::LeftButton);

    ASSERT_TRUE(note.shown);
    EXPECT_EQ(note.title, QStringLiteral("Note"));
    EXPECT_EQ(note.text, QStringLiteral("You must have at least one Category selected!"));
    EXPECT_EQ(note.icon, QMessageBox::NoIcon);
    EXPECT_EQ(note.buttons, static_cast<int>(QMessageBox::Ok));
    EXPECT_TRUE(dialog_->isVisible());
    // The flags still have their initial values, so the refused OK wrote nothing, not even zeros.
    ExpectFlags(flags_, CategoryFlags{});
    for (const Box& box : kBoxes)
        EXPECT_FALSE(BoxOf(*dialog_, box.name)->isChecked()) << box.name;
}

TEST_F(SelectCatTest, CloseBoxAfterTheNoteLeavesTheFlags) {
    // Differs from the initial flags, so a reset to those would be noticed as well as a write of
    // the cleared boxes.
    flags_ = Flags(1, 0, 1, 0, 1);
    Open();
    SetBoxes(*dialog_, {false, false, false, false, false});
    ShownMessage note;
    AcceptNextMessage(note);
    QTest::keyClick(dialog_.get(), Qt::Key_Return);
    ASSERT_TRUE(note.shown);

    dialog_->close();
    EXPECT_FALSE(dialog_->isVisible());
    ExpectFlags(flags_, Flags(1, 0, 1, 0, 1));
}

TEST_F(SelectCatTest, CloseBoxLeavesTheFlagsWhateverTheBoxes) {
    Open();
    // The boxes now disagree with the flags in four places, so closing that applied them would
    // fail the comparison.
    SetBoxes(*dialog_, {false, true, false, false, false});
    dialog_->close();
    EXPECT_FALSE(dialog_->isVisible());
    ExpectFlags(flags_, CategoryFlags{});
}

// The three ways of pressing OK all apply the boxes and close the dialog.
struct OkPress {
    const char* name;
    std::function<void(SelectCat&)> press;
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const OkPress& press, std::ostream* os) {
    *os << press.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class SelectCatOk : public SelectCatTest, public ::testing::WithParamInterface<OkPress> {};

TEST_P(SelectCatOk, AppliesBoxesAndCloses) {
    Open();
    SetBoxes(*dialog_, {false, false, false, true, false});
    GetParam().press(*dialog_);
    // An access key presses the button with a short animation.
    EXPECT_TRUE(WaitUntil([this] { return !dialog_->isVisible(); }));
    ExpectFlags(flags_, Flags(0, 0, 0, 1, 0));
}

// Esc counts as OK here, not as cancel. The two cases sent to a box check that a focused box lets
// Enter and Esc through to the dialog.
INSTANTIATE_TEST_SUITE_P(
    Presses, SelectCatOk,
    ::testing::Values(
        OkPress{"Click", [](SelectCat& d) { QTest::mouseClick(OkOf(d), Qt::LeftButton); }},
        OkPress{"Enter", [](SelectCat& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        OkPress{"EnterOnABox",
                [](SelectCat& d) { QTest::keyClick(BoxOf(d, "chkPlace"), Qt::Key_Return); }},
        OkPress{"Esc", [](SelectCat& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        OkPress{"EscOnABox",
                [](SelectCat& d) { QTest::keyClick(BoxOf(d, "chkTV"), Qt::Key_Escape); }},
        OkPress{"AltO", [](SelectCat& d) { QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier); }}),
    [](const ::testing::TestParamInfo<OkPress>& info) { return std::string(info.param.name); });

TEST_F(SelectCatTest, ReopeningAfterOkShowsTheSavedFlags) {
    Open();
    SetBoxes(*dialog_, {true, false, true, false, false});
    QTest::keyClick(dialog_.get(), Qt::Key_Return);
    // This dialog is a new object, so its ticks can come only from the flags that OK saved.
    Open();
    for (const Box& box : kBoxes) {
        const bool expected =
            std::string(box.name) == "chkMovie" || std::string(box.name) == "chkPlace";
        EXPECT_EQ(BoxOf(*dialog_, box.name)->isChecked(), expected) << box.name;
    }
}

TEST_F(SelectCatTest, ReopenAfterCloseBoxShowsFlagsNotBoxes) {
    Open();
    SetBoxes(*dialog_, {false, false, true, false, false});
    dialog_->close();
    Open();
    // Closing saved nothing, so all five are ticked again although only chkPlace was when the
    // dialog closed.
    for (const Box& box : kBoxes)
        EXPECT_TRUE(BoxOf(*dialog_, box.name)->isChecked()) << box.name;
}

TEST_F(SelectCatTest, FocusRunsThroughTheBoxesThenOk) {
    Open();
    QWidget* expected[] = {BoxOf(*dialog_, "chkMovie"), BoxOf(*dialog_, "chkPerson"),
                           BoxOf(*dialog_, "chkPlace"), BoxOf(*dialog_, "chkTV"),
                           BoxOf(*dialog_, "chkThing"), OkOf(*dialog_)};
    // The first comparison holds by construction; the five after it check the steps between
    // neighbours. The focus chain holds every widget of the window, so none may stand between two
    // of these.
    QWidget* widget = expected[0];
    for (QWidget* next : expected) {
        EXPECT_EQ(widget, next) << next->objectName().toStdString();
        widget = widget->nextInFocusChain();
    }
    // Being the default button is what lets Return pressed in the dialog act as OK.
    EXPECT_TRUE(OkOf(*dialog_)->isDefault());
}

TEST_F(SelectCatTest, SpaceOnABoxTogglesOnlyThatBox) {
    Open();
    QCheckBox* tv = BoxOf(*dialog_, "chkTV");
    tv->setFocus();
    QTest::keyClick(tv, Qt::Key_Space);
    EXPECT_FALSE(tv->isChecked());
    EXPECT_TRUE(dialog_->isVisible());
    // The box is cleared but its flag is not: a toggle stays in the dialog until OK.
    ExpectFlags(flags_, CategoryFlags{});
}

struct Placed {
    const char* name;
    int left, top, width, height;  // twips
};

void PrintTo(const Placed& placed, std::ostream* os) {
    *os << placed.name;
}

class SelectCatGeometry : public SelectCatTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(SelectCatGeometry, SitsAtItsTwips) {
    Open();
    const Placed& p = GetParam();
    auto* widget = dialog_->findChild<QWidget*>(QString::fromLatin1(p.name));
    ASSERT_NE(widget, nullptr);
    // Fifteen twips make a pixel at 96 dpi (1440 / 96). chkMovie's 300, 420, 1935, 255 become 20,
    // 28, 129, 17, with no remainder.
    EXPECT_EQ(widget->geometry(), QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15));
}

INSTANTIATE_TEST_SUITE_P(Controls, SelectCatGeometry,
                         ::testing::Values(Placed{"chkMovie", 300, 420, 1935, 255},
                                           Placed{"chkPerson", 300, 720, 1995, 255},
                                           Placed{"chkPlace", 300, 1020, 1995, 255},
                                           Placed{"chkTV", 300, 1320, 1995, 255},
                                           Placed{"chkThing", 300, 1620, 1995, 255},
                                           Placed{"cmdOK", 360, 2160, 1335, 375}),
                         [](const ::testing::TestParamInfo<Placed>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SelectCatTest, IsAFixedToolWindowAtItsPlace) {
    Open();
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Select Categories"));
    // In pixels 176, 123, 136, 182. geometry() leaves out the window frame, so this is the client
    // area.
    EXPECT_EQ(dialog_->geometry(), QRect(2640 / 15, 1845 / 15, 2040 / 15, 2730 / 15));
    // Equal limits are what keep the window from being resized.
    EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
    const Qt::WindowFlags flags = dialog_->windowFlags();
    // Qt's window types share bits, so the type is masked out and compared whole; testing the Tool
    // bits alone would not do.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(SelectCatTest, CaptionsFitTheirBoxes) {
    Open();
    for (const Box& box : kBoxes) {
        QCheckBox* check = BoxOf(*dialog_, box.name);
        // The size hint covers the tick mark and the caption; a wider hint than the box would mean
        // a clipped caption.
        EXPECT_LE(check->sizeHint().width(), check->width()) << box.name;
    }
}

// For every line of the category table: a box of its name, caption and place, shown
// and written back to its flag alone, in the focus order from the top down.
QCheckBox* BoxOf(SelectCat& dialog, const Category& category) {
    return BoxOf(dialog, std::string(category.boxName).c_str());
}

QRect RectOf(const TwipsPlace& place) {
    return TwipsRect(place.left, place.top, place.width, place.height);
}

TEST_F(SelectCatTest, EachBoxIsShownAndWrittenBackAlone) {
    for (const Category& category : kCategories) {
        SCOPED_TRACE(std::string(category.boxName));
        // The round before ended with a single flag at 1, so each round starts again from the
        // initial flags and clears just its own.
        flags_ = CategoryFlags{};
        flags_.*category.flag = 0;
        Open();
        // The count also catches a box in the dialog that has no line in the table.
        ASSERT_EQ(dialog_->findChildren<QCheckBox*>().size(),
                  static_cast<qsizetype>(kCategories.size()));
        QCheckBox* box = BoxOf(*dialog_, category);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), category.caption);
        EXPECT_EQ(box->geometry(), RectOf(category.boxPlace));
        // Both loops refer to elements of kCategories itself, so comparing addresses tells whether
        // they are the same line. Here every box but this one is ticked.
        for (const Category& other : kCategories)
            EXPECT_EQ(BoxOf(*dialog_, other)->isChecked(), &other != &category) << other.boxName;

        // Its box ticked alone is enough for OK, which writes every flag from its box.
        for (const Category& other : kCategories)
            BoxOf(*dialog_, other)->setChecked(&other == &category);
        QTest::mouseClick(OkOf(*dialog_), Qt::LeftButton);
        EXPECT_FALSE(dialog_->isVisible());
        // The expected flags are the reverse of those at opening, so each one must really have
        // been written.
        for (const Category& other : kCategories)
            EXPECT_EQ(flags_.*other.flag, &other == &category ? 1 : 0) << other.boxName;
    }
}

TEST_F(SelectCatTest, FocusStartsAtTheTopBoxAndRunsDownToOk) {
    std::vector<const Category*> topDown;
    for (const Category& category : kCategories)
        topDown.push_back(&category);
    // Sorts by place, so the table may list categories in another order; lines with equal tops
    // keep their table order.
    std::stable_sort(topDown.begin(), topDown.end(), [](const Category* a, const Category* b) {
        return a->boxPlace.top < b->boxPlace.top;
    });
    Open();
    EXPECT_EQ(QApplication::focusWidget(), BoxOf(*dialog_, *topDown.front()));
    QWidget* widget = BoxOf(*dialog_, *topDown.front());
    for (const Category* category : topDown) {
        EXPECT_EQ(widget, BoxOf(*dialog_, *category)) << category->boxName;
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(widget, OkOf(*dialog_));
}

// The boxes' right edges may pass the dialog's, as their captions do not reach it; their
// height must not, nor reach down to OK.
TEST_F(SelectCatTest, EveryBoxStandsInTheDialogAboveOk) {
    Open();
    for (const Category& category : kCategories) {
        const QRect rect = RectOf(category.boxPlace);
        EXPECT_GE(rect.top(), 0) << category.boxName;
        EXPECT_TRUE(rect.left() >= 0 && rect.left() < dialog_->width()) << category.boxName;
        // QRect::bottom() is top + height - 1. For chkThing, at 108 and 17 high, it is 124, above
        // OK's top at 144.
        EXPECT_LT(rect.bottom(), OkOf(*dialog_)->geometry().top()) << category.boxName;
    }
    EXPECT_LE(OkOf(*dialog_)->geometry().bottom(), dialog_->height());
}

}  // namespace
