/*
 * Joins the program folder with file names; phrase file names, which come from category records,
 * are checked first.
 */
#include "phrases/data_paths.h"

#include <utility>

#include "phrases/phrase_file_name.h"

DataPaths::DataPaths(std::string programDir) : programDir_(std::move(programDir)) {}

std::string DataPaths::CategoryFile() const {
    return programDir_ + "/" + std::string(kCategoryFileName);
}

PhraseFileLocation DataPaths::PhraseFile(std::string_view name) const {
    // PhraseFilePath runs just for accepted names, so path and problem exclude each other.
    if (auto problem = PhraseFileNameProblem(name))
        return {std::string(), std::move(problem)};
    return {PhraseFilePath(programDir_, name), std::nullopt};
}

std::string DataPaths::WaveFile(std::string_view name) const {
    return programDir_ + "/" + std::string(name);
}
