// SPDX-License-Identifier: MIT
#include "ui/select_cat.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <numeric>

#include "phrases/categories.h"
#include "ui/dialog_frame.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/twips_rect.h"

namespace {

// The inner area; its height leaves room for the boxes of every category above OK.
constexpr int kInnerWidth = 2040;
constexpr int kInnerHeight = 2730;
// OK keeps its distance from the bottom edge, so a taller dialog moves it below a new box.
constexpr int kOkFromBottom = 570;

// The box of a category, ticked when it is selected.
QCheckBox* MakeBox(QWidget* parent, const Category& category, const CategoryFlags& flags) {
    auto* box = new QCheckBox(Utf8ToQString(category.caption), parent);
    box->setObjectName(Utf8ToQString(category.boxName));
    const TwipsPlace& place = category.boxPlace;
    box->setGeometry(TwipsRect(place.left, place.top, place.width, place.height));
    box->setChecked(flags.*category.flag == 1);
    return box;
}

// Indices into kCategories from the top box down: the order of creation and of the focus.
std::array<std::size_t, kCategories.size()> TopDown() {
    std::array<std::size_t, kCategories.size()> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        return kCategories[a].boxPlace.top < kCategories[b].boxPlace.top;
    });
    return order;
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
    setGeometry(TwipsRect(2640, 1845, kInnerWidth, kInnerHeight));
    setFixedSize(size());
    SetDialogFrame(*this, DialogFrame::FixedToolWindow);

    const auto topDown = TopDown();
    QWidget* previous = nullptr;
    for (const std::size_t index : topDown) {
        QCheckBox* box = MakeBox(this, kCategories[index], flags_);
        if (previous != nullptr)
            setTabOrder(previous, box);
        previous = box;
        boxes_[index] = box;
    }

    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(TwipsRect(360, kInnerHeight - kOkFromBottom, 1335, 375));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &SelectCat::OkPressed);

    setTabOrder(previous, cmdOK_);
    boxes_[topDown.front()]->setFocus();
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
    const bool anyTicked = std::any_of(boxes_.begin(), boxes_.end(),
                                       [](const QCheckBox* box) { return box->isChecked(); });
    if (!anyTicked) {
        ShowMessageBox(this, "You must have at least one Category selected!", MessageStyle::OkOnly,
                       "Note");
        return;
    }
    for (std::size_t i = 0; i < kCategories.size(); ++i)
        flags_.*kCategories[i].flag = FlagOf(boxes_[i]);
    accept();
}
