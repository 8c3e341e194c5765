// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "game/phrase_source.h"
#include "modal_watch.h"
#include "phrases/records.h"
#include "program_dir.h"
#include "tests/support/data_files.h"
#include "ui/board_canvas.h"
#include "ui/main_window.h"
#include "ui/readable_colour.h"
#include "ui/select_cat.h"

namespace {

// The phrases of the data files, noting the window's pointer at every pick.
class PointerSpySource : public PhraseSource {
  public:
    // Hands the same directory, flags and random source on to the real source, which does the
    // picking. The spy knows no window yet, so a pick made before Watch leaves no entry in the
    // list.
    PointerSpySource(const std::string& programDir, const CategoryFlags& flags,
                     RandomSource& random)
        : inner_(programDir, flags, random) {}

    // The window is built with a reference to this source, so it can only be named afterwards.
    // Start calls this between building the window and ShowAndStartUp, which is early enough for
    // the first pick to be noted. The pointer is not owned, and a null one turns the noting off.
    void Watch(const QWidget* window) { window_ = window; }
    const std::vector<Qt::CursorShape>& Pointers() const { return pointers_; }

    // The pointer is read before the pick is passed on, so the entry shows the shape in force as
    // the pick begins.
    void NewPhrase() override {
        Note();
        inner_.NewPhrase();
    }
    std::string GetPhrase() const override { return inner_.GetPhrase(); }
    std::string GetCategory() const override { return inner_.GetCategory(); }
    // Noted just as in NewPhrase, so the length of the list counts picks whichever of the two the
    // window calls.
    bool NewPhraseExcept(const std::function<bool(std::string_view)>& isUnwanted) override {
        Note();
        return inner_.NewPhraseExcept(isUnwanted);
    }

  private:
    // Reads the window's own cursor. An override cursor set on the application would not show up
    // here, so the hourglass has to be set on the window itself for the tests to see it.
    void Note() {
        if (window_)
            pointers_.push_back(window_->cursor().shape());
    }

    ScafflePhraseSource inner_;
    const QWidget* window_ = nullptr;
    std::vector<Qt::CursorShape> pointers_;
};

class MainTest : public ::testing::Test {
  protected:
    // Writes only the data files, with CAT and DOG as the phrases and a stored sound setting of
    // Off. No window is made here, so a test can build one without starting it up, and the phrase
    // CAT is the basis of the hits and misses in the tests below.
    void SetUp() override { dir_.WriteOneCategory({"CAT", "DOG"}, "Off"); }

