// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "game/phrase_source.h"
#include "modal_watch.h"
#include "program_dir.h"
#include "ui/about_dialog.h"
#include "ui/board_canvas.h"
#include "ui/main_window.h"

namespace {

QString TextOf(QAccessibleInterface* iface) {
    QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

// Every accessible object below iface, iface included.
void Walk(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& into) {
    if (!iface)
        return;
    into.push_back(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        Walk(iface->child(i), into);
}

// Everything assistive technology can read of one object.
QStringList Readable(QAccessibleInterface* iface) {
    QStringList texts{iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                      iface->text(QAccessible::Value), TextOf(iface)};
    if (QAccessibleValueInterface* value = iface->valueInterface())
        texts << value->currentValue().toString();
    return texts;
}

class AccessibilityTest : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& phrases) {
        dir_.WriteOneCategory(phrases, "Off");
        phrases_ = std::make_unique<ScafflePhraseSource>(dir_.Path(), flags_, random_);
        main_ = std::make_unique<Main>(dir_.Path(), *phrases_, random_, flags_);
        main_->SetPlayWave([](const std::string&) {});
        ASSERT_TRUE(main_->ShowAndStartUp());
    }

    QAccessibleInterface* Board() {
        return QAccessible::queryAccessibleInterface(
            main_->findChild<QWidget*>(QStringLiteral("picBoard")));
    }

    QString BoardText() { return TextOf(Board()); }

    QAccessibleInterface* Letter(char letter) {
        return QAccessible::queryAccessibleInterface(
            main_->findChild<QLabel*>(QStringLiteral("lblLetter%1").arg(letter - 'A')));
    }

    // Through the letter's own action, as a screen reader presses it.
    void Press(char letter) {
        Letter(letter)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
    }

    void PressAll(std::string_view letters) {
        for (const char letter : letters)
            Press(letter);
    }

    QAccessibleInterface* Figure() {
        QAccessibleInterface* board = Board();
        for (int i = 0; i < board->childCount(); ++i) {
            if (board->child(i)->role() == QAccessible::Graphic)
                return board->child(i);
        }
        return nullptr;
    }

    ProgramDir dir_;
    CategoryFlags flags_;
    FirstRecordRandom random_;
    std::unique_ptr<ScafflePhraseSource> phrases_;
    std::unique_ptr<Main> main_;
};

// A board state reached by pressing letters, and what the board then says.
struct BoardWordsCase {
    const char* name;
    std::string phrase;  // Windows-1252
    std::string pressed;
    const char* words;
};

void PrintTo(const BoardWordsCase& row, std::ostream* os) {
    *os << row.name;
}

class BoardWords : public AccessibilityTest,
                   public ::testing::WithParamInterface<BoardWordsCase> {};

TEST_P(BoardWords, SayTheState) {
    Start({GetParam().phrase});
    PressAll(GetParam().pressed);
    EXPECT_EQ(BoardText(), QString::fromUtf8(GetParam().words));
    // The name carries the words too, since a screen reader reads a label by its name.
    EXPECT_EQ(Board()->text(QAccessible::Name), QStringLiteral("Phrase. ") + BoardText());
    EXPECT_EQ(Board()->text(QAccessible::Description), QString());
}

INSTANTIATE_TEST_SUITE_P(
    States, BoardWords,
    ::testing::Values(
        BoardWordsCase{"FreshPuzzle", "CAT", "",
                       "Person. 1 word, 3 letters. Misses 0 of 10. Correct phrases 0."},
        BoardWordsCase{"LettersFound", "THE CAT", "T",
                       "Person. 2 words. T, 2 blanks. 2 blanks, T. Found T. Misses 0 of 10. "
                       "Correct phrases 0."},
        // Accented letters are shown from the start.
        BoardWordsCase{"AccentedLetters", "CAF\xC9 OL\xC9", "",
                       "Person. 2 words. 3 blanks, \u00C9. 2 blanks, \u00C9. Misses 0 of 10. "
                       "Correct phrases 0."},
        BoardWordsCase{"PunctuationAndDigits", "IT'S 9-TO-5!", "",
                       "Person. 2 words, 3 and 2 letters. Misses 0 of 10. Correct phrases 0."},
        BoardWordsCase{"TwoSpacesInARow", "NEW  YORK", "",
                       "Person. 2 words, 3 and 4 letters. Misses 0 of 10. Correct phrases 0."},
        BoardWordsCase{
            "Misses", "CAT", "XAQ",
            "Person. 1 word. blank, A, blank. Found A. Misses 2 of 10, X, Q. Correct phrases 0."},
        BoardWordsCase{"GameOver", "CAT", "ABDEFGHIJKL",
                       "Game over. The phrase was CAT. Person. 1 word, 3 letters. Misses 10 of 10, "
                       "B, D, E, F, "
                       "G, H, I, J, K, L. Correct phrases 0."},
        BoardWordsCase{"AmpersandIsNoWord", "WALLACE & GROMIT", "",
                       "Person. 2 words, 7 and 6 letters. Misses 0 of 10. Correct phrases 0."}),
    [](const ::testing::TestParamInfo<BoardWordsCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(AccessibilityTest, SolvedPuzzleToldInTheBoxThenTheNext) {
    Start({"CAT", "DOG"});
    PressAll("CX");
    QString whileOpen;
    WhenModalOpens(QStringLiteral("MessageBox"), [&](QWidget* widget) {
        whileOpen = BoardText();
        qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click();
    });
    PressAll("AT");
    EXPECT_EQ(whileOpen,
              QStringLiteral("Solved, CAT. Person. 1 word, 3 letters. Misses 1 of 10, X. Correct "
                             "phrases 1."));
    // X counts on in the figure, but it is no miss of the next phrase.
    EXPECT_EQ(BoardText(),
              QStringLiteral("Person. 1 word, 3 letters. Misses 1 of 10. Correct phrases 1."));
}

TEST_F(AccessibilityTest, AllPlayedNoticeTellsTheSolvedPuzzle) {
    Start({"CAT"});
    QStringList whileOpen;
    const auto note = [&](QWidget* widget) {
        whileOpen << BoardText();
        qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click();
    };
    // The You Won!! box, then the notice that the history starts over.
    WhenModalOpens(QStringLiteral("MessageBox"), [&](QWidget* widget) {
        note(widget);
        WhenModalOpens(QStringLiteral("MessageBox"), note);
    });
    PressAll("CAT");
    ASSERT_TRUE(WaitUntil([&] { return whileOpen.size() == 2; }));
    const QString solved = QStringLiteral(
        "Solved, CAT. Person. 1 word, 3 letters. Misses 0 of 10. Correct phrases 1.");
    EXPECT_EQ(whileOpen, QStringList({solved, solved}));
}

TEST_F(AccessibilityTest, NoPhraseDataBoardSaysNothingToGuess) {
    dir_.WriteOneCategory({"CAT"}, "Off");
    dir_.RemoveFile("person.sfp");
    phrases_ = std::make_unique<ScafflePhraseSource>(dir_.Path(), flags_, random_);
    main_ = std::make_unique<Main>(dir_.Path(), *phrases_, random_, flags_);
    QString whileOpen;
    WhenModalOpens(QStringLiteral("MessageBox"), [&](QWidget* widget) {
        whileOpen = BoardText();
        qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click();
    });
    ASSERT_FALSE(main_->ShowAndStartUp());
    const QString nothing =
        QStringLiteral("No phrase to guess. Misses 0 of 10. Correct phrases 0.");
    EXPECT_EQ(whileOpen, nothing);
    EXPECT_EQ(BoardText(), nothing);
    EXPECT_EQ(Letter('A')->text(QAccessible::Description), QString());
}

TEST_F(AccessibilityTest, NewGameStartsMissesAndScoreAgain) {
    Start({"CAT"});
    PressAll("XQ");
    QTest::keyClick(main_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(BoardText(),
              QStringLiteral("Person. 1 word, 3 letters. Misses 0 of 10. Correct phrases 0."));
}

TEST_F(AccessibilityTest, NoObjectTellsTheAnswerUntilRevealed) {
    Start({"QUIZ JOCKEY"});
    PressAll("QEA");
    std::vector<QAccessibleInterface*> all;
    Walk(QAccessible::queryAccessibleInterface(main_.get()), all);
    ASSERT_GT(all.size(), 30u);
    for (QAccessibleInterface* iface : all) {
        for (const QString& text : Readable(iface)) {
            for (const char* secret : {"QUIZ JOCKEY", "QUIZ", "JOCKEY"})
                EXPECT_FALSE(text.contains(QLatin1String(secret), Qt::CaseInsensitive))
                    << "role " << iface->role() << " reads " << text.toStdString();
        }
    }
    // Label2 still holds the phrase for the game, out of the tree and mute if asked directly.
    auto* label2 = main_->findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_EQ(label2->text(), QStringLiteral("QUIZ JOCKEY"));
    QAccessibleInterface* hidden = QAccessible::queryAccessibleInterface(label2);
    EXPECT_TRUE(Readable(hidden).join(QString()).isEmpty());
    EXPECT_EQ(std::count(all.begin(), all.end(), hidden), 0);
    EXPECT_EQ(hidden->parent()->indexOfChild(hidden), -1);
}

TEST_F(AccessibilityTest, BoardIsNamedTextWithFigureAsPicture) {
    Start({"CAT"});
    QAccessibleInterface* board = Board();
    EXPECT_EQ(board->role(), QAccessible::StaticText);
    EXPECT_TRUE(board->text(QAccessible::Name).startsWith(QStringLiteral("Phrase. Person.")));
    ASSERT_NE(board->textInterface(), nullptr);
    EXPECT_EQ(board->textInterface()->text(8, 14), QStringLiteral("1 word"));
    // It takes the focus, where a screen reader's "where am I" looks.
    EXPECT_TRUE(board->state().focusable);
    // Each character lies on the board, where flat review looks for it.
    EXPECT_EQ(board->textInterface()->characterRect(0), board->rect());
    EXPECT_EQ(board->textInterface()->characterRect(board->textInterface()->characterCount()),
              QRect());

    QAccessibleInterface* figure = Figure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->text(QAccessible::Name), QStringLiteral("Gallows"));
    EXPECT_EQ(figure->parent(), board);
    EXPECT_EQ(board->indexOfChild(figure), board->childCount() - 2);
    EXPECT_EQ(figure->text(QAccessible::Description),
              QStringLiteral("gallows, 0 of 10 parts drawn"));
    PressAll("XQZB");
    EXPECT_EQ(figure->text(QAccessible::Description),
              QStringLiteral("gallows, 4 of 10 parts drawn: rope, head, body, left arm"));
    ASSERT_NE(figure->imageInterface(), nullptr);
    EXPECT_EQ(figure->imageInterface()->imageSize(), QSize(210, 171));
}

// The news stands on the board as a notification in a status line, both drawn nowhere.
TEST_F(AccessibilityTest, NewsNotifiesInAStatusLineOfNoSize) {
    Start({"CAT"});
    QAccessibleInterface* board = Board();
    QAccessibleInterface* line = board->child(board->childCount() - 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->role(), QAccessible::StatusBar);
    EXPECT_EQ(line->parent(), board);
    EXPECT_EQ(board->indexOfChild(line), board->childCount() - 1);
    EXPECT_EQ(line->rect(), QRect());
    ASSERT_EQ(line->childCount(), 1);
    QAccessibleInterface* news = line->child(0);
    EXPECT_EQ(news->role(), QAccessible::Notification);
    EXPECT_EQ(news->parent(), line);
    EXPECT_EQ(line->indexOfChild(news), 0);
    EXPECT_FALSE(news->state().invisible);
    EXPECT_EQ(news->rect(), QRect());
}

// Offscreen no client can listen; what a listening screen reader hears of each change is
// checked with Orca itself (tests/e2e/orca_speech.sh).
TEST_F(AccessibilityTest, WithoutAListenerNoNewsIsBuilt) {
    ASSERT_FALSE(QAccessible::isActive());
    Start({"CAT"});
    Press('A');
    auto* board = main_->findChild<BoardCanvas*>(QStringLiteral("picBoard"));
    EXPECT_EQ(board->Announcement(), QString());
    // Asked directly, the board still reads its words.
    EXPECT_TRUE(BoardText().contains(QStringLiteral("1 word. blank, A, blank.")));
}

TEST_F(AccessibilityTest, LetterIsPushButtonWithPressAction) {
    Start({"CAT"});
    QAccessibleInterface* c = Letter('C');
    EXPECT_EQ(c->role(), QAccessible::Button);
    EXPECT_EQ(c->text(QAccessible::Name), QStringLiteral("C"));
    ASSERT_NE(c->actionInterface(), nullptr);
    EXPECT_EQ(c->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_EQ(c->text(QAccessible::Description), QString());

    Press('C');
    EXPECT_TRUE(c->state().disabled);
    EXPECT_EQ(c->text(QAccessible::Description), QStringLiteral("already guessed"));
    // Flat review reads the name: a guessed letter reads as guessed there.
    EXPECT_EQ(c->text(QAccessible::Name), QStringLiteral("C guessed"));
    EXPECT_TRUE(BoardText().contains(QStringLiteral("1 word. C, 2 blanks.")));

    // A guessed letter is disabled, and its press does nothing: one miss, counted once.
    Press('X');
    Press('X');
    EXPECT_EQ(main_->TheGame().WrongCount(), 1);
}

// The About picture is a clickable label as the letters are, but no letter: no nameless button.
TEST_F(AccessibilityTest, TheAboutPictureIsNoLetterButton) {
    Start({"CAT"});
    About about(dir_.Path(), [](const std::string&) {});
    auto* picture = about.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(picture);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->role(), QAccessible::Button);
}

// A cue is preceded by the news alone, and the letters change after it: a screen reader takes
// in every change before it speaks the news.
TEST_F(AccessibilityTest, LettersReadGuessedAfterTheirCue) {
    Start({"CAT"});
    main_->SetSoundsOn(true);
    QStringList atCue;
    main_->SetPlayWave(
        [&](const std::string&) { atCue << Letter('X')->text(QAccessible::Name) << BoardText(); });
    Press('X');
    ASSERT_EQ(atCue.size(), 2);
    EXPECT_EQ(atCue[0], QStringLiteral("X"));
    EXPECT_TRUE(atCue[1].contains(QStringLiteral("Misses 1 of 10, X.")));
    EXPECT_EQ(Letter('X')->text(QAccessible::Name), QStringLiteral("X guessed"));
}

// A solve leaves the letters guessed until the next puzzle: a screen reader takes in every
// change before it speaks the solve, so the solve changes its own letter alone.
TEST_F(AccessibilityTest, SolveKeepsGuessedLettersTillNext) {
    Start({"CAT", "DOG"});
    PressAll("CX");
    QStringList whileOpen;
    WhenModalOpens(QStringLiteral("MessageBox"), [&](QWidget* widget) {
        for (const char letter : std::string_view("CXATD"))
            whileOpen << Letter(letter)->text(QAccessible::Name);
        qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click();
    });
    PressAll("AT");
    EXPECT_EQ(whileOpen, QStringList({"C guessed", "X guessed", "A guessed", "T guessed", "D"}));
    for (const char letter : std::string_view("CXAT")) {
        EXPECT_FALSE(Letter(letter)->state().disabled) << letter;
        EXPECT_EQ(Letter(letter)->text(QAccessible::Name), QString(QChar(letter))) << letter;
        EXPECT_EQ(Letter(letter)->text(QAccessible::Description), QString()) << letter;
    }
}

TEST_F(AccessibilityTest, AfterGameOverNoLetterReadsGuessed) {
    Start({"CAT"});
    PressAll("BDEFGHIJKL");
    ASSERT_EQ(main_->TheGame().Facts().outcome, PuzzleOutcome::GameOver);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        EXPECT_TRUE(Letter(letter)->state().disabled) << letter;
        EXPECT_EQ(Letter(letter)->text(QAccessible::Description), QString()) << letter;
        EXPECT_EQ(Letter(letter)->text(QAccessible::Name), QString(QChar(letter))) << letter;
    }
}

// Any AT-SPI client may ask the board's text for any piece at any offset: each request is
// answered, the offset at the end standing in the last piece and one outside the text in none.
struct PieceCase {
    const char* name;
    QAccessible::TextBoundaryType type;
    int offset;  // -2 for the length, -3 for the length + 1
    const char* at;
    const char* before;
    const char* after;
};

void PrintTo(const PieceCase& row, std::ostream* os) {
    *os << row.name;
}

class BoardPieces : public AccessibilityTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(BoardPieces, RequestIsAnswered) {
    Start({"CAT"});
    QAccessibleTextInterface* text = Board()->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->text(0, -1),
              QStringLiteral("Person. 1 word, 3 letters. Misses 0 of 10. Correct phrases 0."));
    const int length = text->characterCount();
    const PieceCase& row = GetParam();
    const int offset = row.offset == -2 ? length : row.offset == -3 ? length + 1 : row.offset;
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(offset, row.type, &start, &end), QString::fromUtf8(row.at));
    if (*row.at != 0) {
        EXPECT_EQ(text->text(start, end), QString::fromUtf8(row.at));
    }
    EXPECT_EQ(text->textBeforeOffset(offset, row.type, &start, &end),
              QString::fromUtf8(row.before));
    EXPECT_EQ(text->textAfterOffset(offset, row.type, &start, &end), QString::fromUtf8(row.after));
}

