// SPDX-License-Identifier: MIT
// Random events on the real main window, offscreen: clicks anywhere, typed keys with and
// without modifiers, the shortcuts, the menus and both dialogs, every box answered at random by
// one of its ways out. Everything but File > Exit. After each event the window must agree with
// the game. A watchdog thread ends the run when one event takes over 5 s (a box nobody can
// close, a hang), and after each event no box may be left open. Seeded: "scripts/monkey COUNT
// SEED" repeats a run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include "game/measuring_board.h"
#include "game/phrase_board.h"
#include "game/phrase_source.h"
#include "phrases/records.h"
#include "tests/support/data_files.h"
#include "tests/support/monkey_run.h"
#include "tests/support/seeded_random.h"
#include "tests/support/temp_dir.h"
#include "ui/board_canvas.h"
#include "ui/main_window.h"
#include "ui/twips.h"

namespace {

using Clock = std::chrono::steady_clock;

// The data files' picker, noting the misses at the start of each set-up: the letters
// disabled since then that are not in the phrase are this puzzle's misses.
class NotingPicker : public PhraseSource {
  public:
    NotingPicker(const std::string& dir, const CategoryFlags& flags, RandomSource& random)
        : inner_(dir, flags, random) {}

    // Counts the misses of the running game. It can be set only once Main exists, and Main needs
    // the picker to be built, so WindowMonkey fills it in afterwards. No phrase may be drawn
    // before that: calling an empty std::function throws.
    std::function<std::int16_t()> wrongCount;
    // Misses carry over from a solved puzzle to the next. With 2 at set-up and 5 now, the current
    // phrase accounts for 3.
    std::int16_t wrongAtSetUp = 0;

    void NewPhrase() override {
        // Read before the draw. For a new game the later check holds only if the count is back at
        // 0 by the time the game asks for a phrase.
        wrongAtSetUp = wrongCount();
        inner_.NewPhrase();
    }
    std::string GetPhrase() const override { return inner_.GetPhrase(); }
    std::string GetCategory() const override { return inner_.GetCategory(); }
    // Both ways of drawing a phrase must take the note, or the misses of the puzzle before would
    // be charged to the new one.
    bool NewPhraseExcept(const std::function<bool(std::string_view)>& isUnwanted) override {
        wrongAtSetUp = wrongCount();
        return inner_.NewPhraseExcept(isUnwanted);
    }

  private:
    ScafflePhraseSource inner_;
};

// Ends the process when one event runs over its time: the event loop may be stuck, so nothing
// on the UI thread could report it.
class Watchdog {
  public:
    explicit Watchdog(std::string run) : run_(std::move(run)), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        // Watch looks at the flag between sleeps, so the join waits about 100 ms at most.
        stop_ = true;
        thread_.join();
    }

    // The event, its name and its start time change under one lock. Otherwise Watch could pair a
    // new event with an old start time and end a healthy run.
    void Begin(std::uint64_t event, const std::string& what) {
        std::lock_guard lock(mutex_);
        event_ = event;
        what_ = what;
        started_ = Clock::now();
        busy_ = true;
    }
    void End() {
        std::lock_guard lock(mutex_);
        busy_ = false;
    }
    // End leaves this name in place, so a report may name a box that was closed some events ago.
    void NoteModal(const std::string& name) {
        std::lock_guard lock(mutex_);
        modal_ = name;
    }

