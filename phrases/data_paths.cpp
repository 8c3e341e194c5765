#include "phrases/data_paths.h"

#include <unistd.h>

#include <utility>
#include <vector>

#include "phrases/phrase_file_name.h"

std::optional<std::string> RunningProgramFolder() {
    // readlink does not say when it cut the name short, so the buffer grows until it did not.
    for (std::size_t size = 256; size <= (std::size_t{1} << 20); size *= 4) {
        std::vector<char> buffer(size);
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) == buffer.size())
            continue;
        const std::string executable(buffer.data(), static_cast<std::size_t>(length));
        const std::size_t slash = executable.find_last_of('/');
        if (slash == std::string::npos || executable.front() != '/')
            return std::nullopt;
        // The root folder is "/", not the empty name.
        return slash == 0 ? std::string("/") : executable.substr(0, slash);
    }
    return std::nullopt;
}

DataPaths::DataPaths(std::string programDir) : programDir_(std::move(programDir)) {}

std::string DataPaths::CategoryFile() const {
    return programDir_ + "/" + std::string(kCategoryFileName);
}

PhraseFileLocation DataPaths::PhraseFile(std::string_view name) const {
    if (auto problem = PhraseFileNameProblem(name))
        return {std::string(), std::move(problem)};
    return {PhraseFilePath(programDir_, name), std::nullopt};
}

std::string DataPaths::WaveFile(std::string_view name) const {
    return programDir_ + "/" + std::string(name);
}
