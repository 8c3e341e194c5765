// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <array>

#include "phrases/categories.h"

class QCheckBox;
class QPushButton;

// The category selection dialog. Its boxes start from the flags; only OK with at least one box
// ticked writes them back, so the flags never end up all 0. Enter and Esc run OK's logic; the
// close box closes without a change. Create one per opening and run it with exec().
class SelectCat : public QDialog {
    Q_OBJECT
  public:
    // flags must outlive the dialog.
    explicit SelectCat(CategoryFlags& flags, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OkPressed();

    CategoryFlags& flags_;
    // The box of each category, in the order of kCategories.
    std::array<QCheckBox*, kCategories.size()> boxes_{};
    QPushButton* cmdOK_;
};
