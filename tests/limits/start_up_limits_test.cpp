// SPDX-License-Identifier: MIT
#include "limits/start_up_limits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

// The stack limit is set in bytes, while the messages and the ulimit command speak of KiB.
constexpr std::size_t kKiB = 1024;

// Runs body in a child under the limit (soft, hard) of resource, and returns what it wrote.
std::string InChild(int resource, rlim_t soft, rlim_t hard,
                    const std::function<std::string()>& body) {
    // A limit belongs to the whole process, and an ordinary process cannot raise a hard limit it
    // has lowered. So each case runs in a child, and its answer comes back as text through this
    // pipe.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // Out of the way of the descriptors a case opens or closes, and above its limit.
        constexpr int kAnswer = 100;
        ::dup2(pipe[1], kAnswer);
        ::close(pipe[1]);
        // Set only after the pipe has moved to descriptor 100: under a limit of 14, dup2 to 100
        // would fail, but a descriptor already open above the limit keeps working.
        const rlimit limit{soft, hard};
        const std::string said =
            ::setrlimit(resource, &limit) == 0 ? body() : std::string("limit not set");
        // The child then leaves through _exit, so it neither runs the remaining tests nor flushes
        // output buffers inherited from the parent.
        [[maybe_unused]] const auto written = ::write(kAnswer, said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    // Reads until end of file, which comes once the child has ended, because the parent has closed
    // its own writing end. Reading before waitpid keeps a long answer from blocking the child on a
    // full pipe.
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}

// Asks for the limit of the calling process, so inside a body this is the child's.
rlim_t Soft(int resource) {
    rlimit limit{};
    ::getrlimit(resource, &limit);
    return limit.rlim_cur;
}

rlim_t Hard(int resource) {
    rlimit limit{};
    ::getrlimit(resource, &limit);
    return limit.rlim_max;
}

// Opens descriptors until count are open below the limit, so that the figure is known.
void HoldOpen(int count) {
    // Closed descriptors below count are filled with copies of descriptor 0, which must be open
    // itself.
    for (int fd = 0; fd < count; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1)
            ::dup2(0, fd);
    }
    // Stops at 63, so the answer's descriptor 100 stays open.
    for (int fd = count; fd < 64; ++fd)
        ::close(fd);
}

TEST(OpenFilesLimit, ASoftLimitIsRaisedToTheHardOne) {
    const rlim_t hard = Hard(RLIMIT_NOFILE);
    const std::string said = InChild(RLIMIT_NOFILE, 14, hard, [] {
        // The first figure is the number of files still to be opened, the second the stack size in
        // bytes; 0 asks for nothing.
        const auto problem = RaiseLimitsFor({20, 0}, "Quiz");
        return problem.value_or("") + "|" + std::to_string(Soft(RLIMIT_NOFILE));
    });
    // Nothing before the bar means no problem was reported. The hard limit is the machine's own
    // and must leave room for the 20 files.
    EXPECT_EQ(said, std::string("|").append(std::to_string(hard)));
}

TEST(OpenFilesLimit, ALowHardLimitIsNamedWithTheFigureToSet) {
    const std::string said = InChild(RLIMIT_NOFILE, 14, 14, [] {
        // The 4 descriptors held plus the 20 wanted give the 24 in the message.
        HoldOpen(4);
        return RaiseLimitsFor({20, 0}, "Quiz").value_or("nothing");
    });
    EXPECT_EQ(said,
              "Quiz cannot start: the system lets it have only 14 files open at once, and it needs "
              "24. Raise the limit (for example with \"ulimit -n 24\") and start it again.");
}

TEST(OpenFilesLimit, EnoughFreeDescriptorsAreEnough) {
    // The exact boundary: 4 held and 20 wanted just fit into 24.
    const std::string said = InChild(RLIMIT_NOFILE, 24, 24, [] {
        HoldOpen(4);
        return RaiseLimitsFor({20, 0}, "Quiz").value_or("nothing");
    });
    EXPECT_EQ(said, "nothing");
}

TEST(StackLimit, SmallSoftLimitIsRaisedForMainAndNewThreads) {
    const std::string said = InChild(RLIMIT_STACK, 96 * kKiB, Hard(RLIMIT_STACK), [] {
        const auto problem = RaiseLimitsFor({0, 1024 * kKiB}, "Quiz");
        pthread_attr_t defaults;
        // Stays 0 if the default attributes cannot be read, which then shows as "threads small".
        std::size_t size = 0;
        if (::pthread_getattr_default_np(&defaults) == 0) {
            ::pthread_attr_getstacksize(&defaults, &size);
            ::pthread_attr_destroy(&defaults);
        }
        return problem.value_or("") + "|" + std::to_string(Soft(RLIMIT_STACK) / kKiB) + "|" +
               (size >= 1024 * kKiB ? "threads too" : "threads small");
    });
    // The soft limit rises from 96 KiB to the 1024 KiB asked for, not to the hard limit.
    EXPECT_EQ(said, "|1024|threads too");
}

TEST(StackLimit, AHardLimitBelowTheNeedIsNamed) {
    // With the hard limit at 96 KiB too, there is no room to raise the soft one.
    const std::string said = InChild(RLIMIT_STACK, 96 * kKiB, 96 * kKiB, [] {
        return RaiseLimitsFor({0, 1024 * kKiB}, "Quiz").value_or("nothing");
    });
    EXPECT_EQ(said,
              "Quiz cannot start: the system gives it a stack of only 96 KiB, and it needs 1024 "
              "KiB. Raise the limit (for example with \"ulimit -s 1024\") and start it again.");
}

}  // namespace
