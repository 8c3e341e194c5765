// SPDX-License-Identifier: MIT
#include "program_dir.h"

#include <filesystem>

#include "phrases/records.h"
#include "tests/support/data_files.h"

// Fills and inspects a temporary program directory: the category list and the phrase file it names
// are written as bytes built by the record helpers, and files are read or removed by bare name.
void ProgramDir::WriteOneCategory(const std::vector<std::string>& phrases,
                                  const std::string& setting) {
    WriteBytes(dir_.File("sfcat.sfc"),
               CategoryFileBytes({CategoryRecord{"Person", "person.sfp", setting}}));
    WriteBytes(dir_.File("person.sfp"), PhraseFileBytes(phrases));
}

std::string ProgramDir::ReadFile(const std::string& fileName) const {
    return ReadBytes(dir_.File(fileName));
}

void ProgramDir::RemoveFile(const std::string& fileName) const {
    std::filesystem::remove(dir_.File(fileName));
}