    // Builds a fresh source and window over the files as they now stand. It can be called twice in
    // one test, as MainExit does to see what the next start reads. The flags, the random source,
    // the recorded sounds and the end count carry over from the first call.
    void Start() {
        // The old window goes first, because it was given a reference to the source that the next
        // line replaces.
        main_.reset();
        phrases_ = std::make_unique<PointerSpySource>(dir_.Path(), flags_, random_);
        main_ = std::make_unique<Main>(dir_.Path(), *phrases_, random_, flags_);
        phrases_->Watch(main_.get());
        // Both hooks are set before start-up, so whatever the window plays lands in played_ as a
        // path, in order, and an exit is counted in ended_ while the test process runs on.
        main_->SetPlayWave([this](const std::string& path) { played_.push_back(path); });
        main_->SetProgramEnd([this] { ++ended_; });
        ASSERT_TRUE(main_->ShowAndStartUp());
        main_->activateWindow();
        // Qt reports a focus widget only while one of the application's windows is active, so
        // tests that ask for QApplication::focusWidget depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    }

    Game& TheGame() { return main_->TheGame(); }

    // The labels are numbered from 0 in alphabetical order: for Q, 'Q' - 'A' is 16, which gives
    // lblLetter16. EXPECT is used because the fatal ASSERT macros cannot stand in a function that
    // returns a value.
    QLabel* Letter(char letter) {
        auto* label = main_->findChild<QLabel*>(QStringLiteral("lblLetter%1").arg(letter - 'A'));
        EXPECT_NE(label, nullptr) << letter;
        return label;
    }

    // Finds entries that are actions in their own right, such as mnuSounds or Sep1. A top-level
    // menu such as mnuFile carries its name on the QMenu, so it has to be looked up as a menu
    // instead.
    QAction* Action(const char* name) {
        auto* action = main_->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

  public:
    // Qt drops a move to where the pointer already is, which an earlier test may have left
    // there; so the pointer first goes to a bare spot of the window.
    void Hover(char letter) {
        // The point (1, 1) is bare because the leftmost controls near the top, lblCat and
        // picBoard, start at 120 twips, which is x = 8, and the letter strip lies far lower, at y
        // = 364.
        QTest::mouseMove(main_->centralWidget(), QPoint(1, 1));
        QTest::mouseMove(Letter(letter));
    }

    // Public, like Hover and Type, because the lambdas in the GuessInput table are not members of
    // the fixture. A disabled label drops the press, which is how a second click on a guessed
    // letter comes to nothing. Pressing does not count as hovering.
    void Click(char letter) { QTest::mouseClick(Letter(letter), Qt::LeftButton); }

    // Typed at a widget of the window that is not the letter strip.
    void Type(char character) {
        QTest::keyClick(main_->findChild<QWidget*>(QStringLiteral("lblCat")), character);
    }

  protected:
    // Asks all 26 labels: 26 means that no guess has been taken, 25 that one has, and 0 that the
    // game is over.
    int EnabledLetters() {
        int enabled = 0;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            enabled += Letter(letter)->isEnabled() ? 1 : 0;
        return enabled;
    }

    std::string CategoryFileSetting() {
        return dir_.ReadFile("sfcat.sfc").substr(CategoryRecord::kSettingOffset);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // window goes before the phrase source, the random source and the flags that it was given by
    // reference.
    ProgramDir dir_;
    CategoryFlags flags_;
    FirstRecordRandom random_;
    std::unique_ptr<PointerSpySource> phrases_;
    std::unique_ptr<Main> main_;
    std::vector<std::string> played_;
    // Counts calls of the program-end hook. Nothing resets it, so a test that starts twice sees
    // the sum.
    int ended_ = 0;
};

// Builds the window without ShowAndStartUp, so it shows what the constructor alone sets. Sounds is
// ticked here although the file says Off, which shows that the stored setting is applied only at
// start-up. The game-over timer already has its interval but is not running.
TEST_F(MainTest, BeforeStartUpTheWindowShowsItsDesignState) {
    phrases_ = std::make_unique<PointerSpySource>(dir_.Path(), flags_, random_);
    main_ = std::make_unique<Main>(dir_.Path(), *phrases_, random_, flags_);
    EXPECT_EQ(main_->findChild<QLabel*>(QStringLiteral("lblCat"))->text(),
              QStringLiteral("Label1"));
    EXPECT_EQ(main_->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
              QStringLiteral("Label1"));
    EXPECT_TRUE(Action("mnuSounds")->isChecked());
    auto* timer = main_->findChild<QTimer*>(QStringLiteral("tmrGameOver"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(EnabledLetters(), 26);
}

// One gallows picture: the hidden imgPlatform holds it and the board paints that one.
TEST_F(MainTest, BoardPaintsThePictureTheHiddenPlatformHolds) {
    Start();
    auto* platform = main_->findChild<QLabel*>(QStringLiteral("imgPlatform"));
    ASSERT_NE(platform, nullptr);
    EXPECT_FALSE(platform->isVisible());
    // Two QImages of different formats never compare equal, so the picture is brought to a 32-bit
    // format without alpha before it is set against the cut-out from the board.
    const QImage held = platform->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(held.size(), QSize(210, 171));
    auto* board = main_->findChild<BoardCanvas*>(QStringLiteral("picBoard"));
    ASSERT_NE(board, nullptr);
    // The cut-out covers columns 300 to 509 and rows 67 to 237 of the drawing, the full 210 x 171
    // pixels of the picture, so a shift by a single pixel would fail.
    EXPECT_EQ(board->Drawing().copy(QRect(QPoint(300, 67), held.size())), held);
}

TEST_F(MainTest, StartUpShowsTheFirstPuzzle) {
    Start();
    EXPECT_EQ(TheGame().Facts().phrase, "CAT");
    EXPECT_EQ(main_->findChild<QLabel*>(QStringLiteral("lblCat"))->text(),
              QStringLiteral("Person"));
    // Label2 holds the phrase in plain text. It must stay hidden, which
    // LabelsAreOpaqueWithTheirColoursAndAlignment checks.
    EXPECT_EQ(main_->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("CAT"));
    EXPECT_EQ(EnabledLetters(), 26);
    EXPECT_FALSE(main_->findChild<QTimer*>(QStringLiteral("tmrGameOver"))->isActive());
}

TEST_F(MainTest, HourglassDuringStartUpAndNewGameOnly) {
    Start();
    // Exactly one pick belongs to start-up. A second entry here would mean that the window drew a
    // phrase and threw it away, and the order of phrases that other tests rely on would shift.
    ASSERT_EQ(phrases_->Pointers().size(), 1u);
    EXPECT_EQ(phrases_->Pointers()[0], Qt::WaitCursor);
    // The spy sees the pointer only during a pick, so the return to the arrow has to be asked of
    // the window afterwards.
    EXPECT_EQ(main_->cursor().shape(), Qt::ArrowCursor);

    QTest::keyClick(main_.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(phrases_->Pointers().size(), 2u);
    EXPECT_EQ(phrases_->Pointers()[1], Qt::WaitCursor);
    EXPECT_EQ(main_->cursor().shape(), Qt::ArrowCursor);
}

// A click on Q, or Q typed in either case: all guess Q.
struct GuessInput {
    const char* name;
    // Takes the fixture as an argument because the table of inputs is built when the tests are
    // registered, before any fixture object exists.
    std::function<void(MainTest&)> guess;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the same namespace as
// the type. Without it a failing case would be reported as a dump of the object's bytes.
void PrintTo(const GuessInput& input, std::ostream* os) {
    *os << input.name;
}

class MainGuessTest : public MainTest, public ::testing::WithParamInterface<GuessInput> {};

TEST_P(MainGuessTest, GuessesQ) {
    Start();
    GetParam().guess(*this);
    EXPECT_FALSE(Letter('Q')->isEnabled());
    EXPECT_EQ(EnabledLetters(), 25);
    EXPECT_EQ(TheGame().WrongCount(), 1);
}

// The first guess comes in by the way under test, and then the click and both typed cases follow.
// Whatever the first way was, all three later guesses must leave the count of misses at 1.
TEST_P(MainGuessTest, QCannotBeGuessedAgain) {
    Start();
    GetParam().guess(*this);
    Click('Q');
    Type('q');
    Type('Q');
    EXPECT_EQ(TheGame().WrongCount(), 1);
}

// The last argument turns each row's name into part of the test's name. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ from one another within a
// suite.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MainGuessTest,
    ::testing::Values(GuessInput{"ClickQ", [](MainTest& t) { t.Click('Q'); }},
                      GuessInput{"TypeLowerQ", [](MainTest& t) { t.Type('q'); }},
                      GuessInput{"TypeUpperQ", [](MainTest& t) { t.Type('Q'); }}),
    [](const ::testing::TestParamInfo<GuessInput>& info) { return std::string(info.param.name); });

TEST_F(MainTest, TypedLetterReachesTheWindowWhateverHasFocus) {
    Start();
    QWidget* board = main_->findChild<QWidget*>(QStringLiteral("picBoard"));
    board->setFocusPolicy(Qt::StrongFocus);
    board->setFocus();
    QTest::keyClick(board, 'x');
    // The menu bar gets this key without having been activated, so the letter still counts as a
    // guess. MenuBarKeyTest covers the other case, where the bar has been entered and F belongs to
    // it.
    QTest::keyClick(main_->menuBar(), 'z');
    EXPECT_FALSE(Letter('X')->isEnabled());
    EXPECT_FALSE(Letter('Z')->isEnabled());
    EXPECT_EQ(TheGame().WrongCount(), 2);
}

TEST_F(MainTest, TheBoardHoldsTheFocusAtTheStart) {
    Start();
    EXPECT_EQ(QApplication::focusWidget(), main_->findChild<QWidget*>(QStringLiteral("picBoard")));
}

// How the menu bar is reached by keys alone: Alt pressed and released on its own, or F10.
struct MenuBarKey {
    const char* name;
    // Performs the key strokes on the widget it is given, which is the board, so the keys start
    // out where the focus is in normal play.
    std::function<void(QWidget*)> reach;
};

void PrintTo(const MenuBarKey& row, std::ostream* os) {
    *os << row.name;
}

class MenuBarKeyTest : public MainTest, public ::testing::WithParamInterface<MenuBarKey> {};

TEST_P(MenuBarKeyTest, FOpensFileEscapeLeaves) {
    Start();
    QWidget* board = main_->findChild<QWidget*>(QStringLiteral("picBoard"));
    QMenuBar* bar = main_->menuBar();
    auto* file = main_->findChild<QMenu*>(QStringLiteral("mnuFile"));
    GetParam().reach(board);
    // Either sign is accepted: the bar may have taken the focus, or it may only have a current
    // entry.
    ASSERT_TRUE(bar->hasFocus() || bar->activeAction());
    // If the keys have already opened the File menu, F is not sent, since it would then be typed
    // at a bar whose menu is up.
    if (!file->isVisible())
        QTest::keyClick(bar, Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    EXPECT_TRUE(Letter('F')->isEnabled()) << "F on the menu bar was taken as a guess";
    EXPECT_EQ(TheGame().WrongCount(), 0);

    QTest::keyClick(file, Qt::Key_Escape);
    // The first Escape closes the open menu, but the bar may remain active behind it. A second
    // Escape is sent only in that case, so that none reaches the board.
    if (bar->hasFocus() || bar->activeAction())
        QTest::keyClick(bar, Qt::Key_Escape);
    // Menus open and close through events, so the state is polled for a while instead of being
    // read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !file->isVisible() && !bar->activeAction(); }));
    EXPECT_FALSE(bar->hasFocus());
    // Back on the board, a plain F is a guess again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F);
    EXPECT_FALSE(Letter('F')->isEnabled());
    EXPECT_EQ(TheGame().WrongCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuBarKeyTest,
    ::testing::Values(MenuBarKey{"AltAlone",
                                 [](QWidget* at) {
                                     // Alt counts as pressed alone only if its release follows
                                     // with no other key between. The release carries no modifier,
                                     // as Alt is no longer held at that point.
                                     QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
                                     QTest::keyRelease(at, Qt::Key_Alt, Qt::NoModifier);
                                 }},
                      MenuBarKey{"F10", [](QWidget* at) { QTest::keyClick(at, Qt::Key_F10); }}),
    [](const ::testing::TestParamInfo<MenuBarKey>& info) { return std::string(info.param.name); });

TEST_F(MainTest, AltWithALetterIsAnAccessKeyNotAGuess) {
    Start();
    QWidget* board = main_->findChild<QWidget*>(QStringLiteral("picBoard"));
    auto* file = main_->findChild<QMenu*>(QStringLiteral("mnuFile"));
    // The same letter as a plain F, which would be a miss in CAT. Only the Alt modifier tells the
    // two apart, so the label must stay enabled while the menu opens.
    QTest::keyClick(board, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    EXPECT_TRUE(Letter('F')->isEnabled());
    // Closes the popup so that it is not still open when the window is torn down.
    QTest::keyClick(file, Qt::Key_Escape);
}

TEST_F(MainTest, ClickOnAHitShowsItAndCountsNoMiss) {
    Start();
    Click('A');
    EXPECT_FALSE(Letter('A')->isEnabled());
    EXPECT_EQ(TheGame().WrongCount(), 0);
}

struct NonLetter {
    const char* name;
    Qt::Key key;
    // The text is given apart from the key and the modifiers because each alone can mislead. AltQ
    // carries an ordinary "q", so only its modifier shows that it is no guess, while CtrlQ carries
    // a control character. AccentedE is two bytes of UTF-8 that become one character outside A to
    // Z.
    const char* text;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const NonLetter& key, std::ostream* os) {
    *os << key.name;
}

class MainNonLetterTest : public MainTest, public ::testing::WithParamInterface<NonLetter> {};

TEST_P(MainNonLetterTest, DoesNothing) {
    Start();
    const NonLetter& key = GetParam();
    // Built by hand so that key, modifiers and text are exactly those of the row, then sent
    // straight to the window.
    QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, QString::fromUtf8(key.text));
    QApplication::sendEvent(main_.get(), &press);
    EXPECT_EQ(EnabledLetters(), 26);
    EXPECT_EQ(TheGame().WrongCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MainNonLetterTest,
    ::testing::Values(NonLetter{"Digit", Qt::Key_5, "5", Qt::NoModifier},
                      NonLetter{"Space", Qt::Key_Space, " ", Qt::NoModifier},
                      NonLetter{"Enter", Qt::Key_Return, "\r", Qt::NoModifier},
                      NonLetter{"Apostrophe", Qt::Key_Apostrophe, "'", Qt::NoModifier},
                      NonLetter{"AccentedE", Qt::Key_Eacute, "\xc3\xa9", Qt::NoModifier},
                      NonLetter{"AltQ", Qt::Key_Q, "q", Qt::AltModifier},
                      NonLetter{"CtrlQ", Qt::Key_Q, "\x11", Qt::ControlModifier}),
    [](const ::testing::TestParamInfo<NonLetter>& info) { return std::string(info.param.name); });

// BDEFGHIJKL are ten letters that CAT does not contain, so the tenth click ends the game. The same
// string serves the other game-over tests below.
TEST_F(MainTest, AfterTheGameIsOverNoLetterWorksUntilNewGame) {
    Start();
    for (char miss : std::string("BDEFGHIJKL"))
        Click(miss);
    ASSERT_EQ(TheGame().Facts().outcome, PuzzleOutcome::GameOver);
    EXPECT_EQ(EnabledLetters(), 0);
    EXPECT_TRUE(main_->findChild<QTimer*>(QStringLiteral("tmrGameOver"))->isActive());

    // M has never been guessed, and C is even a hit, so it is the end of the game that stops them
    // and not an earlier guess. The count has to stay at 10.
    Click('M');
    Type('m');
    Type('C');
    EXPECT_EQ(TheGame().WrongCount(), 10);

    QTest::keyClick(main_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_NE(TheGame().Facts().outcome, PuzzleOutcome::GameOver);
    EXPECT_EQ(TheGame().WrongCount(), 0);
    EXPECT_EQ(EnabledLetters(), 26);
    // M occurs in neither CAT nor DOG, so it is a miss whichever phrase the new game shows.
    Type('m');
    EXPECT_EQ(TheGame().WrongCount(), 1);
}

TEST_F(MainTest, GameOverTextGrowsAtTheTimersTicks) {
    Start();
    for (char miss : std::string("BDEFGHIJKL"))
        Click(miss);
    auto* lblCat = main_->findChild<QLabel*>(QStringLiteral("lblCat"));
    // The caption reaches its full text over several ticks, so the test waits for the finished
    // words. If the time runs out, the message shows how far the caption had come.
    EXPECT_TRUE(WaitUntil([lblCat] { return lblCat->text() == QStringLiteral("Game Over"); }))
        << lblCat->text().toStdString();
    EXPECT_EQ(lblCat->palette().color(QPalette::WindowText), QColor(128, 0, 0));

    QTest::keyClick(main_.get(), Qt::Key_N, Qt::ControlModifier);
    // A new game has to undo both changes at once, the caption's text and its dark red colour.
    EXPECT_EQ(lblCat->text(), QStringLiteral("Person"));
    EXPECT_EQ(lblCat->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// A desktop that turns dark while the game runs: the captions are coloured for the new face at
// once, and for the light one again when it comes back.
TEST_F(MainTest, CaptionsFollowAPaletteChangedWhilePlaying) {
    Start();
    for (char miss : std::string("BDEFGHIJKL"))
        Click(miss);
    auto* lblCat = main_->findChild<QLabel*>(QStringLiteral("lblCat"));
    auto* label1 = main_->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_TRUE(WaitUntil([lblCat] { return lblCat->text() == QStringLiteral("Game Over"); }));
    const QPalette light = QApplication::palette();
    // The palette belongs to the whole application and would carry over into later tests. A
    // destructor puts it back even when a failed ASSERT leaves the test early.
    struct PutBack {
        QPalette palette;
        ~PutBack() { QApplication::setPalette(palette); }
    } putBack{light};

    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    // Gives the window a chance to handle the palette change before its labels are asked for their
    // colours.
    QCoreApplication::processEvents();
    const QColor face = lblCat->palette().color(QPalette::Window);
    ASSERT_EQ(face, QColor(0x22, 0x20, 0x20));
    const QColor red = lblCat->palette().color(QPalette::WindowText);
    // The plain dark red of the light desktop is not demanded here. The colour may be any that
    // reaches the required contrast against the dark face, as long as red still outweighs green.
    EXPECT_GE(ContrastRatio({red.red(), red.green(), red.blue()}, {0x22, 0x20, 0x20}),
              kReadableContrast);
    EXPECT_GT(red.red(), red.green());
    // White text would vanish on the white board.
    EXPECT_EQ(label1->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // With the game over undone, the caption takes the desktop's ordinary text colour, now white,
    // and no longer the adjusted red.
    QTest::keyClick(main_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(lblCat->palette().color(QPalette::WindowText), QColor(Qt::white));

    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    EXPECT_EQ(lblCat->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// A coarse timer lets ticks drift by 5% either way; the text must keep to 100 ms.
TEST_F(MainTest, GameOverTimerNeverTicksEarly) {
    Start();
    for (char miss : std::string("BDEFGHIJKL"))
        Click(miss);
    auto* timer = main_->findChild<QTimer*>(QStringLiteral("tmrGameOver"));
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);

    // Each start falls elsewhere between the system's timer wake-ups, where a coarse timer is
    // early at some only: five starts, each watched to its first tick.
    for (int start = 1; start <= 5; ++start) {
        // The lost game has already started the timer. It is stopped so that each round measures
        // from a start of its own and not from the rest of a running interval.
        main_->StopGameOverTimer();
        QElapsedTimer sinceStart;
        qint64 firstTickMs = -1;
        // Keeps only the first tick: with ticks at 101 and 202 ms the value stays 101. The lambda
        // refers to variables of this round, so it has to be disconnected before the round ends.
        const QMetaObject::Connection watch = QObject::connect(timer, &QTimer::timeout, [&] {
            firstTickMs = firstTickMs < 0 ? sinceStart.elapsed() : firstTickMs;
        });
        // The clock starts before the timer. The measured time then includes the whole interval,
        // and a punctual tick cannot read as 99 ms merely because the clock came second.
        sinceStart.start();
        main_->StartGameOverTimer();
        EXPECT_TRUE(WaitUntil([&] { return firstTickMs >= 0; }));
        QObject::disconnect(watch);
        EXPECT_GE(firstTickMs, 100) << "start " << start;
        // Waits of 7, 14, 21, 28 and 35 ms move each following start to a different point between
        // wake-ups.
        QTest::qWait(start * 7);
    }
}

TEST_F(MainTest, InputQueuedWhileAGuessIsAppliedIsIgnored) {
    Start();
    Click('C');
    Click('A');
    // Arrives while the solving guess processes pending events.
    QCoreApplication::postEvent(main_.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q"));
    ShownMessage won;
    // This has to be armed before the T is sent. The winning message is modal, so sendEvent does
    // not return until something has closed the box.
    AcceptNextMessage(won);
    // An event passed to sendEvent stays with the caller and may live on the stack, whereas the
    // posted Q had to come from the heap because Qt's queue takes it over and deletes it.
    QKeyEvent t(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    QApplication::sendEvent(main_.get(), &t);

    ASSERT_TRUE(won.shown);
    EXPECT_EQ(won.title, QStringLiteral("You Won!!"));
    EXPECT_EQ(TheGame().Facts().correctCount, 1);
    // Q is in neither CAT nor DOG, so had the queued key been taken by either puzzle, it would
    // show here as a miss or below as a disabled letter.
    EXPECT_EQ(TheGame().WrongCount(), 0);
    EXPECT_EQ(TheGame().Facts().phrase, "DOG");
    EXPECT_EQ(EnabledLetters(), 26);
}

// Either button closes the congratulation box, and the next puzzle follows the same way.
class SolvedReply : public MainTest,
                    public ::testing::WithParamInterface<QMessageBox::StandardButton> {};

TEST_P(SolvedReply, EitherLeadsToTheNextPuzzle) {
    Start();
    bool answered = false;
    // Set up before the clicks, because the click on T does not return until the box has been
    // answered. The ASSERTs inside leave only the lambda, so the flag is what tells the test that
    // the reply button was really found.
    WhenModalOpens(QStringLiteral("MessageBox"), [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(GetParam()), nullptr);
        answered = true;
        box->button(GetParam())->click();
    });
    Click('C');
    Click('A');
    Click('T');

    ASSERT_TRUE(answered);
    EXPECT_EQ(TheGame().Facts().correctCount, 1);
    EXPECT_EQ(TheGame().Facts().phrase, "DOG");
    EXPECT_NE(TheGame().Facts().outcome, PuzzleOutcome::GameOver);
    EXPECT_EQ(EnabledLetters(), 26);
}

INSTANTIATE_TEST_SUITE_P(Replies, SolvedReply,
                         ::testing::Values(QMessageBox::Ok, QMessageBox::Cancel),
                         [](const ::testing::TestParamInfo<QMessageBox::StandardButton>& info) {
                             return std::string(info.param == QMessageBox::Ok ? "Ok" : "Cancel");
                         });

bool HasBorder(QLabel* label) {
    return label->frameShape() == QFrame::Box;
}

// A hover on A as the very first one changes nothing. Once another letter has had the border, A
// takes it like the rest, and the letter that had it before loses it.
TEST_F(MainTest, HoverOnAFirstShowsNoBorderThenItFollows) {
    Start();
    Hover('A');
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        EXPECT_FALSE(HasBorder(Letter(letter))) << letter;

    Hover('B');
    EXPECT_TRUE(HasBorder(Letter('B')));
    EXPECT_FALSE(HasBorder(Letter('A')));

    Hover('A');
    EXPECT_TRUE(HasBorder(Letter('A')));
    EXPECT_FALSE(HasBorder(Letter('B')));
}

// Neither disabling the letter nor a new game clears the border. It leaves Q only when another
// letter is hovered, so at most one of the two shows it.
TEST_F(MainTest, BorderStaysOnAGuessedLetterAndAcrossNewGame) {
    Start();
    Hover('Q');
    Click('Q');
    EXPECT_FALSE(Letter('Q')->isEnabled());
    EXPECT_TRUE(HasBorder(Letter('Q')));

    QTest::keyClick(main_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(HasBorder(Letter('Q')));

    Hover('R');
    EXPECT_TRUE(HasBorder(Letter('R')));
    EXPECT_FALSE(HasBorder(Letter('Q')));
}

// Q is disabled by the click before the pointer reaches it, so the border must remain on B, the
// last enabled letter that was hovered.
TEST_F(MainTest, DisabledLetterTakesNoHover) {
    Start();
    Hover('B');
    Click('Q');
    Hover('Q');
    EXPECT_TRUE(HasBorder(Letter('B')));
    EXPECT_FALSE(HasBorder(Letter('Q')));
}

struct Placed {
    const char* name;
    int left, top, width, height;  // twips
};

void PrintTo(const Placed& placed, std::ostream* os) {
    *os << placed.name;
}

class MainGeometryTest : public MainTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(MainGeometryTest, SitsAtItsTwips) {
    Start();
    const Placed& p = GetParam();
    auto* widget = main_->findChild<QWidget*>(QString::fromLatin1(p.name));
    ASSERT_NE(widget, nullptr);
    QRect placed = widget->geometry();
    // Label1 is the one control here that is a child of the board. Its geometry counts from the
    // board's outer corner, so the border is taken off: with a border of one pixel, x = 25 becomes
    // 24, which is 360 / 15.
    if (std::string(p.name) == "Label1") {
        // Measured inside the board's border.
        auto* board = qobject_cast<BoardCanvas*>(widget->parentWidget());
        ASSERT_NE(board, nullptr);
        placed.translate(-board->contentsRect().topLeft());
    } else {
        EXPECT_EQ(widget->parentWidget(), main_->centralWidget());
    }
    // A pixel is 15 twips at 96 dots per inch. For lblCat, 120, 0, 7995 and 495 twips come to x =
    // 8, y = 0 and 533 x 33 pixels.
    EXPECT_EQ(placed, QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15));
}

// Called while the tests are registered, with no window in existence, so the table holds only
// names and numbers. The names point at string literals, which outlive every test.
std::vector<Placed> WindowControls() {
    std::vector<Placed> placed = {
        {"lblCat", 120, 0, 7995, 495},          {"picBoard", 120, 480, 7995, 4875},
        {"Label1", 360, 4200, 7275, 435},       {"Label2", 2820, 5760, 1815, 255},
        {"imgPlatform", 4260, 960, 3495, 4215},
    };
    static const int lefts[26] = {60,   360,  660,  1020, 1380, 1740, 2040, 2400, 2760,
                                  3000, 3300, 3600, 3840, 4200, 4500, 4800, 5100, 5400,
                                  5700, 5940, 6240, 6600, 6900, 7260, 7560, 7860};
    static const char* names[26] = {
        "lblLetter0",  "lblLetter1",  "lblLetter2",  "lblLetter3",  "lblLetter4",  "lblLetter5",
        "lblLetter6",  "lblLetter7",  "lblLetter8",  "lblLetter9",  "lblLetter10", "lblLetter11",
        "lblLetter12", "lblLetter13", "lblLetter14", "lblLetter15", "lblLetter16", "lblLetter17",
        "lblLetter18", "lblLetter19", "lblLetter20", "lblLetter21", "lblLetter22", "lblLetter23",
        "lblLetter24", "lblLetter25"};
    static const int widths[26] = {375, 315, 315, 315, 315, 315, 315, 375, 315, 315, 375, 315, 375,
                                   315, 375, 315, 375, 375, 255, 315, 375, 375, 435, 315, 315, 315};
    // The 26 letters share one top and one height, 5460 and 435 twips, which is y = 364 and 29
    // pixels. Only the left edge and the width differ from letter to letter.
    for (int i = 0; i < 26; ++i)
        placed.push_back({names[i], lefts[i], 5460, widths[i], 435});
    return placed;
}

INSTANTIATE_TEST_SUITE_P(Controls, MainGeometryTest, ::testing::ValuesIn(WindowControls()),
                         [](const ::testing::TestParamInfo<Placed>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainTest, ClientAreaBelowTheMenusSitsAtItsScreenPlace) {
    Start();
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Scaffle 95"));
    QWidget* client = main_->centralWidget();
    // The client area has to start at pixel (7, 46) of the screen and measure 551 x 398, whatever
    // the height of the menu bar above it.
    EXPECT_EQ(client->mapToGlobal(QPoint(0, 0)), QPoint(105 / 15, 690 / 15));
    EXPECT_EQ(client->size(), QSize(8265 / 15, 5970 / 15));
    // QRect::bottom is the last row inside the rectangle, so one is added to get the first row
    // below the menu bar.
    EXPECT_EQ(main_->menuBar()->geometry().bottom() + 1, client->geometry().top());
}

TEST_F(MainTest, EnlargingTheWindowMovesNoControl) {
    Start();
    std::vector<std::pair<QWidget*, QRect>> before;
    // The search goes through all levels, so Label1 inside the board is checked along with the
    // direct children.
    for (QWidget* child : main_->centralWidget()->findChildren<QWidget*>())
        before.emplace_back(child, child->geometry());
    main_->resize(main_->width() + 200, main_->height() + 150);
    QTest::qWait(20);
    EXPECT_GT(main_->centralWidget()->width(), 8265 / 15);
    for (const auto& [child, geometry] : before)
        EXPECT_EQ(child->geometry(), geometry) << child->objectName().toStdString();
    // Equal limits would fix the width of the window; this keeps it adjustable.
    EXPECT_LT(main_->minimumSize().width(), main_->maximumSize().width());
}

// Where two neighbouring labels overlap, the one on the right must be on top, so that a click in
// the shared strip goes to it. A ends at pixel 29 and B starts at 24, so the strip between 24 and
// 29 belongs to B.
TEST_F(MainTest, EachRightHandNeighbourLiesOnTop) {
    Start();
    QWidget* client = main_->centralWidget();
    int overlaps = 0;
    for (char letter = 'A'; letter < 'Z'; ++letter) {
        const QRect left = Letter(letter)->geometry();
        const QRect right = Letter(letter + 1)->geometry();
        const QRect shared = left.intersected(right);
        if (shared.isEmpty())
            continue;
        ++overlaps;
        EXPECT_EQ(client->childAt(shared.center()), Letter(letter + 1)) << letter;
    }
    // Of the 25 neighbouring pairs, four have a gap: C-D, D-E, E-F and G-H. C, for example, ends
    // at pixel 65 and D starts at 68. The count guards against a layout in which no pair overlaps
    // and the loop checks nothing.
    EXPECT_EQ(overlaps, 21);
}

struct Styled {
    const char* name;
    int pixelSize;
    bool bold;
    bool italic;
};

void PrintTo(const Styled& styled, std::ostream* os) {
    *os << styled.name;
}

class MainFontTest : public MainTest, public ::testing::WithParamInterface<Styled> {};

TEST_P(MainFontTest, IsSerifAtItsPixelSize) {
    Start();
    const Styled& s = GetParam();
    auto* widget = main_->findChild<QWidget*>(QString::fromLatin1(s.name));
    ASSERT_NE(widget, nullptr);
    const QFont font = widget->font();
    EXPECT_EQ(font.pixelSize(), s.pixelSize);
    EXPECT_EQ(font.bold(), s.bold);
    EXPECT_EQ(font.italic(), s.italic);
    // QFont repeats what was asked for, while QFontInfo names the family actually found. The test
    // therefore needs Liberation Serif to be available to the application.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Serif"));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, MainFontTest,
    ::testing::Values(Styled{"Client", 21, false, true}, Styled{"picBoard", 21, false, true},
                      Styled{"lblCat", 27, true, false}, Styled{"Label1", 16, false, false},
                      Styled{"lblLetter0", 24, true, false},
                      Styled{"lblLetter25", 24, true, false}),
    [](const ::testing::TestParamInfo<Styled>& info) { return std::string(info.param.name); });

// The category caption and the letters take the window's face colour, while Label1 is white like
// the board it lies on. Alignment is masked to its horizontal part, so the vertical part may
// change without failing here.
TEST_F(MainTest, LabelsAreOpaqueWithTheirColoursAndAlignment) {
    Start();
    const QColor face = main_->palette().color(QPalette::Window);
    auto* lblCat = main_->findChild<QLabel*>(QStringLiteral("lblCat"));
    auto* label1 = main_->findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_TRUE(lblCat->autoFillBackground());
    EXPECT_EQ(lblCat->palette().color(QPalette::Window), face);
    EXPECT_EQ(lblCat->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(label1->autoFillBackground());
    EXPECT_EQ(label1->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(label1->text().isEmpty());
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        QLabel* label = Letter(letter);
        EXPECT_EQ(label->text(), QString(QChar(letter)));
        EXPECT_TRUE(label->autoFillBackground());
        EXPECT_EQ(label->palette().color(QPalette::Window), face);
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
    }
    EXPECT_FALSE(main_->findChild<QWidget*>(QStringLiteral("Label2"))->isVisible());
    auto* platform = main_->findChild<QLabel*>(QStringLiteral("imgPlatform"));
    EXPECT_FALSE(platform->isVisible());
    EXPECT_EQ(platform->pixmap().size(), QSize(210, 171));
}

struct MenuEntry {
    const char* name;
    const char* caption;
    // An empty string means that the entry has no shortcut, which is what an empty key sequence
    // turns into as text.
    const char* shortcut;
};

void PrintTo(const MenuEntry& entry, std::ostream* os) {
    *os << entry.name;
}

class MainMenu : public MainTest, public ::testing::WithParamInterface<MenuEntry> {};

TEST_P(MainMenu, HasItsCaptionAndShortcut) {
    Start();
    const MenuEntry& entry = GetParam();
    QAction* action = main_->findChild<QAction*>(QString::fromLatin1(entry.name));
    // For a top-level menu the name belongs to the QMenu, so no action is found under it. The
    // action that shows the menu in the bar holds the caption to compare.
    if (!action) {
        auto* menu = main_->findChild<QMenu*>(QString::fromLatin1(entry.name));
        ASSERT_NE(menu, nullptr) << entry.name;
        action = menu->menuAction();
    }
    EXPECT_EQ(action->text().toStdString(), entry.caption);
    EXPECT_EQ(action->shortcut().toString().toStdString(), entry.shortcut);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    , MainMenu,
    ::testing::Values(
        MenuEntry{"mnuFile", "&File", ""}, MenuEntry{"mnuFileNew", "&New Game", "Ctrl+N"},
        MenuEntry{"mnuFileExit", "E&xit", ""}, MenuEntry{"mnuOptions", "&Options", ""},
        MenuEntry{"mnuOptionsSelectCat", "Select &Categories...", ""},
        MenuEntry{"mnuSounds", "&Sounds", "Ctrl+S"}, MenuEntry{"mnuHelp", "&Help", ""},
        MenuEntry{"mnuHelpAbout", "&About Scaffle 95...", ""}),
    [](const ::testing::TestParamInfo<MenuEntry>& info) { return std::string(info.param.name); });

// Lists entries in display order. An action that opens a submenu is listed under the menu's name,
// as the action itself does not carry it; separators appear under their own names, so their places
// are checked as well.
std::vector<std::string> NamesOf(const QList<QAction*>& actions) {
    std::vector<std::string> names;
    for (const QAction* action : actions) {
        const auto* menu = action->menu();
        names.push_back(menu ? menu->objectName().toStdString()
                             : action->objectName().toStdString());
    }
    return names;
}

TEST_F(MainTest, MenusHoldTheirEntriesInOrder) {
    Start();
    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesOf(main_->menuBar()->actions()), (Names{"mnuFile", "mnuOptions", "mnuHelp"}));
    EXPECT_EQ(NamesOf(main_->findChild<QMenu*>(QStringLiteral("mnuFile"))->actions()),
              (Names{"mnuFileNew", "Sep1", "mnuFileExit"}));
    EXPECT_EQ(NamesOf(main_->findChild<QMenu*>(QStringLiteral("mnuOptions"))->actions()),
              (Names{"mnuOptionsSelectCat", "Sep2", "mnuSounds"}));
    EXPECT_EQ(NamesOf(main_->findChild<QMenu*>(QStringLiteral("mnuHelp"))->actions()),
              (Names{"mnuHelpAbout"}));
    EXPECT_TRUE(Action("Sep1")->isSeparator());
    EXPECT_TRUE(Action("Sep2")->isSeparator());
    EXPECT_TRUE(Action("mnuSounds")->isCheckable());
}

// The phrase is CAT; every other letter is a miss.
struct CueCase {
    const char* name;
    bool soundsOn;
    std::string before;  // guesses that lead up to the observed ones
    std::string guesses;
    // Tells the test to expect the winning message and to answer it, without which the last click
    // would not return.
    bool solves;
    std::vector<std::string> played;  // files in the program directory, in order
};

void PrintTo(const CueCase& c, std::ostream* os) {
    *os << c.name;
}

class MainCue : public MainTest, public ::testing::WithParamInterface<CueCase> {};

TEST_P(MainCue, PlayCues) {
    Start();
    Action("mnuSounds")->setChecked(GetParam().soundsOn);
    for (char letter : GetParam().before)
        Click(letter);
    // Forgets the cues of the lead-up. In TenthMissPlaysDrawThenDead nine misses come first, each
    // with its own draw.wav, and only the two cues of the tenth are compared.
    played_.clear();
    ShownMessage won;
    if (GetParam().solves)
        AcceptNextMessage(won);
    for (char letter : GetParam().guesses)
        Click(letter);

    EXPECT_EQ(won.shown, GetParam().solves);
    std::vector<std::string> expected;
    // The hook receives whole paths, so the bare file names of the row are put behind the program
    // directory first.
    for (const std::string& file : GetParam().played)
        expected.push_back(dir_.Path() + "/" + file);
    EXPECT_EQ(played_, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Guesses, MainCue,
    ::testing::Values(
        CueCase{"MissPlaysDraw", true, "", "Q", false, {"draw.wav"}},
        CueCase{
            "EachMissPlaysDrawAgain", true, "", "QRS", false, {"draw.wav", "draw.wav", "draw.wav"}},
        CueCase{"HitPlaysNothing", true, "", "CA", false, {}},
        CueCase{"SolvePlaysClap", true, "", "CAT", true, {"clap.wav"}},
        CueCase{"MissesThenSolvePlaysOnlyClap", true, "QR", "CAT", true, {"clap.wav"}},
        CueCase{
            "TenthMissPlaysDrawThenDead", true, "BDEFGHIJK", "L", false, {"draw.wav", "dead.wav"}},
        CueCase{"AfterGameOverNothingPlays", true, "BDEFGHIJKL", "CMNO", false, {}},
        CueCase{"SoundsOffMissPlaysNothing", false, "", "Q", false, {}},
        CueCase{"SoundsOffSolvePlaysNothing", false, "", "CAT", true, {}},
        CueCase{"SoundsOffTenthMissIsSilent", false, "BDEFGHIJK", "L", false, {}}),
    [](const ::testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

TEST_F(MainTest, CtrlSTogglesSoundsAndTheNextCueFollows) {
    Start();
    QAction* sounds = Action("mnuSounds");
    EXPECT_FALSE(sounds->isChecked());
    QTest::keyClick(main_.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sounds->isChecked());
    EXPECT_TRUE(main_->SoundsOn());
    Click('Q');
    EXPECT_EQ(played_, std::vector<std::string>{dir_.Path() + "/draw.wav"});

    // Triggering the entry toggles it just as choosing it in the menu does. The next miss adds
    // nothing, so the list still holds the single cue from before.
    sounds->trigger();
    EXPECT_FALSE(main_->SoundsOn());
    Click('R');
    EXPECT_EQ(played_.size(), 1u);
}

struct MessageCase {
    const char* name;
    MessageStyle style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageTest : public MainTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTest, HasItsButtonsAndIcon) {
    Start();
    ShownMessage shown;
    AcceptNextMessage(shown);
    // The line break goes in as a carriage return with a line feed and must come out as a line
    // feed alone.
    main_->ShowMessage("First line\r\nsecond line", GetParam().style, "A title");
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.title, QStringLiteral("A title"));
    EXPECT_EQ(shown.text, QStringLiteral("First line\nsecond line"));
    EXPECT_EQ(shown.icon, GetParam().icon);
    EXPECT_EQ(shown.buttons, static_cast<int>(GetParam().buttons));
}

INSTANTIATE_TEST_SUITE_P(
    , MessageTest,
    ::testing::Values(MessageCase{"OkOnly", MessageStyle::OkOnly, QMessageBox::NoIcon,
                                  QMessageBox::Ok},
                      MessageCase{"OkOnlyCritical", MessageStyle::OkOnlyCritical,
                                  QMessageBox::Critical, QMessageBox::Ok},
                      MessageCase{"OkCancelExclamation", MessageStyle::OkCancelExclamation,
                                  QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(MainTest, MessagesAndCaptionsShowMarkupAsText) {
    Start();
    // A file name that looks like HTML. A Qt label or box left to detect the format itself could
    // render it as rich text, so the tags would vanish from the message; plain text has to be set
    // explicitly.
    const std::string name = "<h1><font color=red>BIG</font></h1>.sfp";
    ShownMessage shown;
    AcceptNextMessage(shown);
    main_->ShowMessage("The phrase file " + name + " is missing.", MessageStyle::OkOnlyCritical,
                       "Scaffle 95");
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.textFormat, Qt::PlainText);
    EXPECT_EQ(shown.text, QString::fromStdString("The phrase file " + name + " is missing."));

    for (const char* label : {"lblCat", "Label1", "Label2"})
        EXPECT_EQ(main_->findChild<QLabel*>(QString::fromLatin1(label))->textFormat(),
                  Qt::PlainText)
            << label;
}

class MainExit : public MainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainExit, StoresSoundsForNextStart) {
    const bool soundsOn = GetParam();
    Start();
    const std::string before = dir_.ReadFile("sfcat.sfc");
    // The file starts at Off, so the SoundsOff case leaves the setting as it was and checks that
    // the file stays whole, while SoundsOn makes a real change.
    Action("mnuSounds")->setChecked(soundsOn);
    Action("mnuFileExit")->trigger();
    EXPECT_EQ(ended_, 1);

    const std::string after = dir_.ReadFile("sfcat.sfc");
    // The record has a fixed length. The setting occupies 100 bytes padded with spaces, 2 + 98 for
    // "On" and 3 + 97 for "Off", so the file must neither grow nor shrink and the bytes before it
    // must stay as they were.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 90), before.substr(0, 90));
    // The Setting field, bytes 90-189.
    EXPECT_EQ(after.substr(90),
              soundsOn ? "On" + std::string(98, ' ') : "Off" + std::string(97, ' '));

    // A second window reads the file that the first one wrote, which checks that the stored form
    // is also understood on reading.
    Start();
    EXPECT_EQ(Action("mnuSounds")->isChecked(), soundsOn);
}

INSTANTIATE_TEST_SUITE_P(Settings, MainExit, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SoundsOn" : "SoundsOff");
                         });

TEST_F(MainTest, ExitWhoseSaveFailsSaysSoAndStillEnds) {
    Start();
    // Only a setting the player changed is saved.
    Action("mnuSounds")->trigger();
    dir_.RemoveFile("sfcat.sfc");
    ShownMessage shown;
    // Starts at -1, a value the count never takes, so a box that was not shown cannot pass for one
    // shown before the end.
    int endedWhenShown = -1;
    WhenModalOpens(QStringLiteral("MessageBox"), [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        shown.shown = true;
        shown.text = box->text();
        shown.title = box->windowTitle();
        // Taken while the box is still open. A 0 here and a 1 after the exit show that the player
        // is told first and that the program ends only afterwards.
        endedWhenShown = ended_;
        box->button(QMessageBox::Ok)->click();
    });
    Action("mnuFileExit")->trigger();

    ASSERT_TRUE(shown.shown);
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Could not save the sound setting in ")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QString::fromStdString(dir_.Path() + "/sfcat.sfc")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("missing"))) << shown.text.toStdString();
    EXPECT_EQ(shown.title, QStringLiteral("Scaffle 95"));
    EXPECT_EQ(endedWhenShown, 0);
    EXPECT_EQ(ended_, 1);
}

// Another game of the same player may save its change while this one runs: what this one
// read at start is no choice of its player's, so Exit saves only what its player changed.
struct ExitAfterAnotherGameCase {
    const char* name;
    std::vector<Qt::Key> keys;  // pressed with Ctrl before Exit
    std::string stored;         // in the file afterwards
};

class ExitAfterOtherGame : public MainTest,
                           public ::testing::WithParamInterface<ExitAfterAnotherGameCase> {};

TEST_P(ExitAfterOtherGame, SavesOnlyAChange) {
    Start();
    ASSERT_FALSE(main_->SoundsOn());
    // The other game turns Sounds on and exits.
    std::string changed = dir_.ReadFile("sfcat.sfc");
    // Overwrites exactly the 100 bytes of the setting, so the record keeps its length and looks as
    // if another game had stored it.
    changed.replace(90, 100, "On" + std::string(98, ' '));
    WriteBytes(dir_.Path() + "/sfcat.sfc", changed);
    int boxes = 0;
    // Counts message boxes and closes them, so that an unexpected one is reported by the count and
    // does not leave the test hanging.
    WhenModalOpens(QStringLiteral("MessageBox"), [&boxes](QWidget* widget) {
        ++boxes;
        qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click();
    });
    for (const Qt::Key key : GetParam().keys)
        QTest::keyClick(main_.get(), key, Qt::ControlModifier);
    Action("mnuFileExit")->trigger();
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(boxes, 0);
    const std::string after = dir_.ReadFile("sfcat.sfc");
    EXPECT_EQ(after.substr(0, 90), changed.substr(0, 90));
    // The stored word is padded to 100 bytes. In the Untouched case "On" must survive although
    // this game read Off, while in OnThenOff the player's "Off" replaces it.
    EXPECT_EQ(after.substr(90),
              GetParam().stored + std::string(100 - GetParam().stored.size(), ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ExitAfterOtherGame,
    ::testing::Values(
        ExitAfterAnotherGameCase{"Untouched", {}, "On"},
        ExitAfterAnotherGameCase{"TurnedOn", {Qt::Key_S}, "On"},
        // Turned back to how this game found it: the player's last word is still "Off".
        ExitAfterAnotherGameCase{"OnThenOff", {Qt::Key_S, Qt::Key_S}, "Off"}),
    [](const auto& info) { return std::string(info.param.name); });

// The end hook only counts here, so the window lives on after Exit and the timer would go on
// ticking if Exit did not stop it.
TEST_F(MainTest, ExitStopsTheGameOverTimer) {
    Start();
    for (char miss : std::string("BDEFGHIJKL"))
        Click(miss);
    auto* timer = main_->findChild<QTimer*>(QStringLiteral("tmrGameOver"));
    ASSERT_TRUE(timer->isActive());
    Action("mnuFileExit")->trigger();
    EXPECT_FALSE(timer->isActive());
}

// Sounds is changed first, so there is something to save. Closing the window writes nothing and
// does not call the end hook, unlike Exit.
TEST_F(MainTest, ClosingByTheFrameDoesNotSave) {
    Start();
    const std::string before = dir_.ReadFile("sfcat.sfc");
    QTest::keyClick(main_.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(main_->close());
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(dir_.ReadFile("sfcat.sfc"), before);
}

TEST_F(MainTest, SelectCategoriesEditsTheFlagsAndOpensAnew) {
    Start();
    // The dialog is modal, so the lambda does its work while the trigger below is still waiting.
    // It ticks chkTV and no other box and then accepts with Return.
    WhenModalOpens(QStringLiteral("SelectCat"), [](QWidget* dialog) {
        // Typing in the dialog guesses nothing.
        QTest::keyClick(dialog, 'q');
        for (auto* box : dialog->findChildren<QCheckBox*>())
            box->setChecked(box->objectName() == QStringLiteral("chkTV"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Action("mnuOptionsSelectCat")->trigger();
    // The fixture and the window share one set of flags by reference, so the dialog's choice can
    // be read here directly.
    EXPECT_EQ(flags_.CatTV, 1);
    EXPECT_EQ(flags_.CatPerson + flags_.CatThing + flags_.CatPlace + flags_.CatMovie, 0);
    // No dialog object may be left behind, so the second opening shows a new one that has to take
    // its ticks from the flags.
    EXPECT_TRUE(main_->findChildren<SelectCat*>().isEmpty());
    EXPECT_TRUE(Letter('Q')->isEnabled());
    // The puzzle on the board stays.
    EXPECT_EQ(TheGame().Facts().phrase, "CAT");

    std::vector<std::string> ticked;
    WhenModalOpens(QStringLiteral("SelectCat"), [&ticked](QWidget* dialog) {
        for (auto* box : dialog->findChildren<QCheckBox*>()) {
            if (box->isChecked())
                ticked.push_back(box->objectName().toStdString());
        }
        dialog->close();
    });
    Action("mnuOptionsSelectCat")->trigger();
    EXPECT_EQ(ticked, std::vector<std::string>{"chkTV"});
}

TEST_F(MainTest, AboutPicturePlaysItsCueWithSoundsOff) {
    Start();
    ASSERT_FALSE(main_->SoundsOn());
    bool opened = false;
    WhenModalOpens(QStringLiteral("About"), [&opened](QWidget* dialog) {
        opened = true;
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("Image1")), Qt::LeftButton);
        // The About window has to be closed from in here, since the trigger does not return while
        // it is open.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Action("mnuHelpAbout")->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(played_, std::vector<std::string>{dir_.Path() + "/dead.wav"});
}

TEST_F(MainTest, AllThreeWindowsCarryTheIcon) {
    Start();
    EXPECT_FALSE(main_->windowIcon().isNull());
    std::vector<bool> iconShown;
    for (const char* command : {"mnuOptionsSelectCat", "mnuHelpAbout"}) {
        const QString name = QString::fromLatin1(command) == QStringLiteral("mnuHelpAbout")
                                 ? QStringLiteral("About")
                                 : QStringLiteral("SelectCat");
        WhenModalOpens(name, [&iconShown](QWidget* dialog) {
            iconShown.push_back(!dialog->windowIcon().isNull());
            dialog->close();
        });
        Action(command)->trigger();
    }
    // Two entries prove that both dialogs did open; a dialog that never appeared would leave the
    // list short and not merely false.
    EXPECT_EQ(iconShown, (std::vector<bool>{true, true}));
}

}  // namespace