  private:
    void Watch() {
        while (!stop_) {
            // Sleeps before taking the lock, so Begin, End and NoteModal on the UI thread are held
            // up only for the short check. An event that hangs is reported about 5 to 5.1 s after
            // its Begin.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::lock_guard lock(mutex_);
            if (busy_ && Clock::now() - started_ > std::chrono::seconds(5)) {
                std::fprintf(stderr,
                             "window monkey, %s: event %llu (%s) has taken over 5 s; the last "
                             "window opened was \"%s\"\n",
                             run_.c_str(), static_cast<unsigned long long>(event_), what_.c_str(),
                             modal_.c_str());
                // _Exit flushes no streams, so the report is pushed out first. A normal exit would
                // run clean-up while the UI thread is still stuck in the middle of an event.
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    const std::string run_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    bool busy_ = false;
    std::uint64_t event_ = 0;
    std::string what_;
    std::string modal_;
    Clock::time_point started_;
    // Declared last, because members are built in order of declaration: the thread starts at once
    // and reads the mutex, the flags and the times above.
    std::thread thread_;
};

// Drives one window through a seeded run. Run picks an event by name, Perform sends it, and
// CheckWindow compares labels, board and counts with the game's own facts. Boxes are answered from
// the side: the timer calls AnswerModal while the event that opened the box is still being
// handled.
class WindowMonkey {
  public:
    explicit WindowMonkey(const MonkeyRun& run)
        : run_(run), engine_(run.seed), random_(run.seed), watchdog_(run.Describe()) {
        WriteProgramDir();
        picker_ = std::make_unique<NotingPicker>(dir_.Path(), flags_, random_);
        main_ = std::make_unique<Main>(dir_.Path(), *picker_, random_, flags_);
        // Only now is there a game to ask; see wrongCount.
        picker_->wrongCount = [this] { return main_->TheGame().WrongCount(); };
        // Stands in for playing the cue. The lambda reads sounds_, which is looked up just below,
        // so nothing may sound before that. Once set, soundsOffPlayed_ stays set, and CheckWindow
        // finds it after the event.
        main_->SetPlayWave([this](const std::string& path) {
            played_ += 1;
            soundsOffPlayed_ |= !sounds_->isChecked() && path.ends_with("draw.wav");
        });
        // Reaching the program's end only sets a flag here, so the run can fail with the event
        // that led there.
        main_->SetProgramEnd([this] { exitReached_ = true; });
        sounds_ = main_->findChild<QAction*>(QStringLiteral("mnuSounds"));
        for (int i = 0; i < 26; ++i)
            letters_[i] = main_->findChild<QLabel*>(QStringLiteral("lblLetter%1").arg(i));
        board_ = main_->findChild<BoardCanvas*>(QStringLiteral("picBoard"));
        // A modal box runs its own event loop, in which this timer goes on ticking. Without it
        // Perform would not return from an event that opens such a box. It starts before the
        // window is shown, so a box at start-up is answered too.
        answerer_.setInterval(5);
        QObject::connect(&answerer_, &QTimer::timeout, [this] { AnswerModal(); });
        answerer_.start();
    }

    void Run() {
        ASSERT_TRUE(main_->ShowAndStartUp()) << run_.Describe();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
        for (std::uint64_t n = 1; n <= run_.actions; ++n) {
            const std::string what = NextEventName();
            watchdog_.Begin(n, what);
            Perform(what);
            // Delivers what the event left in the queue, so the checks see its full effect.
            QCoreApplication::processEvents();
            // Done before End, so a menu that will not close also falls under the watchdog's
            // limit.
            CloseMenus();
            watchdog_.End();
            // A failed ASSERT leaves only the function it stands in. Without this wrapper the loop
            // would go on sending events after a failed check.
            ASSERT_NO_FATAL_FAILURE(CheckWindow(n, what));
        }
        std::printf("window monkey: %llu events, %d boxes and dialogs answered, %d sounds\n",
                    static_cast<unsigned long long>(run_.actions), answered_, played_);
    }

  private:
    void WriteProgramDir() {
        // The phrases include awkward cases: a word of one letter, a digit and a hyphen, asterisks
        // between letters, and \xC9, which is É in Windows-1252 and has no letter label of its
        // own.
        WriteBytes(dir_.File("sfcat.sfc"), CategoryFileBytes({{"Person", "person.sfp", "On"},
                                                              {"Thing", "thing.sfp", ""},
                                                              {"Place", "place.sfp", ""},
                                                              {"Movies", "movies.sfp", ""},
                                                              {"T.V. Shows", "tv.sfp", ""}}));
        WriteBytes(dir_.File("person.sfp"), PhraseFileBytes({"ABE LINCOLN", "I"}));
        WriteBytes(dir_.File("thing.sfp"), PhraseFileBytes({"CAT", "A-1 SAUCE"}));
        WriteBytes(dir_.File("place.sfp"), PhraseFileBytes({"CAF\xC9", "ROME"}));
        WriteBytes(dir_.File("movies.sfp"), PhraseFileBytes({"JAWS", "M*A*S*H"}));
        WriteBytes(dir_.File("tv.sfp"), PhraseFileBytes({"DALLAS", "QUIZ KIDS"}));
    }

    // Gives 0 to n - 1, so Roll(4) is 0, 1, 2 or 3. n must not be 0, as the remainder would then
    // be undefined.
    unsigned Roll(unsigned n) { return static_cast<unsigned>(engine_() % n); }

    std::string NextEventName() {
        // Repeated names are weights. Of the 20 entries 4 are "click letter", so it comes up about
        // one time in five, and "about" one in twenty.
        static const char* const kEvents[] = {
            "click letter",
            "click letter",
            "click letter",
            "click letter",
            "click anywhere",
            "click anywhere",
            "type",
            "type",
            "type",
            "type",
            "type letter",
            "type letter",
            "ctrl+n",
            "ctrl+s",
            "menu",
            "menu",
            "select categories",
            "about",
            "wait",
            "right click",
        };
        return kEvents[Roll(std::size(kEvents))];
    }

    void Perform(const std::string& what) {
        if (what == "click letter") {
            QTest::mouseClick(letters_[Roll(26)], Qt::LeftButton);
        } else if (what == "click anywhere" || what == "right click") {
            const QPoint at(static_cast<int>(Roll(static_cast<unsigned>(main_->width()))),
                            static_cast<int>(Roll(static_cast<unsigned>(main_->height()))));
            // QTest sends the click straight to the widget it is given, so the child under the
            // point has to be found here and the point turned into that child's coordinates. Where
            // no child lies, the window itself is clicked.
            QWidget* target = main_->childAt(at);
            if (!target)
                target = main_.get();
            QTest::mouseClick(target, what == "right click" ? Qt::RightButton : Qt::LeftButton,
                              Qt::NoModifier, target->mapFrom(main_.get(), at));
        } else if (what == "type" || what == "type letter") {
            TypeKey(what == "type letter");
        } else if (what == "ctrl+n") {
            QTest::keyClick(main_.get(), Qt::Key_N, Qt::ControlModifier);
        } else if (what == "ctrl+s") {
            QTest::keyClick(main_.get(), Qt::Key_S, Qt::ControlModifier);
        } else if (what == "menu") {
            UseMenu();
        } else if (what == "select categories") {
            main_->findChild<QAction*>(QStringLiteral("mnuOptionsSelectCat"))->trigger();
        } else if (what == "about") {
            main_->findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
        } else if (what == "wait") {
            // Lets the game-over timer tick.
            QTest::qWait(static_cast<int>(Roll(250)));
        }
    }

    void TypeKey(bool letterOnly) {
        static const Qt::Key kKeys[] = {Qt::Key_Return, Qt::Key_Escape,    Qt::Key_Space,
                                        Qt::Key_Tab,    Qt::Key_Backspace, Qt::Key_F1,
                                        Qt::Key_Left,   Qt::Key_Down,      Qt::Key_1,
                                        Qt::Key_Minus,  Qt::Key_Eacute,    Qt::Key_Alt};
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (!letterOnly) {
            // 0 is Shift, 1 Ctrl and 2 Alt, while 3 to 9 leave the key plain: seven keys in ten.
            const unsigned roll = Roll(10);
            modifiers = roll == 0   ? Qt::ShiftModifier
                        : roll == 1 ? Qt::ControlModifier
                        : roll == 2 ? Qt::AltModifier
                                    : Qt::NoModifier;
        }
        // The focus may be nowhere or in another window; the key then goes to the main window.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != main_.get())
            target = main_.get();
        // With letterOnly the roll is skipped and a letter is sure. Otherwise two in three are
        // letters and the rest come from kKeys.
        if (letterOnly || Roll(3) > 0) {
            const char letter = static_cast<char>((Roll(2) ? 'a' : 'A') + Roll(26));
            QTest::keyClick(target, letter, modifiers);
        } else {
            QTest::keyClick(target, kKeys[Roll(std::size(kKeys))], modifiers);
        }
    }

    // Opens one of the menus and either closes it or clicks one of its items, never Exit.
    void UseMenu() {
        static const char* const kMenus[] = {"mnuFile", "mnuOptions", "mnuHelp"};
        auto* menu = main_->findChild<QMenu*>(QString::fromLatin1(kMenus[Roll(3)]));
        // popup returns at once, where exec would wait for a choice. The short wait lets the menu
        // appear before its items are located and clicked.
        menu->popup(main_->mapToGlobal(QPoint(10, 20)));
        QTest::qWait(1);
        std::vector<QAction*> items;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->objectName() != QStringLiteral("mnuFileExit"))
                items.push_back(action);
        }
        // One time in four the menu is left with Escape, as it is when it has nothing to click.
        if (Roll(4) == 0 || items.empty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        QAction* item = items[Roll(static_cast<unsigned>(items.size()))];
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(item).center());
    }

    void CloseMenus() {
        // Closing one popup can leave another beneath it active, so this goes on until none is
        // left.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Closes the box or dialog on top the way a player might: a button, a key or the frame.
    void AnswerModal() {
        // Most ticks find nothing open and return before any Roll. They must not draw from
        // engine_, or the number of idle ticks, which depends on timing, would change the events
        // that follow.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Noted before the answer is tried, so if closing the box hangs, the watchdog can name it.
        watchdog_.NoteModal(modal->objectName().toStdString() + " \"" +
                            modal->windowTitle().toStdString() + "\"");
        // Counts tries: a box still open after this one is met again at a later tick and gets a
        // new roll.
        ++answered_;
        const QString name = modal->objectName();
        if (name == QStringLiteral("SelectCat")) {
            const auto boxes = modal->findChildren<QCheckBox*>();
            // Clicks 0 to 4 boxes. The same one may come up twice, which undoes the first click,
            // and the dialog may be left with nothing ticked.
            for (unsigned i = Roll(5); i > 0; --i)
                QTest::mouseClick(boxes[Roll(static_cast<unsigned>(boxes.size()))], Qt::LeftButton);
        }
        switch (Roll(4)) {
            case 0:
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    const auto buttons = box->buttons();
                    buttons[static_cast<int>(Roll(static_cast<unsigned>(buttons.size())))]->click();
                } else if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                }
                break;
            case 1:
                QTest::keyClick(modal, Qt::Key_Escape);
                break;
            case 2:
                QTest::keyClick(modal, Qt::Key_Return);
                break;
            default:
                modal->close();
                break;
        }
    }

