// SPDX-License-Identifier: MIT
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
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
