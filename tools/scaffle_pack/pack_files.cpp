#include "tools/scaffle_pack/pack_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "phrases/text_encoding.h"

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

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& problem) {
    std::error_code error;
    const auto status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        problem = "there is no such file";
        return std::nullopt;
    }
    if (status.type() == fs::file_type::directory) {
        problem = "it is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = std::string("it cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problem = "it cannot be read to its end";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return std::string("cannot create a file beside it: ") + std::strerror(errno);

    // mkstemp makes the file private; data files are for everyone who may read the folder.
    const mode_t mask = umask(0);
    umask(mask);
    int failure = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    std::size_t written = 0;
    while (failure == 0 && written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        else if (n == 0)
            failure = EIO;
        else if (errno != EINTR)
            failure = errno;
    }
    if (failure == 0 && fsync(fd) != 0)
        failure = errno;
    if (close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure == 0)
        return std::nullopt;
    unlink(temporary.c_str());
    return std::string("cannot be written: ") + std::strerror(failure);
}

std::string Quoted(std::string_view cp1252) {
    std::string quoted = "\"";
    quoted += Cp1252ToUtf8(cp1252);
    quoted += '"';
    return quoted;
}
