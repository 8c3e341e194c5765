// SPDX-License-Identifier: MIT
#include "limits/start_up_limits.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cerrno>

namespace {

// Past this many free descriptors nobody runs short, and the count need not be made.
constexpr rlim_t kPlentyOfFiles = 4096;

// The descriptors below limit that are free; the inherited ones take their numbers.
rlim_t FreeDescriptors(rlim_t limit) {
    // Probes each number below limit, so the cost grows with the limit; the caller goes no further
    // than kPlentyOfFiles.
    rlim_t used = 0;
    for (rlim_t fd = 0; fd < limit; ++fd) {
        // F_GETFD only reads a flag and changes nothing. EBADF alone means the number is free;
        // another error still counts as used.
        if (::fcntl(static_cast<int>(fd), F_GETFD) != -1 || errno != EBADF)
            ++used;
    }
    return limit - used;
}

// Returns nothing when the limit cannot be read, so an unknown limit does not stop the start.
std::optional<std::string> OpenFilesProblem(std::size_t needed, const std::string& who) {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return std::nullopt;
    // A process may raise its soft limit up to the hard one without privileges. If that fails,
    // files keeps the old values and the check goes on with them.
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            files = raised;
    }
    if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= kPlentyOfFiles)
        return std::nullopt;
    const rlim_t free = FreeDescriptors(files.rlim_cur);
    if (free >= needed)
        return std::nullopt;
    // Descriptors in use plus those needed: with a limit of 256, 10 free and 20 needed, this gives
    // 246 + 20 = 266.
    const rlim_t wanted = files.rlim_cur - free + needed;
    return who + " cannot start: the system lets it have only " + std::to_string(files.rlim_cur) +
           " files open at once, and it needs " + std::to_string(wanted) +
           ". Raise the limit (for example with \"ulimit -n " + std::to_string(wanted) +
           "\") and start it again.";
}

std::optional<std::string> StackProblem(std::size_t needed, const std::string& who) {
    rlimit stack{};
    if (::getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
        stack.rlim_cur >= needed)
        return std::nullopt;
    if (stack.rlim_max == RLIM_INFINITY || stack.rlim_max >= needed) {
        rlimit raised = stack;
        // Raised only to the need, not to the hard limit. The main thread's stack grows on demand
        // against the soft limit, so the new value counts for the running process.
        raised.rlim_cur = needed;
        if (::setrlimit(RLIMIT_STACK, &raised) == 0) {
            // The threads' default size was taken from the old limit when the program started.
            pthread_attr_t defaults;
            if (::pthread_getattr_default_np(&defaults) == 0) {
                std::size_t size = 0;
                // A default that is already large enough is left alone.
                if (::pthread_attr_getstacksize(&defaults, &size) == 0 && size < needed &&
                    ::pthread_attr_setstacksize(&defaults, needed) == 0)
                    ::pthread_setattr_default_np(&defaults);
                ::pthread_attr_destroy(&defaults);
            }
            return std::nullopt;
        }
    }
    const auto kib = [](rlim_t bytes) { return std::to_string(bytes / 1024); };
    return who + " cannot start: the system gives it a stack of only " + kib(stack.rlim_cur) +
           " KiB, and it needs " + kib(needed) +
           " KiB. Raise the limit (for example with \"ulimit -s " + kib(needed) +
           "\") and start it again.";
}

}  // namespace

// The stack comes first; when it fails, the open files limit is neither checked nor raised, and
// one problem is reported.
std::optional<std::string> RaiseLimitsFor(const LimitNeeds& needs, const std::string& who) {
    if (auto problem = StackProblem(needs.stackBytes, who))
        return problem;
    return OpenFilesProblem(needs.openFiles, who);
}
