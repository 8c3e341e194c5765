// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/findings.h"

#include <algorithm>

#include "phrases/text_encoding.h"

std::string FormatFinding(const Finding& finding, bool labelled) {
    std::string text = finding.file;
    if (finding.line > 0) {
        text += ':';
        text += std::to_string(finding.line);
        if (finding.column > 0)
            text += ':' + std::to_string(finding.column);
    }
    text += ": ";
    if (finding.record > 0)
        text += "record " + std::to_string(finding.record) + ": ";
    if (labelled)
        text += finding.severity == Finding::Severity::Error ? "error: " : "warning: ";
    // Paths come from the command line and names from files: neither may act on the terminal.
    return PrintableFileName(text + finding.message);
}

long CountErrors(const std::vector<Finding>& findings) {
    return std::count_if(findings.begin(), findings.end(), [](const Finding& finding) {
        return finding.severity == Finding::Severity::Error;
    });
}

// Whatever is not an error is counted as a warning, which holds while Severity has just two
// values.
long CountWarnings(const std::vector<Finding>& findings) {
    return static_cast<long>(findings.size()) - CountErrors(findings);
}