    std::string Where(std::uint64_t n, const std::string& what) const {
        return run_.Describe() + ", after event " + std::to_string(n) + " (" + what + "): ";
    }

    // Whether the board shows ink where the letter of a cell goes, above its underscore. Only
    // the middle of the cell counts: a wide letter such as W reaches into the next cell.
    bool CellHasInk(float cellX, float cellY) const {
        const QImage& drawing = board_->Drawing();
        const double scale = drawing.devicePixelRatio();
        const QFontMetricsF metrics(board_->font());
        const float width = board_->TextWidth("_");
        // Cells are in twips, 15 to a pixel. With cellX 300 and an underscore 150 wide, left is
        // (300 + 45) / 15 = 23 and right (300 + 120) / 15 = 28. The loops multiply by scale, as
        // the drawing may have more device pixels than logical ones.
        const double left = (cellX + 0.3 * width) / 15.0, right = (cellX + 0.8 * width) / 15.0;
        const double top = cellY / 15.0 + 0.35 * metrics.ascent();
        // Stops short of the baseline, which lies one ascent below the cell's top, so that the
        // underscore does not count as ink.
        const double bottom = cellY / 15.0 + 0.85 * metrics.ascent();
        for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y) {
            for (int x = static_cast<int>(left * scale); x < static_cast<int>(right * scale); ++x) {
                // Points off the drawing count as blank. Any shade other than pure white is ink,
                // so smoothed edges count too.
                if (drawing.valid(x, y) && drawing.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
            }
        }
        return false;
    }

