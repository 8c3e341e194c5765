// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "phrases/categories.h"
#include "phrases/records.h"
#include "phrases/text_encoding.h"
#include "sound/cues.h"
#include "sound/wave_player_module.h"
#include "storage/phrase_file_name.h"
#include "storage/read_only_file.h"

namespace fs = std::filesystem;

// Reads files up to a size limit and judges the names and paths found in a pack. ReadFileStart
// does the reading for the other two readers, which differ in how they treat a longer file:
// ReadRecordsTheGameReads cuts it off, ReadWholeFile refuses it. A failed read comes back as an
// empty optional with the reason in problem, worded to follow a colon in the caller's message. The
// name checks work on the text alone, and the one thing kept between calls is the list of game
// names.
std::string TidyDirectory(std::string directory) {
    // The size test keeps the root: "/" and "//" both end as "/", not as an empty path.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

std::optional<std::string> SpecialFileProblem(const std::string& path) {
    struct stat status {};
    // A failed stat also gives nothing, which leaves a missing path for the open to report.
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return std::nullopt;
    return S_ISFIFO(status.st_mode)   ? "it is a named pipe, not a file"
           : S_ISSOCK(status.st_mode) ? "it is a socket, not a file"
                                      : "it is a device, not a file";
}

std::optional<FileStart> ReadFileStart(const std::string& path, std::size_t maxBytes,
                                       std::string& problem) {
    // This has to come before the open, since opening a pipe for reading can block until something
    // writes to it.
    if (auto special = SpecialFileProblem(path)) {
        problem = *special;
        return std::nullopt;
    }
    try {
        const ReadOnlyFile file(path);
        const auto length = static_cast<std::uint64_t>(file.Length());
        // The smaller value is taken in 64 bits before the cast, so a huge length cannot wrap.
        // With maxBytes 4, a file of 10 bytes gives 4 bytes and length 10, which tells the caller
        // that it was cut.
        return FileStart{
            file.ReadAt(0, static_cast<std::size_t>(std::min<std::uint64_t>(length, maxBytes))),
            length};
    } catch (const FileProblem& failure) {
        const std::string what = failure.what();
        problem = what == "is missing" ? "there is no such file" : "it " + what;
        return std::nullopt;
    }
}

std::size_t MostBytesTheGameReads(std::size_t recordLength) {
    return static_cast<std::size_t>(kMostRecords) * recordLength;
}

std::optional<std::string> ReadRecordsTheGameReads(const std::string& path,
                                                   std::size_t recordLength, std::string& problem) {
    auto start = ReadFileStart(path, MostBytesTheGameReads(recordLength), problem);
    if (!start)
        return std::nullopt;
    // A member of a local is not moved by a plain return, so without std::move the bytes would be
    // copied.
    return std::move(start->bytes);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes,
                                         std::string& problem) {
    auto start = ReadFileStart(path, maxBytes, problem);
    if (!start)
        return std::nullopt;
    // The test uses the length of the whole file, because bytes never holds more than maxBytes. A
    // file of exactly maxBytes passes.
    if (start->length > maxBytes) {
        problem = "it is " + std::to_string(start->length) + " bytes long, more than the " +
                  std::to_string(maxBytes) + " that are read of such a file";
        return std::nullopt;
    }
    return std::move(start->bytes);
}

bool LeadsOutOf(const std::string& folder, const std::string& path) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return false;
    // Compares by steps: from root /a/b, the target /a/c gives "../c" and leads out, /a/b/c gives
    // "c", and the root itself gives ".", which counts as inside.
    const auto relative = target.lexically_relative(root);
    return relative.empty() || *relative.begin() == "..";
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Letters outside A to Z keep their bytes whatever the locale, so accented Windows-1252
        // letters are not folded.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<std::string> WindowsReservedStep(std::string_view name) {
    std::size_t start = 0;
    // With <=, an empty last step is still looked at; the search then finds no separator and the
    // loop ends.
    while (start <= name.size()) {
        const auto end = name.find_first_of("/\\", start);
        const auto step = name.substr(start, end == std::string_view::npos ? end : end - start);
        // Windows ignores what follows the first dot, and spaces before it.
        std::string base = LowerAscii(step.substr(0, step.find('.')));
        while (!base.empty() && base.back() == ' ')
            base.pop_back();
        // The length is tested first, so base[3] exists; "com10" and "com0" do not match.
        const bool numbered = base.size() == 4 &&
                              (base.starts_with("com") || base.starts_with("lpt")) &&
                              base[3] >= '1' && base[3] <= '9';
        if (base == "con" || base == "prn" || base == "aux" || base == "nul" || numbered)
            return std::string(step);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> WindowsReservedNameProblem(std::string_view name) {
    const auto reserved = WindowsReservedStep(name);
    if (!reserved)
        return std::nullopt;
    return "the phrase file name " + Quoted(name) + " uses " + Quoted(*reserved) +
           ", a name Windows keeps for a device";
}

bool IsGameFileName(std::string_view key) {
    static const std::vector<std::string> names = [] {
        // The programs, and what a portable install puts beside them.
        std::vector<std::string> list{"scaffle95", "scaffle-pack", "readme", "license",
                                      kSdlPlayerModuleName};
        // Cue names are lowered because key arrives in lower case and the search compares exactly.
        for (const Cue cue : kCues)
            list.push_back(LowerAscii(CueFileName(cue)));
        return list;
    }();
    return std::find(names.begin(), names.end(), key) != names.end();
}

std::string NoRecordCarriesProblem(const std::string& category) {
    // The result is dereferenced directly, so category must be a name that FindCategory knows.
    return "no record carries the category \"" + category + "\"; a game with only \"" +
           std::string(FindCategory(category)->caption) + "\" selected finds no phrase";
}

std::string Quoted(std::string_view cp1252) {
    // Windows-1252 turns into valid UTF-8 in which only the control characters need escaping.
    std::string quoted = "\"";
    quoted.append(PrintableFileName(Cp1252ToUtf8(cp1252))).append("\"");
    return quoted;
}
