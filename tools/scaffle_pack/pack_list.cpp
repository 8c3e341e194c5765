// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_list.h"

#include "phrases/records.h"
#include "phrases/text_encoding.h"
#include "tools/scaffle_pack/pack_files.h"
#include "tools/scaffle_pack/source_text.h"

// Walks the category file record by record and appends the phrases of each matching record's
// phrase file, converted to UTF-8. A category that cannot be encoded or an unreadable category
// file ends the run at once, while trouble with one phrase file adds a finding and the walk goes
// on. One result can therefore hold both phrases and findings. A phrase file named by two matching
// records is listed twice.
ListResult ListPack(const std::string& programDir, const std::optional<std::string>& category) {
    ListResult result;
    auto fail = [&](const std::string& file, long record, std::string message) {
        result.findings.push_back({Finding::Severity::Error, file, 0, record, std::move(message)});
    };
    const std::string directory = TidyDirectory(programDir);
    const DataPaths paths(directory);
    const std::string path = paths.CategoryFile();

    std::optional<std::string> wanted;
    if (category) {
        std::vector<CharacterProblem> problems;
        // The wanted name is encoded as the records are, because the two are compared byte for
        // byte below.
        wanted = EncodeSourceText(SourceLine{0, *category}, problems);
        if (!wanted) {
            fail(path, 0, "no category can be called that: " + problems.front().message);
            return result;
        }
    }

    std::string problem;
    const auto bytes = ReadRecordsTheGameReads(path, CategoryRecord::kLength, problem);
    if (!bytes) {
        fail(path, 0, "cannot read the category file: " + problem);
        return result;
    }
    std::string namesFound;
    bool matched = false;
    // The number counts from 1 for the messages, while at is a byte offset.
    for (std::size_t at = 0, number = 1; at < bytes->size();
         at += CategoryRecord::kLength, ++number) {
        const auto record = CategoryRecord::Parse(std::string_view(*bytes).substr(at));
        // Searching with the quotes on keeps "Art" from being taken as present inside "Start".
        // This runs before the filter, so the closing message can name the categories that were
        // passed over.
        if (namesFound.find(Quoted(record.Category)) == std::string::npos)
            namesFound += (namesFound.empty() ? "" : ", ") + Quoted(record.Category);
        if (wanted && record.Category != *wanted)
            continue;
        // Set before the phrase file is tried, so a bad file is not also reported as a category
        // that no record carries.
        matched = true;
        const PhraseFileLocation location = paths.PhraseFile(record.PhraseFile);
        if (location.problem) {
            fail(path, static_cast<long>(number),
                 *location.problem + ": " + Quoted(record.PhraseFile));
            continue;
        }
        const std::string& phrasePath = location.path;
        // A special file skips the link test, so the read below reports it as a pipe, socket or
        // device.
        if (!SpecialFileProblem(phrasePath) && LeadsOutOf(directory, phrasePath)) {
            fail(phrasePath, 0,
                 "the phrase file is a link that leads out of the program directory");
            continue;
        }
        const auto phrases = ReadRecordsTheGameReads(phrasePath, PhraseRecord::kLength, problem);
        if (!phrases) {
            fail(phrasePath, 0, "cannot read the phrase file: " + problem);
            continue;
        }
        for (std::size_t p = 0; p < phrases->size(); p += PhraseRecord::kLength) {
            const auto phrase = PhraseRecord::Parse(std::string_view(*phrases).substr(p));
            result.phrases.push_back(Cp1252ToUtf8(phrase.PhraseText));
        }
    }
    if (wanted && !matched) {
        fail(path, 0,
             "no record carries the category \"" + *category + "\"; the file holds " +
                 (namesFound.empty() ? std::string("no record") : namesFound));
    }
    return result;
}
