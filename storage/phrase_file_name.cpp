// SPDX-License-Identifier: MIT
#include "storage/phrase_file_name.h"

#include <algorithm>
#include <filesystem>

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

std::optional<std::string> PhraseFileNameProblem(std::string_view name) {
    // Must come first: front() and back() below need at least one character.
    if (name.empty())
        return "no phrase file is named";
    if (name.find('\0') != std::string_view::npos)
        return "the phrase file name holds a NUL byte";
    if (IsSeparator(name.front()))
        return "the phrase file name is an absolute path";
    if (name.size() >= 2 && name[1] == ':')
        return "the phrase file name starts with a drive";
    if (IsSeparator(name.back()))
        return "the phrase file name ends in a folder, not a file";
    std::size_t start = 0;
    // Only whole steps are compared: "sub/../x" gives "sub", then ".." and is refused, while
    // "a..b" passes. The last step ends at the name's end, so the added 1 carries start past
    // size() and stops the loop.
    while (start <= name.size()) {
        const auto end = std::find_if(name.begin() + start, name.end(), IsSeparator);
        const auto step = name.substr(start, static_cast<std::size_t>(end - name.begin()) - start);
        if (step == "..")
            return "the phrase file name leads out of the program directory";
        start += step.size() + 1;
    }
    return std::nullopt;
}

std::string PhraseFilePath(const std::string& programDir, std::string_view name) {
    std::string path = programDir + "/";
    for (char c : name)
        path += IsSeparator(c) ? '/' : c;
    return path;
}

std::string PhraseFileKey(std::string_view name) {
    // An empty programDir gives "/sub/./tv.sfp"; dropping the first character makes it relative
    // before folding to "sub/tv.sfp". The folding works on the text alone and never looks at the
    // disk.
    return std::filesystem::path(PhraseFilePath("", name).substr(1)).lexically_normal().string();
}