    // Where the cells of phrase lie on the board: its layout measured in the board's font, with
    // the board's line height (the font's height).
    PhraseCells CellsOnTheBoard(const std::string& phrase) const {
        // Measured for the drawing as paint device, so the line height follows its resolution and
        // not the screen's.
        const QFontMetricsF metrics(board_->font(), &board_->Drawing());
        MeasuringBoard measure([this](std::string_view text) { return board_->TextWidth(text); },
                               static_cast<float>(PixelsToTwips(metrics.height())));
        PhraseCells cells;
        LayOutPhrase(measure, phrase, cells);
        return cells;
    }

    void CheckWindow(std::uint64_t n, const std::string& what) {
        ASSERT_FALSE(exitReached_) << Where(n, what) << "File > Exit was reached";
        // The text after << is evaluated only when the assertion fails, and then the widget is not
        // null.
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr)
            << Where(n, what) << "a box was left open: "
            << QApplication::activeModalWidget()->objectName().toStdString();
        ASSERT_FALSE(soundsOffPlayed_) << Where(n, what) << "a cue sounded with sounds off";
        const Game& game = main_->TheGame();
        const std::int16_t wrong = game.WrongCount();
        ASSERT_TRUE(wrong >= 0 && wrong <= 10) << Where(n, what) << "WrongCount " << wrong;
        const BoardFacts facts = game.Facts();
        const bool over = facts.outcome == PuzzleOutcome::GameOver;
        // Holds both ways: the game is over at the tenth miss, and not before.
        ASSERT_EQ(over, wrong == 10) << Where(n, what);

