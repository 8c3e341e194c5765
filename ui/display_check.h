// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// Lets the application object come up where no display can be reached, so that Qt takes its
// own options and --help and --version answer all the same; the game then ends in words instead
// of Qt's abort. Make one before the application object, on the same argc and argv, and ask
// MissingDisplay() once the object exists. Until then what Qt tells is held back: a player who
// asked for help, or who has no display, reads one answer and not Qt's attempts.
class DisplayCheck {
  public:
    DisplayCheck(int argc, char** argv);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Once the application object exists: the line for the player when none of the platforms
    // the session asks for could be reached, nothing when the window can be shown. Gives
    // QT_QPA_PLATFORM back its own value.
    std::optional<std::string> MissingDisplay();

    // What Qt said while held back goes out now, and from then on as it comes; or, for a program
    // that ends with a message of its own, it is dropped, and so is what Qt says on the way out.
    void ReleaseMessages();
    void DropMessages();

  private:
    bool requestedFallback_ = false;
    std::optional<std::string> platformVariable_;
};

// What the player reads, from the display variables of the session (either may be null).
std::string NoDisplayMessage(const char* x11Display, const char* waylandDisplay);
