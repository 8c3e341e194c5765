// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// One problem that scaffle-pack reports, tied to a file and, where it can be, to a line of a text
// source or a record of a data file.
struct Finding {
    enum class Severity { Error, Warning };

    Severity severity = Severity::Error;
    std::string file;  // the path as the user gave it
    long line = 0;     // 1-based line of a text source; 0 when none
    long record = 0;   // 1-based record of a data file; 0 when none
    std::string message;
    long column = 0;  // 1-based column of the line, in characters; 0 when none
};

// "FILE:LINE: message", "FILE:LINE:COLUMN: message" or "FILE: record N: message"; with labelled,
// the message is preceded by "error: " or "warning: ".
std::string FormatFinding(const Finding& finding, bool labelled);

long CountErrors(const std::vector<Finding>& findings);
long CountWarnings(const std::vector<Finding>& findings);