        const bool playing = facts.hasPuzzle && !over;
        const std::string& phrase = facts.phrase;
        const PhraseCells cells = CellsOnTheBoard(phrase);
        int missedLetters = 0;
        for (int i = 0; i < 26; ++i) {
            const char letter = static_cast<char>('A' + i);
            const bool inPhrase = phrase.find(letter) != std::string::npos;
            bool guessed = false;
            if (inPhrase) {
                // revealed counts from 1 and the string from 0: in "CAT" the T is phrase[2] and
                // revealed[3]. One shown cell is enough to count the letter as guessed.
                for (std::size_t p = 1; p <= phrase.size(); ++p)
                    guessed |= phrase[p - 1] == letter && facts.revealed[p];
            } else {
                // A letter outside the phrase leaves no mark on the board, so its label is the
                // only sign of a guess. During play the assertion below therefore says nothing
                // about such letters; the count of misses checks them instead. Once play is over
                // it demands that they be disabled.
                guessed = !letters_[i]->isEnabled();
                missedLetters += guessed ? 1 : 0;
            }
            ASSERT_EQ(letters_[i]->isEnabled(), playing && !guessed)
                << Where(n, what) << "the letter " << letter << " in \"" << phrase << "\"";
        }
        // When no puzzle is being played all labels are disabled, and the count would take in each
        // letter absent from the phrase: 23 for "CAT".
        if (playing) {
            ASSERT_EQ(missedLetters, wrong - picker_->wrongAtSetUp)
                << Where(n, what) << "the disabled letters are not the misses of \"" << phrase
                << "\"";
        }
        // The gallows begins at x = 4500; cells that far right share its pixels.
        for (std::size_t p = 1; p <= phrase.size() && facts.hasPuzzle; ++p) {
            // Only A to Z are compared with revealed; digits, marks and accented bytes are passed
            // over. p counts from 1, whereas CellX and CellY count from 0 like the string.
            const char c = phrase[p - 1];
            if (c < 'A' || c > 'Z' || cells.CellX[p - 1] > 4300)
                continue;
            // Fails both for a guessed letter that was not drawn and for a hidden one that shows,
            // such as ink left from the puzzle before.
            ASSERT_EQ(CellHasInk(cells.CellX[p - 1], cells.CellY[p - 1]), bool(facts.revealed[p]))
                << Where(n, what) << "cell " << p << " of \"" << phrase << "\" on the board";
        }
    }

    const MonkeyRun run_;
    // Kept apart from random_, which serves the game. Though both start from the same seed, the
    // game's draws do not use up numbers meant for choosing events.
    std::mt19937_64 engine_;
    // Declared before the picker and the window, which are given its path, so it is destroyed
    // after them.
    TempDir dir_;
    CategoryFlags flags_;
    SeededRandom random_;
    std::unique_ptr<NotingPicker> picker_;
    std::unique_ptr<Main> main_;
    QAction* sounds_ = nullptr;
    QLabel* letters_[26] = {};
    BoardCanvas* board_ = nullptr;
    QTimer answerer_;
    Watchdog watchdog_;
    int answered_ = 0;
    int played_ = 0;
    bool soundsOffPlayed_ = false;
    bool exitReached_ = false;
};

TEST(WindowMonkeyTest, RandomEventsKeepWindowAndGameInStep) {
    const MonkeyRun run = MonkeyRun::FromEnvironment("window", 300);
    WindowMonkey monkey(run);
    monkey.Run();
}

}  // namespace
