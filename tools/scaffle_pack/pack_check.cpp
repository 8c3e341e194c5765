// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "phrases/categories.h"
#include "phrases/phrase_file_name.h"
#include "phrases/records.h"
#include "phrases/text_encoding.h"
#include "tools/scaffle_pack/pack_build.h"
#include "tools/scaffle_pack/pack_files.h"
#include "tools/scaffle_pack/phrase_warnings.h"

namespace fs = std::filesystem;

namespace {

using Severity = Finding::Severity;

struct PhraseFileReport {
    bool readable = false;
    std::vector<std::string> upperPhrases;  // by record
};

class PackChecker {
  public:
    explicit PackChecker(std::string programDir)
        : directory_(TidyDirectory(std::move(programDir))), paths_(directory_) {}

    CheckReport Run() {
        const std::string path = paths_.CategoryFile();
        std::string problem;
        const auto start =
            ReadFileStart(path, MostBytesTheGameReads(CategoryRecord::kLength), problem);
        if (!start) {
            Add(Severity::Error, path, 0, "cannot read the category file: " + problem);
        } else {
            CheckCategoryFile(path, *start);
        }
        for (const Category& category : kCategories)
            report_.summaries.push_back(Summarise(std::string(category.name)));
        for (auto& summary : report_.summaries) {
            if (summary.records == 0 && start && !start->bytes.empty())
                Add(Severity::Warning, path, 0, NoRecordCarriesProblem(summary.name));
        }
        return std::move(report_);
    }

  private:
    struct Record {
        long number;
        std::string category;
        std::string fileKey;  // empty when the name is unsafe
    };

    void Add(Severity severity, const std::string& file, long record, std::string message) {
        report_.findings.push_back({severity, file, 0, record, std::move(message)});
    }

    // Splits the records the game reads from the start of a file, reporting a bad length; a
    // partial record is checked as the game reads it, padded with spaces.
    std::vector<std::string_view> Records(const std::string& path, const FileStart& file,
                                          std::size_t length, const char* what) {
        std::vector<std::string_view> records;
        if (file.length == 0) {
            Add(Severity::Error, path, 0, std::string("the file holds no ") + what);
            return records;
        }
        if (file.length % length != 0) {
            Add(Severity::Error, path, static_cast<long>(file.length / length) + 1,
                "the file is " + std::to_string(file.length) + " bytes long, not a whole number " +
                    "of " + std::to_string(length) +
                    "-byte records, so its last record is partial");
        }
        const std::string_view bytes = file.bytes;
        for (std::size_t at = 0; at < bytes.size(); at += length)
            records.push_back(bytes.substr(at, length));
        const std::uint64_t held = (file.length + length - 1) / length;
        if (held > static_cast<std::uint64_t>(kMostRecords)) {
            Add(Severity::Error, path, 0,
                "the file holds " + std::to_string(held) + " records; the game reads at most " +
                    std::to_string(kMostRecords));
        }
        return records;
    }

    void CheckCategoryFile(const std::string& path, const FileStart& file) {
        const auto records = Records(path, file, CategoryRecord::kLength, "category record");
        for (std::size_t i = 0; i < records.size(); ++i) {
            const long number = static_cast<long>(i) + 1;
            const CategoryRecord record = CategoryRecord::Parse(records[i]);
            if (i == 0 && record.Setting != "On" && record.Setting != "Off" &&
                !record.Setting.empty()) {
                Add(Severity::Warning, path, number,
                    "the sound setting " + Quoted(record.Setting) +
                        " is neither \"On\" nor \"Off\"; the game reads it as Off");
            }
            if (FindCategory(record.Category) == nullptr) {
                Add(Severity::Error, path, number,
                    "unknown category " + Quoted(record.Category) +
                        ", so the game never picks this record; use one of " +
                        QuotedCategoryNames());
            }
            const PhraseFileLocation location = paths_.PhraseFile(record.PhraseFile);
            if (location.problem) {
                Add(Severity::Error, path, number,
                    *location.problem + ": " + Quoted(record.PhraseFile));
                records_.push_back({number, record.Category, ""});
                continue;
            }
            if (auto reserved = WindowsReservedNameProblem(record.PhraseFile))
                Add(Severity::Error, path, number, *reserved);
            const std::string key = PhraseFileKey(record.PhraseFile);
            if (!phraseFiles_.contains(key))
                phraseFiles_[key] = CheckPhraseFile(location.path);
            records_.push_back({number, record.Category, key});
        }
    }

