// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <exception>
#include <functional>
#include <string>

#include "ui/destroyed_windows.h"

// The program's application object. An exception that escapes an event handler would end the
// process without a word; here it is caught, named to the player in a box, and the program
// ends with status 1. A window that another X client destroys is closed as by its close box.
class ScaffleApplication : public QApplication {
  public:
    ScaffleApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // What a caught exception leads to, given the text for the player; EndWithFault unless
    // replaced (tests record it instead).
    static void SetFaultAction(std::function<void(const std::string& message)> action);

  private:
    DestroyedWindowCloser destroyedWindows_;
};

// The text that tells the player what went wrong, from an exception caught as current.
std::string FaultMessage(std::exception_ptr fault);

// Shows message in a modal box, then ends the process at once with status 1.
[[noreturn]] void EndWithFault(const std::string& message);
