// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtDebug>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "game/gallows_figure.h"
#include "phrases/sound_setting.h"
#include "sound/play_wave.h"
#include "ui/about_dialog.h"
#include "ui/accessibility.h"
#include "ui/art_resources.h"
#include "ui/board_canvas.h"
#include "ui/click_label.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/private_label.h"
#include "ui/qt_text.h"
#include "ui/readable_colour.h"
#include "ui/select_cat.h"
#include "ui/twips_rect.h"

namespace {

struct LetterBox {
    int left;
    int width;
};

// Twips; the lefts follow no formula, and neighbours overlap or leave gaps.
constexpr std::array<LetterBox, 26> kLetterBoxes{{
    {60, 375},   {360, 315},  {660, 315},  {1020, 315}, {1380, 315}, {1740, 315}, {2040, 315},
    {2400, 375}, {2760, 315}, {3000, 315}, {3300, 375}, {3600, 315}, {3840, 375}, {4200, 315},
    {4500, 375}, {4800, 315}, {5100, 375}, {5400, 375}, {5700, 255}, {5940, 315}, {6240, 375},
    {6600, 375}, {6900, 435}, {7260, 315}, {7560, 315}, {7860, 315},
}};
constexpr int kLetterTop = 5460;
constexpr int kLetterHeight = 435;

// The client area below the menu bar, and where its top-left corner sits on the screen.
constexpr int kClientWidth = 8265;
constexpr int kClientHeight = 5970;
constexpr int kClientLeft = 105;
constexpr int kClientTop = 690;

template <class Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect rect,
                 const QFont& font, Qt::Alignment alignment) {
    auto* label = new Label(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    // With a border the text would otherwise move in by half an "x".
    label->setIndent(0);
    // Captions come from the data files: markup in them is text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetLabelColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

Rgb ToRgb(const QColor& colour) {
    return {colour.red(), colour.green(), colour.blue()};
}

QColor ToQColor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

void EndProcessAtOnce() {
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

Main::Main(DataPaths paths, PhraseSource& phrases, RandomSource& random, CategoryFlags& flags,
           QWidget* parent)
    : QMainWindow(parent),
      paths_(std::move(paths)),
      saveTarget_(NoteSaveTarget(paths_)),
      flags_(flags),
      playWave_(::PlayWave),
      endProgram_(EndProcessAtOnce) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Scaffle 95"));
    setWindowIcon(ScaffleIcon());
    InstallAccessibleInterfaces();

    BuildControls();
    BuildMenus();

    const QRect client = TwipsRect(kClientLeft, kClientTop, kClientWidth, kClientHeight);
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(client.adjusted(0, -menuHeight, 0, 0));

    game_ = std::make_unique<Game>(*this, phrases, random, flags_, paths_);
    qApp->installEventFilter(this);
}

Main::~Main() {
    qApp->removeEventFilter(this);
    tmrGameOver_->stop();
}

void Main::BuildControls() {
    // Controls keep their place and size when the window is resized: no layout, and the
    // rest of the window shows the face colour.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    // The window's font; the board and its text measure use it. The menus keep the
    // desktop's font.
    client->setFont(WindowFont());
    setCentralWidget(client);

    lblCat_ = MakeLabel(client, "lblCat", QStringLiteral("Label1"), TwipsRect(120, 0, 7995, 495),
                        SerifFont(27, true), Qt::AlignHCenter | Qt::AlignTop);

    picBoard_ = new BoardCanvas(client);
    picBoard_->setGeometry(TwipsRect(120, 480, 7995, 4875));
    // The board holds the focus, so a screen reader's "where am I" reads its words. It draws
    // no focus mark, and typed letters reach the window wherever the focus is.
    picBoard_->setFocusPolicy(Qt::StrongFocus);
    picBoard_->setFocus(Qt::OtherFocusReason);
    picBoard_->SetWordsSource(
        [this] { return game_ ? Utf8ToQString(BoardSummary(game_->Facts())) : QString(); });

    // Positions on the board are measured inside its border.
    label1_ =
        MakeLabel(picBoard_, "Label1", QString(),
                  TwipsRect(360, 4200, 7275, 435).translated(picBoard_->contentsRect().topLeft()),
                  SerifFont(16), Qt::AlignHCenter | Qt::AlignTop);
    SetLabelColour(label1_, QPalette::Window, Qt::white);
    ShowCaptionColours();

    // The answer: assistive technology must not read it before the player has found it.
    label2_ = MakeLabel<PrivateLabel>(client, "Label2", QStringLiteral("Label1"),
                                      TwipsRect(2820, 5760, 1815, 255), DialogFont(),
                                      Qt::AlignLeft | Qt::AlignTop);
    label2_->hide();

    imgPlatform_ = new QLabel(client);
    imgPlatform_->setObjectName(QStringLiteral("imgPlatform"));
    imgPlatform_->setGeometry(TwipsRect(4260, 960, 3495, 4215));
    imgPlatform_->hide();

    const QFont letterFont = SerifFont(24, true);
    for (int i = 0; i < 26; ++i) {
        auto* letter = new ClickLabel(client);
        letter->setObjectName(QStringLiteral("lblLetter%1").arg(i));
        letter->setText(QString(QChar('A' + i)));
        letter->setGeometry(
            TwipsRect(kLetterBoxes[i].left, kLetterTop, kLetterBoxes[i].width, kLetterHeight));
        letter->setFont(letterFont);
        letter->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        letter->setAutoFillBackground(true);
        letter->setIndent(0);
        // Each right-hand neighbour lies on top, so every letter, drawn at the left of its
        // box, stays whole.
        letter->raise();
        connect(letter, &ClickLabel::MouseMoved, this, [this, i] { HoverStep(i); });
        connect(letter, &ClickLabel::Clicked, this, [this, i] { GuessStep(i); });
        lblLetter_[i] = letter;
    }

    tmrGameOver_ = new QTimer(this);
    tmrGameOver_->setObjectName(QStringLiteral("tmrGameOver"));
    tmrGameOver_->setInterval(100);
    // A coarse timer may fire up to 5% early or late; the game-over text keeps to 100 ms.
    tmrGameOver_->setTimerType(Qt::PreciseTimer);
    connect(tmrGameOver_, &QTimer::timeout, this, [this] { game_->GameOverTick(); });
}

void Main::BuildMenus() {
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* mnuFileNew = mnuFile->addAction(QStringLiteral("&New Game"));
    mnuFileNew->setObjectName(QStringLiteral("mnuFileNew"));
    mnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(mnuFileNew, &QAction::triggered, this, [this] {
        LeaveMenuBar();
        game_->NewGame();
        SpeakBoard();
    });
    mnuFile->addSeparator()->setObjectName(QStringLiteral("Sep1"));
    QAction* mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    connect(mnuFileExit, &QAction::triggered, this, &Main::ExitCommand);

    QMenu* mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    QAction* mnuOptionsSelectCat = mnuOptions->addAction(QStringLiteral("Select &Categories..."));
    mnuOptionsSelectCat->setObjectName(QStringLiteral("mnuOptionsSelectCat"));
    connect(mnuOptionsSelectCat, &QAction::triggered, this, &Main::SelectCategoriesCommand);
    mnuOptions->addSeparator()->setObjectName(QStringLiteral("Sep2"));
    mnuSounds_ = mnuOptions->addAction(QStringLiteral("&Sounds"));
    mnuSounds_->setObjectName(QStringLiteral("mnuSounds"));
    mnuSounds_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Checking the item toggles the mark, which is SoundsOn itself.
    mnuSounds_->setCheckable(true);
    mnuSounds_->setChecked(true);
    // Any change but the one start-up makes is the player's.
    connect(mnuSounds_, &QAction::toggled, this, [this] {
        if (!settingSoundsFromFile_)
            soundsChangedByPlayer_ = true;
    });
    // Set by the player (the item or Ctrl+S), not by the start-up: the new state is told.
    connect(mnuSounds_, &QAction::triggered, this, [this](bool on) {
        LeaveMenuBar();
        if (!QAccessible::isActive())
            return;
        // The item's name tells its state.
        QAccessibleEvent renamed(mnuSounds_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        Tell(SoundsNews(on), std::string());
    });

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    QAction* mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About Scaffle 95..."));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(mnuHelpAbout, &QAction::triggered, this, &Main::AboutCommand);
}

void Main::LoadGallowsPicture() {
    imgPlatform_->setPixmap(GallowsPicture());
    if (imgPlatform_->pixmap().isNull())
        qWarning("The gallows picture is missing from the program's resources.");
    // The hidden control holds the picture; the board paints that one.
    picBoard_->SetGallowsPicture(imgPlatform_->pixmap());
}

// The window paints before the start-up sets the hourglass (loading the pointer's picture
// from the cursor theme takes longer than the first paint itself) and before the gallows
// picture, which only the start-up paints, is decoded.
bool Main::ShowAndStartUp() {
    show();
    QCoreApplication::processEvents();
    LoadGallowsPicture();
    const bool started = game_->StartUp();
    SpeakBoard();
    return started;
}

void Main::TellNews(const BoardFacts& facts) {
    const bool focusReturning = std::exchange(focusReturning_, false);
    // The news and the words are built only while an assistive client listens.
    if (QAccessible::isActive()) {
        const BoardFacts before = toldFacts_.value_or(BoardFacts{});
        const bool newPuzzle =
            before.puzzleNumber != facts.puzzleNumber || before.hasPuzzle != facts.hasPuzzle;
        const std::string news = BoardNews(before, facts, Unheard());
        // At the start and when a box closes, the focus comes to the board, which reads the
        // new puzzle in one line: telling it as well would say it twice.
        const bool boardReadsIt = newPuzzle && (!toldFacts_ || focusReturning);
        if (!news.empty() && !boardReadsIt)
            Tell(news, newPuzzle ? std::string() : NewMisses(before, facts));
        // After the news, which the screen reader then takes first.
        picBoard_->TellWordsChanged();
    }
    toldFacts_ = facts;
    picBoard_->SetFigureWords(Utf8ToQString(FigureDescription(game_->WrongCount())));
}

void Main::SpeakBoard() {
    const BoardFacts facts = game_->Facts();
    TellNews(facts);
    MarkGuessedLetters(facts);
}

void Main::MarkGuessedLetters(const BoardFacts& facts) {
    // A dimmed letter is a guessed one while a puzzle is played and once it is solved; after
    // the game over every letter is dimmed. A solve changes only its own letter: a screen
    // reader takes in every change it is sent before it speaks the solve.
    const bool guessing = facts.hasPuzzle && (facts.outcome == PuzzleOutcome::Playing ||
                                              facts.outcome == PuzzleOutcome::Solved);
    for (ClickLabel* letter : lblLetter_) {
        const bool guessed = guessing && !letter->isEnabled();
        const QString description = guessed ? QStringLiteral("already guessed") : QString();
        // Each change is announced, so only the letters whose state changed are touched.
        if (letter->accessibleDescription() != description)
            letter->setAccessibleDescription(description);
        // Flat review reads the name: a guessed letter reads as guessed there.
        const QString name =
            guessed ? Utf8ToQString(GuessedLetterName(letter->text().at(0).toLatin1())) : QString();
        if (letter->accessibleName() != name)
            letter->setAccessibleName(name);
    }
}

UnheardNews Main::Unheard() const {
    UnheardNews unheard;
    const auto now = std::chrono::steady_clock::now();
    if (toldLine_ && now - toldLine_->at < std::chrono::duration<double>(toldLine_->seconds)) {
        unheard.cutShort = true;
        unheard.misses = toldLine_->misses;
    }
    return unheard;
}

void Main::Tell(const std::string& line, const std::string& newMisses) {
    const UnheardNews unheard = Unheard();
    picBoard_->Announce(Utf8ToQString(line));
    toldLine_ = ToldLine{std::chrono::steady_clock::now(), SecondsUntilHeard(line),
                         unheard.misses + newMisses};
}

bool Main::MenuBarActive() const {
    return menuBar()->hasFocus() || menuBar()->activeAction();
}

void Main::LeaveMenuBar() {
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() || !MenuBarActive())
        return;
    menuBar()->setActiveAction(nullptr);
    // Losing the focus ends the menu bar's keyboard mode.
    picBoard_->setFocus(Qt::ShortcutFocusReason);
}

void Main::SetPlayWave(PlayWaveFunction playWave) {
    playWave_ = std::move(playWave);
}

void Main::SetProgramEnd(std::function<void()> end) {
    endProgram_ = std::move(end);
}

void Main::HoverStep(int index) {
    if (index == HotLetter)
        return;
    lblLetter_[HotLetter]->setFrameStyle(QFrame::NoFrame);
    lblLetter_[index]->setFrameStyle(QFrame::Box | QFrame::Plain);
    HotLetter = static_cast<std::int16_t>(index);
}

void Main::GuessStep(int index) {
    // Input that arrives while a guess is being applied (pending events are processed
    // inside it) would land on a puzzle that may already be solved or over.
    if (game_->IsApplyingGuess())
        return;
    lblLetter_[index]->setEnabled(false);
    game_->GuessLetter(lblLetter_[index]->text().toStdString());
    SpeakBoard();
}

bool Main::KeyStep(const QKeyEvent& key) {
    // Ctrl and Alt combinations are shortcuts and access keys, not typed letters.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    // On the menu bar, reached with Alt or F10, an access key picks a menu; Escape and any
    // other letter leave it, so no key is ever lost to a bare menu bar.
    if (MenuBarActive()) {
        if (key.key() == Qt::Key_Escape) {
            LeaveMenuBar();
            return true;
        }
        if (text.size() != 1 || !text.at(0).isLetter())
            return false;
        for (const QAction* menu : menuBar()->actions()) {
            const QKeySequence access = QKeySequence::mnemonic(menu->text());
            if (!access.isEmpty() &&
                access[0].key() == static_cast<Qt::Key>(text.at(0).toUpper().unicode()))
                return false;
        }
        LeaveMenuBar();
    }
    if (key.key() == Qt::Key_F10 && key.modifiers() == Qt::NoModifier) {
        menuBar()->setActiveAction(menuBar()->actions().value(0));
        return true;
    }
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    int index = -1;
    if (c >= u'A' && c <= u'Z')
        index = c - u'A';
    else if (c >= u'a' && c <= u'z')
        index = c - u'a';
    if (index < 0)
        return false;
    if (lblLetter_[index]->isEnabled())
        GuessStep(index);
    else
        TellRepeat(index);
    return true;
}

void Main::TellRepeat(int index) {
    if (!QAccessible::isActive() || game_->IsApplyingGuess())
        return;
    const BoardFacts facts = game_->Facts();
    if (!facts.hasPuzzle || facts.outcome != PuzzleOutcome::Playing)
        return;
    Tell(RepeatNews(static_cast<char>('A' + index), facts, Unheard()), std::string());
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // While a cue plays only the screen reader is answered; a key that still arrives (its bus
    // holds each key until the reader has seen it) waits for the end of the cue.
    if (cuePlaying_ && key && watched->isWidgetType()) {
        keysDuringCue_.emplace_back(static_cast<QKeyEvent*>(event)->clone());
        return true;
    }
    if (LateAltPress(watched, *event))
        return true;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        if (KeyStep(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Main::LateAltPress(const QObject* watched, const QEvent& event) {
    const bool alt = (event.type() == QEvent::ShortcutOverride ||
                      event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease) &&
                     static_cast<const QKeyEvent&>(event).key() == Qt::Key_Alt;
    if (!alt)
        return false;
    // The window system's override request comes at once, before any shortcut it triggers.
    if (event.type() == QEvent::ShortcutOverride) {
        if (event.spontaneous() && !watched->isWidgetType()) {
            altPressPending_ = true;
            popupAtAltPress_ = QApplication::activePopupWidget();
        }
        return false;
    }
    const bool pending = std::exchange(altPressPending_, false);
    // The screen reader's bus hands the press itself back later, by which time Alt+letter may
    // already have opened its menu; Alt in an open menu closes it, so that press would shut
    // the very menu it opened.
    QWidget* popup = QApplication::activePopupWidget();
    return event.type() == QEvent::KeyPress && pending && popup && popup != popupAtAltPress_;
}

void Main::ExitCommand() {
    // Nothing may run on while the program ends, not even behind the message below.
    tmrGameOver_->stop();
    // A game whose player left Sounds alone leaves the file as it is: another game may have
    // changed it since this one read it. The reason already says that the setting could not be
    // saved, and where.
    if (soundsChangedByPlayer_) {
        if (const auto failure = SaveSoundSetting(paths_, SoundsOn(), saveTarget_))
            ShowMessageBox(this, *failure, MessageStyle::OkOnlyCritical, "Scaffle 95");
    }
    endProgram_();
}

void Main::SelectCategoriesCommand() {
    SelectCat dialog(flags_, this);
    // The puzzle on the board stays; the game only retries when it had no phrase to show.
    const int result = dialog.exec();
    focusReturning_ = true;
    if (result == QDialog::Accepted) {
        game_->CategoriesChanged();
        SpeakBoard();
    }
}

void Main::AboutCommand() {
    About dialog(paths_.ProgramDir(), playWave_, this);
    dialog.exec();
}

BoardSurface& Main::Board() {
    return *picBoard_;
}

void Main::SetCategoryCaption(std::string_view text) {
    lblCat_->setText(Utf8ToQString(text));
}

void Main::SetCategoryColour(PaletteColour colour) {
    categoryColour_ = colour;
    ShowCaptionColours();
}

// On the standard light face the game's black and dark red read as they are. A dark face
// takes the palette's own text colour for the category and a lighter red for "Game Over";
// the score line on the white board keeps to black where the palette's text is light.
void Main::ShowCaptionColours() {
    const Rgb text = ToRgb(palette().color(QPalette::Active, QPalette::WindowText));
    const Rgb white{255, 255, 255};
    SetLabelColour(label1_, QPalette::WindowText,
                   ToQColor(ReadableOn(white, text, ToRgb(PaletteQColor(PaletteColour::Black)))));
    if (!categoryColour_)
        return;
    // The line shows the window's face; its own palette follows the window's only after this.
    const Rgb face = ToRgb(palette().color(QPalette::Active, QPalette::Window));
    const Rgb wanted = ToRgb(PaletteQColor(*categoryColour_));
    const Rgb shown = *categoryColour_ == PaletteColour::Black ? ReadableOn(face, wanted, text)
                                                               : SameHueReadableOn(face, wanted);
    SetLabelColour(lblCat_, QPalette::WindowText, ToQColor(shown));
}

void Main::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ShowCaptionColours();
}

void Main::SetScoreCaption(std::string_view text) {
    label1_->setText(Utf8ToQString(text));
}

void Main::SetPhraseCaption(std::string_view text) {
    label2_->setText(Utf8ToQString(text));
}

void Main::EnableAllLetters() {
    for (ClickLabel* letter : lblLetter_)
        letter->setEnabled(true);
}

void Main::DisableAllLetters() {
    for (ClickLabel* letter : lblLetter_)
        letter->setEnabled(false);
}

void Main::ShowMessage(std::string_view text, MessageStyle style, std::string_view title) {
    // The box is modal: the board's news (a solve, a data problem) is told before it opens;
    // a new puzzle is read by the board when the focus comes back to it.
    focusReturning_ = true;
    SpeakBoard();
    ShowMessageBox(this, text, style, title);
    focusReturning_ = true;
}

void Main::ProcessPendingEvents() {
    // The game stops here to let the window catch up before a solve or a game over: what
    // happened is told first.
    if (QAccessible::isActive())
        TellNews(game_->Facts());
    QCoreApplication::processEvents();
}

void Main::SetBusyPointer(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void Main::StartGameOverTimer() {
    tmrGameOver_->start();
}

void Main::StopGameOverTimer() {
    tmrGameOver_->stop();
}

bool Main::SoundsOn() const {
    return mnuSounds_->isChecked();
}

void Main::SetSoundsOn(bool on) {
    settingSoundsFromFile_ = true;
    mnuSounds_->setChecked(on);
    settingSoundsFromFile_ = false;
}

void Main::PlayWave(const std::string& path) {
    // A cue holds the game until it ends: the result is told first, while it plays. The
    // letters change after the cue, with the guess: a screen reader takes in every change it
    // is sent before it speaks what it was told.
    TellNews(game_->Facts());
    if (!QAccessible::isActive()) {
        playWave_(path);
        return;
    }
    // The screen reader asks the game about what it was just told, and this thread answers:
    // the cue plays on a thread of its own meanwhile. Input waits for the end of the cue, as
    // it would behind a cue played here, and the window is not repainted before it.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    QEventLoop untilPlayed;
    cuePlaying_ = true;
    std::thread player([this, &path, &untilPlayed] {
        playWave_(path);
        QMetaObject::invokeMethod(&untilPlayed, &QEventLoop::quit, Qt::QueuedConnection);
    });
    untilPlayed.exec(QEventLoop::ExcludeUserInputEvents);
    player.join();
    cuePlaying_ = false;
    setUpdatesEnabled(updates);
    // Keys the screen reader's bus handed back during the cue take effect now, in order, at
    // whatever has the focus then (the box a solve opens), as keys queued behind a cue would.
    for (std::unique_ptr<QEvent>& key : keysDuringCue_) {
        QMetaObject::invokeMethod(
            qApp,
            [key = std::shared_ptr<QEvent>(std::move(key))] {
                if (QWidget* focus = QApplication::focusWidget())
                    QCoreApplication::sendEvent(focus, key.get());
            },
            Qt::QueuedConnection);
    }
    keysDuringCue_.clear();
}
