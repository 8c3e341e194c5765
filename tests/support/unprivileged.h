// SPDX-License-Identifier: MIT
#pragma once

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

// Root may write where the permission bits say no, so a test of those bits runs its step as
// the unprivileged user "nobody" when the suite runs as root.
class Unprivileged {
  public:
    // True when steps run as another user, whose files the test must hand over with Own().
    static bool Drops() { return ::geteuid() == 0; }

    // Makes path belong to the user the steps run as.
    static void Own(const std::string& path) {
        if (!Drops())
            return;
        const passwd& user = Nobody();
        if (::chown(path.c_str(), user.pw_uid, user.pw_gid) != 0)
            throw std::runtime_error("cannot hand " + path + " to nobody");
    }

    // Runs step, in a child process that has dropped to nobody when the suite runs as root,
    // and returns what it returned.
    static std::string Run(const std::function<std::string()>& step) {
        if (!Drops())
            return step();
        const passwd user = Nobody();
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            throw std::runtime_error("cannot make a pipe");
        const pid_t child = ::fork();
        if (child < 0)
            throw std::runtime_error("cannot fork");
        if (child == 0) {
            ::close(pipeFds[0]);
            if (::setgroups(0, nullptr) != 0 ||
                ::setresgid(user.pw_gid, user.pw_gid, user.pw_gid) ||
                ::setresuid(user.pw_uid, user.pw_uid, user.pw_uid) != 0 || ::geteuid() == 0)
                ::_exit(2);
            OwnEnvironment(user);
            const std::string result = step();
            const bool whole = ::write(pipeFds[1], result.data(), result.size()) ==
                               static_cast<ssize_t>(result.size());
            ::_exit(whole ? 0 : 3);
        }
        ::close(pipeFds[1]);
        std::string result;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            result.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("the step as nobody did not finish (status " +
                                     std::to_string(status) + ")");
        return result;
    }

  private:
    // The caller's session (a root login's runtime folder, home, bus and temporary folder) is
    // not nobody's; the data folders stay those the test chose.
    static void OwnEnvironment(const passwd& user) {
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "DBUS_SESSION_BUS_ADDRESS", "TMPDIR"})
            ::unsetenv(name);
        ::setenv("HOME", user.pw_dir, 1);
    }

    static passwd Nobody() {
        const passwd* user = ::getpwnam("nobody");
        if (user == nullptr)
            throw std::runtime_error("there is no user nobody to drop to");
        return *user;
    }
};
