// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "ui/thread_failure.h"

namespace {

// Checks the message handler that EndWhenAThreadCannotStart puts in. A refused thread must end the
// process with code 1 and the reason on stderr, which is tried in a death test's child process.
// Other messages must reach the handler that was there before, so Record stands in for that one
// and gathers them in heard.
QStringList heard;

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
    heard.append(message);
}

// The warning Qt gives when the system refuses it a thread, then waits for that thread.
TEST(ThreadFailureDeathTest, RefusedThreadEndsWithItsReason) {
    // This style runs the test program afresh for the child instead of only forking, so threads of
    // the parent cannot upset it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EndWhenAThreadCannotStart();
            qWarning("QThread::start: Thread creation error (Resource temporarily unavailable)");
        },
        ::testing::ExitedWithCode(1),
        "(^|\n)Scaffle 95 cannot go on: the system lets it start no more threads \\(Resource "
        "temporarily unavailable\\)\\. A limit on the number of processes or on memory has been "
        "reached\\. Close other programs or raise the limit, then start the game again\\.\n$");
}

TEST(ThreadFailureTest, OtherMessagesGoToTheHandlerBefore) {
    // Record goes in first, so that it is the handler before the one under test.
    const QtMessageHandler before = qInstallMessageHandler(Record);
    EndWhenAThreadCannotStart();
    heard.clear();
    qWarning("QThread: Destroyed while thread is still running");
    qInfo("a note");
    qInstallMessageHandler(before);
    EXPECT_EQ(heard, (QStringList{"QThread: Destroyed while thread is still running", "a note"}));
}

TEST(ThreadFailureTest, MessageWithoutReasonHasNoBrackets) {
    EXPECT_EQ(ThreadFailureMessage(""),
              "Scaffle 95 cannot go on: the system lets it start no more threads. A limit on the "
              "number of processes or on memory has been reached. Close other programs or raise "
              "the limit, then start the game again.");
}

}  // namespace
