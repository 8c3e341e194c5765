// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"

// What one run of the real scaffle-pack program gave.
struct ToolRun {
    int exitCode;  // -1 when a signal ended it
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the real scaffle-pack program with args. shellPrefix runs first in the same shell, for
// limits and environment ("ulimit -f 8; "); a run is stopped after 60 seconds, so a hang fails.
inline ToolRun RunTool(const std::vector<std::string>& args, const std::string& shellPrefix = "") {
    TempDir capture;
    std::string command = shellPrefix + "exec timeout -s KILL 60 " + ShellQuoted(SCAFFLE_PACK_PATH);
    for (const auto& arg : args) {
        command += ' ';
        command += ShellQuoted(arg);
    }
    command += " >" + ShellQuoted(capture.File("out")) + " 2>" + ShellQuoted(capture.File("err")) +
               " </dev/null";
    const std::string shell = "/bin/sh -c " + ShellQuoted(command);
    const int status = std::system(shell.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return {code == 137 ? -1 : code, ReadBytes(capture.File("out")),
            ReadBytes(capture.File("err"))};
}

// Runs scaffle-pack with the descriptor fd (1 or 2) writing into a pipe that nobody reads any
// more, as "| head -n 1" leaves it; the other one goes to a file. The child starts with
// SIGPIPE at its default, as from a shell. Returns the exit status (-1 for a signal) and the
// other stream.
inline std::pair<int, std::string> RunIntoClosedPipe(
    const std::vector<std::string>& args, int fd,
    const std::vector<std::string>& environment = {}) {
    TempDir capture;
    int ends[2];
    if (::pipe(ends) != 0)
        return {-2, ""};
    ::close(ends[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        const int other = ::open(capture.File("other").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(ends[1], fd);
        ::dup2(other, fd == 1 ? 2 : 1);
        for (const auto& variable : environment)
            ::putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv{const_cast<char*>("scaffle-pack")};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(SCAFFLE_PACK_PATH, argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(capture.File("other"))};
}
