// SPDX-License-Identifier: MIT
// A long session through the real window (offscreen, sounds off): 10,000 puzzles of clicked
// hits and misses, solves with their "You Won!!" box, game overs followed by File > New Game,
// and the notice that every phrase has been played. Prints the resident memory after 100
// puzzles and every 1,000 up to 10,000; exits 1 when it grew by 1 MiB or more after puzzle 100.
// Run by hand: build/bench/ui/long_session_bench [PUZZLES]

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ui/bench_window.h"

namespace {

// Answers every message box with OK as soon as it shows, from inside its own event loop.
class MessageAnswerer : public QObject {
  public:
    int answered = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                ++answered;
                QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
            }
        }
        return false;
    }
};

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Phrases that leave enough letters unused for ten misses. Fewer than a game's puzzles, so
// the history runs out and starts over within a game.
const std::vector<std::string> kPhrases = {
    "BIG RED BARN", "A CUP OF TEA", "OPEN DOOR", "BLUE MOON", "HOT SAUCE",
};

class Session {
  public:
    explicit Session(Main& window) : window_(window) {
        for (int i = 0; i < 26; ++i)
            letters_[i] = window.findChild<QLabel*>(QStringLiteral("lblLetter%1").arg(i));
        newGame_ = window.findChild<QAction*>(QStringLiteral("mnuFileNew"));
    }

    // Eight puzzles a game: seven solved, three of them after a miss, then a game over.
    void PlayPuzzle(int number) {
        const int inGame = number % 8;
        if (inGame == 7) {
            LoseGame();
            return;
        }
        if (inGame % 2 == 1)
            Click(FirstLetter(false));
        const int before = window_.TheGame().Facts().correctCount;
        while (window_.TheGame().Facts().correctCount == before)
            Click(FirstLetter(true));
    }

  private:
    void LoseGame() {
        while (window_.TheGame().Facts().outcome != PuzzleOutcome::GameOver)
            Click(FirstLetter(false));
        // The spelled "Game Over", without waiting for the timer's ticks.
        for (int tick = 0; tick < 12; ++tick)
            window_.TheGame().GameOverTick();
        newGame_->trigger();
        QCoreApplication::processEvents();
    }

    // The first letter still enabled that is (or is not) in the phrase.
    int FirstLetter(bool inPhrase) const {
        const std::string phrase = window_.TheGame().Facts().phrase;
        for (int i = 0; i < 26; ++i) {
            const bool occurs = phrase.find(static_cast<char>('A' + i)) != std::string::npos;
            if (occurs == inPhrase && letters_[i]->isEnabled())
                return i;
        }
        return -1;
    }

    void Click(int index) {
        if (index < 0) {
            std::fprintf(stderr, "long_session_bench: no letter left to click\n");
            std::exit(2);
        }
        QTest::mouseClick(letters_[index], Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    Main& window_;
    QLabel* letters_[26] = {};
    QAction* newGame_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int puzzles = argc > 1 ? std::atoi(argv[1]) : 10000;
    constexpr int kEarly = 100;
    if (puzzles <= kEarly) {
        std::fprintf(stderr, "usage: long_session_bench [PUZZLES over %d]\n", kEarly);
        return 2;
    }

    MessageAnswerer answerer;
    app.installEventFilter(&answerer);
    BenchWindow bench(kPhrases);
    Main& window = bench.Window();
    if (!bench.Start()) {
        std::fprintf(stderr, "long_session_bench: start-up failed\n");
        return 2;
    }

    Session session(window);
    long early = 0;
    for (int number = 0; number < puzzles; ++number) {
        session.PlayPuzzle(number);
        // Every thousand too, so a slow leak shows as a steady rise, not only in the total.
        if (number + 1 == kEarly || (number + 1) % 1000 == 0) {
            const long resident = ResidentKib();
            std::printf("resident after %5d puzzles: %ld KiB\n", number + 1, resident);
            if (number + 1 == kEarly)
                early = resident;
        }
    }
    const long late = ResidentKib();
    std::printf("growth from %d to %d puzzles: %ld KiB (%d message boxes answered)\n", kEarly,
                puzzles, late - early, answerer.answered);
    return late - early < 1024 ? 0 : 1;
}
