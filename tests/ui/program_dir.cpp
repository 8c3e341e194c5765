#include "program_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

ProgramDir::ProgramDir() : path_(dir_.path().toStdString()) {
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary program directory");
}

void ProgramDir::WriteCategories(const std::vector<CategoryRecord>& records) {
    std::string bytes;
    for (const CategoryRecord& record : records)
        bytes += record.Serialize();
    WriteFile("sfcat.sfc", bytes);
}

void ProgramDir::WritePhrases(const std::string& fileName,
                              const std::vector<std::string>& phrases) {
    std::string bytes;
    for (const std::string& phrase : phrases)
        bytes += PhraseRecord{phrase}.Serialize();
    WriteFile(fileName, bytes);
}

void ProgramDir::WriteOneCategory(const std::vector<std::string>& phrases,
                                  const std::string& setting) {
    WriteCategories({CategoryRecord{"Person", "person.sfp", setting}});
    WritePhrases("person.sfp", phrases);
}

std::string ProgramDir::ReadFile(const std::string& fileName) const {
    std::ifstream in(path_ + "/" + fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ProgramDir::RemoveFile(const std::string& fileName) const {
    std::filesystem::remove(path_ + "/" + fileName);
}

void ProgramDir::WriteFile(const std::string& fileName, const std::string& bytes) const {
    std::ofstream out(path_ + "/" + fileName, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + fileName);
}
