// SPDX-License-Identifier: MIT
#include "ui/select_cat.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include "phrases/categories.h"
#include "ui/dialog_frame.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/twips_rect.h"

namespace {

// The box of the category with this flag, ticked when it is selected.
QCheckBox* MakeBox(QWidget* parent, const char* name, std::int16_t CategoryFlags::*flag, QRect rect,
                   const CategoryFlags& flags) {
    auto* box = new QCheckBox(Utf8ToQString(CategoryOfFlag(flag).caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(rect);
    box->setChecked(flags.*flag == 1);
    return box;
}

std::int16_t FlagOf(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

}  // namespace

SelectCat::SelectCat(CategoryFlags& flags, QWidget* parent)
    : QDialog(parent, DialogFrameFlags(DialogFrame::FixedToolWindow)), flags_(flags) {
    setObjectName(QStringLiteral("SelectCat"));
    setWindowTitle(QStringLiteral("Select Categories"));
    setFont(DialogFont());
    setGeometry(TwipsRect(2640, 1845, 2040, 2730));
    setFixedSize(size());
    SetDialogFrame(*this, DialogFrame::FixedToolWindow);

    chkMovie_ =
        MakeBox(this, "chkMovie", &CategoryFlags::CatMovie, TwipsRect(300, 420, 1935, 255), flags_);
    chkPerson_ = MakeBox(this, "chkPerson", &CategoryFlags::CatPerson,
                         TwipsRect(300, 720, 1995, 255), flags_);
    chkPlace_ = MakeBox(this, "chkPlace", &CategoryFlags::CatPlace, TwipsRect(300, 1020, 1995, 255),
                        flags_);
    chkTV_ = MakeBox(this, "chkTV", &CategoryFlags::CatTV, TwipsRect(300, 1320, 1995, 255), flags_);
    chkThing_ = MakeBox(this, "chkThing", &CategoryFlags::CatThing, TwipsRect(300, 1620, 1995, 255),
                        flags_);

    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(TwipsRect(360, 2160, 1335, 375));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &SelectCat::OkPressed);

    setTabOrder(chkMovie_, chkPerson_);
    setTabOrder(chkPerson_, chkPlace_);
    setTabOrder(chkPlace_, chkTV_);
    setTabOrder(chkTV_, chkThing_);
    setTabOrder(chkThing_, cmdOK_);
    chkMovie_->setFocus();
}

void SelectCat::keyPressEvent(QKeyEvent* event) {
    // OK is also the cancel button; the close box goes through reject() and changes nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        OkPressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SelectCat::OkPressed() {
    const bool anyTicked = chkMovie_->isChecked() || chkPerson_->isChecked() ||
                           chkPlace_->isChecked() || chkTV_->isChecked() || chkThing_->isChecked();
    if (!anyTicked) {
        ShowMessageBox(this, "You must have at least one Category selected!", MessageStyle::OkOnly,
                       "Note");
        return;
    }
    flags_.CatMovie = FlagOf(chkMovie_);
    flags_.CatPerson = FlagOf(chkPerson_);
    flags_.CatPlace = FlagOf(chkPlace_);
    flags_.CatTV = FlagOf(chkTV_);
    flags_.CatThing = FlagOf(chkThing_);
    accept();
}