INSTANTIATE_TEST_SUITE_P(
    , BoardPieces,
    ::testing::Values(
        PieceCase{"SentenceAtTheEnd", QAccessible::SentenceBoundary, -2, "Correct phrases 0.",
                  "Misses 0 of 10. ", ""},
        PieceCase{"SentenceAtTheStart", QAccessible::SentenceBoundary, 0, "Person. ", "",
                  "1 word, 3 letters. "},
        PieceCase{"SentenceBeforeTheStart", QAccessible::SentenceBoundary, -1, "", "", ""},
        PieceCase{"SentencePastTheEnd", QAccessible::SentenceBoundary, -3, "", "", ""},
        PieceCase{"WordAtTheEnd", QAccessible::WordBoundary, -2, "0.", "phrases ", ""},
        PieceCase{"WordAtTheStart", QAccessible::WordBoundary, 0, "Person. ", "", "1 "},
        PieceCase{"WordBeforeTheStart", QAccessible::WordBoundary, -1, "", "", ""},
        PieceCase{"CharAtTheEnd", QAccessible::CharBoundary, -2, "", ".", ""},
        PieceCase{"CharAtTheStart", QAccessible::CharBoundary, 0, "P", "", "e"},
        PieceCase{"CharPastTheEnd", QAccessible::CharBoundary, -3, "", "", ""},
        PieceCase{"LineAtTheEnd", QAccessible::LineBoundary, -2,
                  "Person. 1 word, 3 letters. Misses 0 of 10. Correct phrases 0.", "", ""},
        PieceCase{"ParagraphAtTheStart", QAccessible::ParagraphBoundary, 0,
                  "Person. 1 word, 3 letters. Misses 0 of 10. Correct phrases 0.", "", ""},
        PieceCase{"NoBoundaryBeforeStart", QAccessible::NoBoundary, -1, "", "", ""},
        PieceCase{"NoBoundaryAtTheEnd", QAccessible::NoBoundary, -2,
                  "Person. 1 word, 3 letters. Misses 0 of 10. Correct phrases 0.", "", ""}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

// Sounds reads as a menu item that is checked or not checked, in its place in the menu.
TEST_F(AccessibilityTest, SoundsItemReadsCheckedOrNotChecked) {
    Start({"CAT"});
    auto* sounds = main_->findChild<QAction*>(QStringLiteral("mnuSounds"));
    auto* options = main_->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(options, nullptr);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(options);
    QAccessibleInterface* item = menu->child(static_cast<int>(options->actions().indexOf(sounds)));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(menu->indexOfChild(item), options->actions().indexOf(sounds));
    EXPECT_EQ(item->parent(), menu);
    sounds->setChecked(true);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Sounds"));
    EXPECT_TRUE(item->state().checked);
    EXPECT_TRUE(item->state().checkable);
    QTest::keyClick(main_.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(sounds->isChecked());
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Sounds not checked"));
    EXPECT_FALSE(item->state().checked);
    EXPECT_EQ(item->text(QAccessible::Accelerator),
              QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText));
}

}  // namespace

namespace {

// Never a dead key: Escape, any other letter and a shortcut each leave a bare menu bar, so the
// next letter is a guess; an access key still opens its menu.
TEST_F(AccessibilityTest, NoKeyIsLostToABareMenuBar) {
    Start({"CAT"});
    QMenuBar* bar = main_->menuBar();
    auto* board = main_->findChild<BoardCanvas*>(QStringLiteral("picBoard"));
    const auto reachBar = [&] {
        bar->setFocus(Qt::MenuBarFocusReason);
        bar->setActiveAction(nullptr);
        ASSERT_TRUE(bar->hasFocus());
    };
    reachBar();
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_TRUE(board->hasFocus());
    EXPECT_EQ(bar->activeAction(), nullptr);

    reachBar();
    QTest::keyClick(bar, Qt::Key_Z);
    EXPECT_TRUE(board->hasFocus());
    EXPECT_EQ(main_->TheGame().WrongCount(), 1);

    reachBar();
    QTest::keyClick(bar, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(board->hasFocus());
    QTest::keyClick(board, Qt::Key_Q);
    EXPECT_EQ(main_->TheGame().WrongCount(), 2);
}

// Holds each key press and release from the window system and hands it back later, as the
// screen reader's bus does; access keys are matched before, when the key is first seen.
class ScreenReaderBus : public QObject {
  public:
    ScreenReaderBus() { qApp->installEventFilter(this); }
    ~ScreenReaderBus() override {
        qApp->removeEventFilter(this);
        for (auto& held : held_)
            delete held.second;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !event->spontaneous())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        held_.emplace_back(
            watched, new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                   key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                   key->isAutoRepeat(), key->count()));
        return true;
    }

    void HandBack() {
        for (auto& [target, key] : std::exchange(held_, {})) {
            if (target)
                QCoreApplication::postEvent(target, key);
            else
                delete key;
        }
        QCoreApplication::processEvents();
    }

  private:
    std::vector<std::pair<QPointer<QObject>, QKeyEvent*>> held_;
};

// Alt+O opens Options even when the bus hands the Alt press back after O has opened the
// menu; Alt pressed in an open menu still closes it.
TEST_F(AccessibilityTest, LateAltPressKeepsTheMenuItOpened) {
    Start({"CAT"});
    QApplication::setActiveWindow(main_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    QWindow* window = main_->windowHandle();
    QMenu* options = main_->menuBar()->actions().value(1)->menu();
    ASSERT_NE(options, nullptr);
    ScreenReaderBus bus;

    QTest::keyPress(window, Qt::Key_O, Qt::AltModifier);
    QTest::keyRelease(window, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), options);
    bus.HandBack();
    EXPECT_EQ(QApplication::activePopupWidget(), options);

    QTest::keyPress(window, Qt::Key_Alt);
    QTest::keyRelease(window, Qt::Key_Alt);
    bus.HandBack();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(main_->TheGame().WrongCount(), 0);
}

}  // namespace
