// SPDX-License-Identifier: MIT
#include "ui/thread_failure.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's own words when a thread does not start; they have not changed since Qt 4.
constexpr char kThreadCreationError[] = "QThread::start: Thread creation error";

QtMessageHandler earlierHandler = nullptr;

void EndOnThreadFailure(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String(kThreadCreationError))) {
        // "... error (Resource temporarily unavailable)": the reason is in the brackets.
        QString reason = message.mid(int(sizeof kThreadCreationError) - 1).trimmed();
        if (reason.startsWith(QLatin1Char('(')) && reason.endsWith(QLatin1Char(')')))
            reason = reason.mid(1, reason.size() - 2);
        // No window can help: the thread that failed may be the one that would show it.
        std::fprintf(stderr, "%s\n",
                     ThreadFailureMessage(reason.toLocal8Bit().toStdString()).c_str());
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (earlierHandler)
        earlierHandler(type, context, message);
}

}  // namespace

std::string ThreadFailureMessage(const std::string& reason) {
    return "Scaffle 95 cannot go on: the system lets it start no more threads" +
           (reason.empty() ? std::string() : " (" + reason + ")") +
           ". A limit on the number of processes or on memory has been reached. Close other "
           "programs or raise the limit, then start the game again.";
}

void EndWhenAThreadCannotStart() {
    earlierHandler = qInstallMessageHandler(EndOnThreadFailure);
}