    PhraseFileReport CheckPhraseFile(const std::string& path) {
        PhraseFileReport file;
        if (!SpecialFileProblem(path) && LeadsOutOf(directory_, path)) {
            Add(Severity::Error, path, 0,
                "the phrase file is a link that leads out of the program directory");
            return file;
        }
        std::string problem;
        const auto start =
            ReadFileStart(path, MostBytesTheGameReads(PhraseRecord::kLength), problem);
        if (!start) {
            Add(Severity::Error, path, 0, "cannot read the phrase file: " + problem);
            return file;
        }
        file.readable = true;
        const auto records = Records(path, *start, PhraseRecord::kLength, "phrase");
        std::map<std::string, long> firstRecord;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const long number = static_cast<long>(i) + 1;
            const std::string phrase = PhraseRecord::Parse(records[i]).PhraseText;
            const std::string upper = Cp1252ToUpper(phrase);
            file.upperPhrases.push_back(upper);
            CheckPhrase(path, number, phrase);
            const auto [first, isNew] = firstRecord.try_emplace(upper, number);
            if (!isNew && !phrase.empty()) {
                Add(Severity::Warning, path, number,
                    "the phrase " + Quoted(phrase) + " repeats record " +
                        std::to_string(first->second) +
                        " in capitals; the game shows it at most once a game");
            }
        }
        return file;
    }

    void CheckPhrase(const std::string& path, long number, const std::string& phrase) {
        if (phrase.empty()) {
            Add(Severity::Error, path, number, "the phrase is blank");
            return;
        }
        for (auto& warning : PhraseWarnings(phrase))
            Add(Severity::Warning, path, number, std::move(warning));
        for (char c : phrase) {
            const auto byte = static_cast<unsigned char>(c);
            if (IsControlCharacter(c)) {
                Add(Severity::Warning, path, number,
                    "the phrase " + Quoted(phrase) + " holds the control character " +
                        std::to_string(byte) + ", which the board cannot show");
                break;
            }
            if (IsUndefinedInCp1252(c)) {
                Add(Severity::Warning, path, number,
                    "the phrase " + Quoted(phrase) + " holds the byte " + std::to_string(byte) +
                        ", which Windows-1252 leaves undefined");
                break;
            }
        }
    }

    // Counts a category's records and phrases; warns of a phrase that repeats, in capitals,
    // one of another phrase file of the same category.
    CategorySummary Summarise(const std::string& name) {
        CategorySummary summary{name};
        std::map<std::string, std::string> fileOfPhrase;
        std::set<std::string> filesDone;
        for (const auto& record : records_) {
            if (record.category != name)
                continue;
            ++summary.records;
            if (record.fileKey.empty() || !filesDone.insert(record.fileKey).second)
                continue;
            const auto& file = phraseFiles_[record.fileKey];
            summary.phrases += static_cast<long>(file.upperPhrases.size());
            for (std::size_t i = 0; i < file.upperPhrases.size(); ++i) {
                const auto& upper = file.upperPhrases[i];
                const auto [first, isNew] = fileOfPhrase.try_emplace(upper, record.fileKey);
                if (!isNew && first->second != record.fileKey && !upper.empty()) {
                    Add(Severity::Warning, paths_.PhraseFile(record.fileKey).path,
                        static_cast<long>(i) + 1,
                        "the phrase " + Quoted(upper) + " is also in " +
                            paths_.PhraseFile(first->second).path + ", another file of the " +
                            name + " category; the game shows it at most once a game");
                }
            }
        }
        return summary;
    }

    std::string directory_;
    DataPaths paths_;
    CheckReport report_;
    std::vector<Record> records_;
    std::map<std::string, PhraseFileReport> phraseFiles_;
};

}  // namespace

bool IsSourceFolder(const std::string& folder) {
    std::error_code error;
    return fs::exists(PhraseFilePath(TidyDirectory(folder), kCategorySourceName), error);
}

CheckReport CheckPack(const std::string& folder) {
    if (!IsSourceFolder(folder))
        return PackChecker(folder).Run();

    // Sources: the findings of a build, and the summary of what it would write.
    CheckReport report;
    const PackPlan plan = PlanPack(folder, report.findings);
    for (const Category& category : kCategories) {
        const std::string name(category.name);
        CategorySummary summary{name};
        std::set<std::size_t> filesDone;
        for (std::size_t i = 0; i < plan.categories.size(); ++i) {
            if (plan.categories[i].Category != name)
                continue;
            ++summary.records;
            if (filesDone.insert(plan.fileOfCategory[i]).second)
                summary.phrases +=
                    static_cast<long>(plan.phraseFiles[plan.fileOfCategory[i]].phrases.size());
        }
        report.summaries.push_back(summary);
    }
    return report;
}
