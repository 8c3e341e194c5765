#include "tools/scaffle_pack/pack_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "phrases/phrase_file_name.h"
#include "phrases/read_only_file.h"
#include "phrases/text_encoding.h"
#include "sound/cues.h"

namespace fs = std::filesystem;

const std::vector<std::string>& CategoryNames() {
    static const std::vector<std::string> names{"Person", "Thing", "Place", "Movies", "T.V. Shows"};
    return names;
}

bool IsCategoryName(std::string_view name) {
    const auto& names = CategoryNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string CategoryCaption(std::string_view name) {
    if (name == "Thing")
        return "Things";
    if (name == "T.V. Shows")
        return "Television Shows";
    return std::string(name);
}

std::string QuotedCategoryNames() {
    std::string list;
    for (const auto& name : CategoryNames()) {
        if (!list.empty())
            list += ", ";
        list += "\"" + name + "\"";
    }
    return list;
}

std::string TidyDirectory(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

std::optional<std::string> SpecialFileProblem(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return std::nullopt;
    return S_ISFIFO(status.st_mode)   ? "it is a named pipe, not a file"
           : S_ISSOCK(status.st_mode) ? "it is a socket, not a file"
                                      : "it is a device, not a file";
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes,
                                         std::string& problem) {
    if (auto special = SpecialFileProblem(path)) {
        problem = *special;
        return std::nullopt;
    }
    try {
        const ReadOnlyFile file(path);
        if (static_cast<std::uint64_t>(file.Length()) > maxBytes) {
            problem = "it is " + std::to_string(file.Length()) + " bytes long, more than the " +
                      std::to_string(maxBytes) + " that are read of such a file";
            return std::nullopt;
        }
        return file.ReadAll();
    } catch (const FileProblem& failure) {
        const std::string what = failure.what();
        problem = what == "is missing" ? "there is no such file" : "it " + what;
        return std::nullopt;
    }
}

bool LeadsOutOf(const std::string& folder, const std::string& path) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return false;
    const auto relative = target.lexically_relative(root);
    return relative.empty() || *relative.begin() == "..";
}

std::string PhraseFileKey(std::string_view name) {
    const std::string path = PhraseFilePath("", name).substr(1);
    return fs::path(path).lexically_normal().string();
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<std::string> WindowsReservedStep(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto end = name.find_first_of("/\\", start);
        const auto step = name.substr(start, end == std::string_view::npos ? end : end - start);
        // Windows ignores what follows the first dot, and spaces before it.
        std::string base = LowerAscii(step.substr(0, step.find('.')));
        while (!base.empty() && base.back() == ' ')
            base.pop_back();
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

bool IsGameFileName(std::string_view key) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list{"scaffle95", "scaffle-pack"};
        for (const Cue cue : {Cue::Miss, Cue::Solved, Cue::FigureComplete})
            list.push_back(LowerAscii(fs::path(CuePath("", cue)).filename().string()));
        return list;
    }();
    return std::find(names.begin(), names.end(), key) != names.end();
}

std::string NoRecordCarriesProblem(const std::string& category) {
    return "no record carries the category \"" + category + "\"; a game with only \"" +
           CategoryCaption(category) + "\" selected finds no phrase";
}

namespace {

constexpr std::string_view kStagedMark = ".scaffle-pack-";

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        else if (n == 0)
            errno = EIO;
        if (n <= 0 && errno != EINTR)
            return false;
    }
    return true;
}

std::string WriteProblem(int error) {
    const std::string reason = std::string(" (") + std::strerror(error) + ")";
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full" + reason;
        case EFBIG:
            return "the file is larger than this system allows" + reason;
        case EACCES:
        case EPERM:
            return "the folder may not be written" + reason;
        case EROFS:
            return "the disk is read-only" + reason;
        default:
            return "writing failed" + reason;
    }
}

}  // namespace

std::optional<std::string> StageFile(const std::string& path, std::string_view bytes,
                                     StagedFile& staged) {
    std::string temporary = path;
    temporary.append(kStagedMark).append("XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return "cannot be written: " + WriteProblem(errno);

    // mkstemp makes the file private; data files are for everyone who may read the folder.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int failure = 0;
    if (::fchmod(fd, 0666 & ~mask) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return "cannot be written: " + WriteProblem(failure);
    }
    staged = {path, std::move(temporary)};
    return std::nullopt;
}

std::optional<std::string> PutStagedInPlace(const StagedFile& staged) {
    if (::rename(staged.temporary.c_str(), staged.path.c_str()) != 0)
        return WriteProblem(errno);
    return std::nullopt;
}

void DiscardStaged(const StagedFile& staged) {
    ::unlink(staged.temporary.c_str());
}

void RemoveLeftTemporaries(const std::string& folder) {
    std::error_code error;
    std::vector<fs::path> left;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const auto mark = name.rfind(kStagedMark);
        // Older builds marked their temporaries ".tmp-" beside the same names.
        const auto oldMark = name.rfind(".tmp-");
        const bool ours =
            (mark != std::string::npos && mark > 0 &&
             name.size() == mark + kStagedMark.size() + 6) ||
            (oldMark != std::string::npos && oldMark > 0 && name.size() == oldMark + 5 + 6 &&
             (name.ends_with(".sfp.tmp-" + name.substr(oldMark + 5)) ||
              name.starts_with(std::string(kCategoryFileName) + ".tmp-")));
        if (ours && it->is_regular_file(error) && !it->is_symlink(error))
            left.push_back(it->path());
    }
    for (const auto& path : left)
        fs::remove(path, error);
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string Quoted(std::string_view cp1252) {
    std::string visible;
    for (const char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            visible += code;
        } else {
            visible += c;
        }
    }
    std::string quoted = "\"";
    quoted.append(Cp1252ToUtf8(visible)).append("\"");
    return quoted;
}
