// SPDX-License-Identifier: MIT
#include "ui/fault_guard.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "game/game_view.h"
#include "ui/message_box.h"

namespace {

// Built on first use, so the default is in place whenever it is asked for; SetFaultAction replaces
// it through this reference.
std::function<void(const std::string&)>& FaultAction() {
    static std::function<void(const std::string&)> action = EndWithFault;
    return action;
}

}  // namespace

ScaffleApplication::ScaffleApplication(int& argc, char** argv) : QApplication(argc, argv) {
    installNativeEventFilter(&destroyedWindows_);
}

bool ScaffleApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        FaultAction()(FaultMessage(std::current_exception()));
    }
    // Reached only when a replaced action returns, since EndWithFault does not; the event then
    // counts as unhandled.
    return false;
}

void ScaffleApplication::SetFaultAction(std::function<void(const std::string& message)> action) {
    // An empty function restores the default, so notify never calls an empty one, which would
    // throw inside its handler.
    FaultAction() = action ? std::move(action) : EndWithFault;
}

std::string FaultMessage(std::exception_ptr fault) {
    std::string problem = "an unknown error";
    try {
        // Rethrown to learn its type, so fault must not be null. bad_alloc is caught ahead of its
        // base, std::exception, which would otherwise take it.
        std::rethrow_exception(std::move(fault));
    } catch (const std::bad_alloc&) {
        problem = "there is not enough memory";
    } catch (const std::exception& error) {
        problem = error.what();
    } catch (...) {
    }
    return "Scaffle 95 met a problem it cannot go on from, and has to close:\r\n\r\n" + problem;
}

void EndWithFault(const std::string& message) {
    // The box may fail too when memory has run out; the terminal still hears of it.
    std::fprintf(stderr, "%s\n", message.c_str());
    try {
        ShowMessageBox(nullptr, message, MessageStyle::OkOnlyCritical, "Scaffle 95");
    } catch (...) {
    }
    // _Exit runs no destructors or exit handlers and may leave buffered output unwritten, so every
    // stream is flushed first.
    std::fflush(nullptr);
    std::_Exit(1);
}
