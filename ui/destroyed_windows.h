// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <cstdint>
#include <set>

// Another X client may destroy one of the game's windows (a window closer, a task manager).
// Qt goes on as if the window were still there, so a modal box would wait for an answer that
// no key can give any more. This filter closes such a window as its close box would: a box or
// dialog ends with its Cancel or close answer, the main window closes, which ends the program.
// The X errors that Qt's own requests on the vanished window then cause are expected, and not
// passed on. Install one per application with QCoreApplication::installNativeEventFilter.
class DestroyedWindowCloser : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    // X windows of the game that another client destroyed.
    std::set<std::uint32_t> vanished_;
};
