// SPDX-License-Identifier: MIT
#include "ui/about_dialog.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <utility>

#include "sound/cues.h"
#include "ui/art_resources.h"
#include "ui/click_label.h"
#include "ui/dialog_frame.h"
#include "ui/fonts.h"
#include "ui/pixel_art_scaling.h"
#include "ui/readable_colour.h"
#include "ui/twips_rect.h"

namespace {

// Long enough to take in what queued up while a cue played, short enough not to be felt.
constexpr int kTakeQueuedInputMs = 200;

// Three lines in the dialog's font within the label's width.
constexpr char kNotice[] =
    "Free software under the MIT licence: copy, change and give it away as you like. "
    "Write to scaffle95@example.org with your ideas.";

// The picture is drawn for a light face: a black figure on transparency. On a dark face it
// gets the standard light grey behind it, so the figure and the outlines stay in sight.
QImage OnReadableBackdrop(const QImage& art, const QColor& face) {
    const Rgb black{0, 0, 0};
    if (ContrastRatio(black, {face.red(), face.green(), face.blue()}) >= kReadableContrast)
        return art;
    QImage backed(art.size(), QImage::Format_RGB32);
    backed.fill(QColor(192, 192, 192));
    QPainter painter(&backed);
    painter.drawImage(0, 0, art);
    return backed;
}

}  // namespace

About::About(std::string programDir, PlayWaveFunction playWave, QWidget* parent)
    : QDialog(parent, DialogFrameFlags(DialogFrame::FixedDialog)),
      programDir_(std::move(programDir)),
      playWave_(std::move(playWave)) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About Scaffle 95"));
    setFont(DialogFont());
    setGeometry(TwipsRect(1140, 1515, 4440, 1905));
    setFixedSize(size());
    SetDialogFrame(*this, DialogFrame::FixedDialog);

    auto* image = new ClickLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(TwipsRect(300, 300, 675, 735));
    // QLabel's own stretching smooths, which smears pixel art.
    image->setPixmap(NearestScaled(
        OnReadableBackdrop(ScaffleIconImage(), palette().color(QPalette::Active, QPalette::Window)),
        image->contentsRect().size(), image->devicePixelRatioF()));
    connect(image, &ClickLabel::Clicked, this, &About::PictureClicked);

    auto* author = new QLabel(QStringLiteral("Scaffle 95 by the Scaffle 95 team"), this);
    author->setObjectName(QStringLiteral("Label1"));
    author->setGeometry(TwipsRect(1140, 240, 3135, 255));
    author->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* notice = new QLabel(QString::fromUtf8(kNotice), this);
    notice->setObjectName(QStringLiteral("Label2"));
    notice->setGeometry(TwipsRect(1140, 540, 3135, 675));
    notice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    notice->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(TwipsRect(1620, 1380, 1395, 315));
    ok->setDefault(true);
    ok->setFocus();
    // OK is also the cancel button: QDialog closes on Esc by itself.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void About::PictureClicked() {
    if (cuePlaying_)
        return;
    cuePlaying_ = true;
    playWave_(CuePath(programDir_, Cue::FigureComplete));
    // The window took no input while the cue played. What queued up meanwhile is handled now,
    // while the cue still counts as playing: each click on the picture among it would
    // otherwise play the cue again, and forty clicks would hold the dialog for forty cues.
    QCoreApplication::processEvents(QEventLoop::AllEvents, kTakeQueuedInputMs);
    cuePlaying_ = false;
}
