// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "phrases/categories.h"
#include "phrases/records.h"
#include "phrases/text_encoding.h"
#include "storage/phrase_file_name.h"
#include "tools/scaffle_pack/pack_build.h"
#include "tools/scaffle_pack/pack_files.h"
#include "tools/scaffle_pack/phrase_warnings.h"
#include "tools/scaffle_pack/source_text.h"

namespace fs = std::filesystem;

namespace {

using Severity = Finding::Severity;

// Both lists stay in step: each record adds one entry to each, blank phrases included, so index i
// is record i + 1. A file that could not be read leaves both empty, and the later passes then find
// nothing in it.
struct PhraseFileReport {
    bool readable = false;
    std::vector<std::string> phrases;       // by record, stripped as the game strips them
    std::vector<std::string> upperPhrases;  // by record
};

// Where a phrase was first found: a line of a source or a record of a data file.
struct PhrasePlace {
    std::string category;
    std::string where;  // "PATH:LINE" or "record N of PATH"
};

// The game keeps one list of played phrases for all categories and compares them in capitals,
// so a phrase that two categories hold is played at most once a game, under whichever comes
// first; after New Game it may come back under the other.
std::string OtherCategoryProblem(std::string_view phrase, const PhrasePlace& first) {
    return "the phrase " + Quoted(phrase) + " is also in the " + first.category + " category, " +
           first.where +
           "; the game compares phrases in capitals, so once either is played the other is "
           "skipped for the rest of the game";
}

// Used when one file serves two categories. One warning about the file stands in for a warning on
// each of its phrases, which would all say the same.
std::string SharedFileProblem(const std::string& fileName, const std::string& firstCategory,
                              const std::string& category) {
    return "the phrases of " + fileName + " are in both the " + firstCategory + " and the " +
           category +
           " category; the game compares phrases in capitals, so each is played at most once a "
           "game, under either";
}

// Warns of each phrase that an earlier category, in record order, holds too. Fed the category
// records in order: each record's phrase file once (TakeFile), then that file's phrases (Add).
class OtherCategoryRepeats {
  public:
    explicit OtherCategoryRepeats(std::vector<Finding>& findings) : findings_(findings) {}

    // Returns false when file was already taken, under another category or this one.
    bool TakeFile(const std::string& category, std::size_t file, const std::string& path,
                  const std::string& fileName, long record) {
        // The first category to name the file stays its owner in the map, since try_emplace leaves
        // an existing entry alone; later warnings name that first category.
        const auto [first, isNew] = categoryOfFile_.try_emplace(file, category);
        // The set holds pairs of file and category, so each further category is reported once per
        // file. If records give file 0 the categories A, B, B and A, only the second record warns:
        // the third finds its pair already in the set, and the fourth matches the owner.
        if (!isNew && first->second != category && reportedFiles_.insert({file, category}).second) {
            findings_.push_back({Finding::Severity::Warning, path, 0, record,
                                 SharedFileProblem(fileName, first->second, category)});
        }
        return isNew;
    }

    void Add(const std::string& category, std::string_view phrase, const std::string& path,
             long line, long record, std::string where) {
        // Blank phrases would all match each other in the map and give false repeats.
        if (phrase.empty())
            return;
        // The key is the phrase in capitals, so "Top Hat" and "TOP HAT" share one entry. The first
        // place is kept: a phrase held by A, B and C gives two warnings, both pointing at A.
        const auto [first, isNew] =
            firstPlace_.try_emplace(Cp1252ToUpper(phrase), PhrasePlace{category, std::move(where)});
        // A repeat inside one category is left to other checks; for data files those are
        // CheckPhraseFile within a file and Summarise between files.
        if (!isNew && first->second.category != category) {
            findings_.push_back({Finding::Severity::Warning, path, line, record,
                                 OtherCategoryProblem(phrase, first->second)});
        }
    }

  private:
    std::vector<Finding>& findings_;
    std::map<std::size_t, std::string> categoryOfFile_;
    std::set<std::pair<std::size_t, std::string>> reportedFiles_;
    std::map<std::string, PhrasePlace> firstPlace_;
};

// Checks a folder of finished data files. CheckCategoryFile fills records_ and phraseFiles_, and
// Summarise and AddOtherCategoryRepeats then work from those two without reading the disk again,
// so they must run after it.
class PackChecker {
  public:
    explicit PackChecker(std::string programDir)
        : directory_(TidyDirectory(std::move(programDir))), paths_(directory_) {}

    // Good for one call per object, because the report is moved out at the end and records_ would
    // still hold the records of the first run.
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
        // A separate loop, so that these warnings follow the repeats that Summarise reports for
        // all the categories.
        for (auto& summary : report_.summaries) {
            // An unreadable or empty category file already has its own error; without this test it
            // would also draw a warning for each category.
            if (summary.records == 0 && start && !start->bytes.empty())
                Add(Severity::Warning, path, 0, NoRecordCarriesProblem(summary.name));
        }
        AddOtherCategoryRepeats(path);
        return std::move(report_);
    }

  private:
    // One category record that was read, kept even when its category is unknown or its file name
    // unsafe, so that the later passes can decide what to skip.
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
        // The partial record is the one after the whole ones: with 32-byte records, a file of 100
        // bytes has 100 / 32 = 3 whole records, so the error is placed at record 4.
        if (file.length % length != 0) {
            Add(Severity::Error, path, static_cast<long>(file.length / length) + 1,
                "the file is " + std::to_string(file.length) + " bytes long, not a whole number " +
                    "of " + std::to_string(length) +
                    "-byte records, so its last record is partial");
        }
        // The returned views point into file.bytes, so the caller must keep file alive while it
        // uses them. For a partial record at the end, substr gives a shorter view.
        const std::string_view bytes = file.bytes;
        for (std::size_t at = 0; at < bytes.size(); at += length)
            records.push_back(bytes.substr(at, length));
        // Counted from the full length of the file, rounded up so that a partial record counts:
        // 100 bytes of 32-byte records give (100 + 31) / 32 = 4. The bytes at hand are no measure,
        // as they are just the start of the file.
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
            // The setting is looked at in the first record alone, and an empty one passes without
            // a warning.
            if (i == 0 && record.Setting != "On" && record.Setting != "Off" &&
                !record.Setting.empty()) {
                Add(Severity::Warning, path, number,
                    "the sound setting " + Quoted(record.Setting) +
                        " is neither \"On\" nor \"Off\"; the game reads it as Off");
            }
            // The check goes on after this error, so the phrase file of a record with an unknown
            // category is still read and checked.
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
                // The empty key keeps the record in its category's record count while making the
                // later passes skip its phrases. No file is opened for such a name.
                records_.push_back({number, record.Category, ""});
                continue;
            }
            // Unlike an unsafe name, a reserved one does not end the work on this record: the
            // error is added and the file is checked as usual.
            if (auto reserved = WindowsReservedNameProblem(record.PhraseFile))
                Add(Severity::Error, path, number, *reserved);
            const std::string key = PhraseFileKey(record.PhraseFile);
            // Records that name the same file share one report, so its findings appear once
            // however many records use it. A file that failed to read is stored too, as an empty
            // report, and is not tried again.
            if (!phraseFiles_.contains(key))
                phraseFiles_[key] = CheckPhraseFile(location.path);
            records_.push_back({number, record.Category, key});
        }
    }

    PhraseFileReport CheckPhraseFile(const std::string& path) {
        PhraseFileReport file;
        // The link test is left out for a path that SpecialFileProblem objects to; such a path
        // goes straight on to ReadFileStart.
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
            file.phrases.push_back(phrase);
            file.upperPhrases.push_back(upper);
            CheckPhrase(path, number, phrase);
            // The first record stays in the map, so if records 2, 5 and 9 hold the same phrase,
            // both 5 and 9 are reported as repeating record 2.
            const auto [first, isNew] = firstRecord.try_emplace(upper, number);
            // Blank records have already been reported one by one in CheckPhrase, so they are not
            // called repeats as well.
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
        // Stops at the first byte of either kind, so a phrase gets at most one warning from this
        // loop.
        for (char c : phrase) {
            // Where char is signed, the byte 0x81 would otherwise be printed as -127 instead of
            // 129.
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
            // The record is counted before this test and the phrases after it: two records naming
            // one file of 40 phrases give 2 records and 40 phrases.
            if (record.fileKey.empty() || !filesDone.insert(record.fileKey).second)
                continue;
            // The entry exists, because CheckCategoryFile stores a file's report before it adds a
            // record with that key.
            const auto& file = phraseFiles_[record.fileKey];
            summary.phrases += static_cast<long>(file.upperPhrases.size());
            for (std::size_t i = 0; i < file.upperPhrases.size(); ++i) {
                const auto& upper = file.upperPhrases[i];
                const auto [first, isNew] = fileOfPhrase.try_emplace(upper, record.fileKey);
                // A match with the same file key is a repeat inside one file, which
                // CheckPhraseFile has already reported.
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

    // Feeds the stored records to OtherCategoryRepeats in record order, which decides which
    // category counts as the first.
    void AddOtherCategoryRepeats(const std::string& categoryPath) {
        OtherCategoryRepeats repeats(report_.findings);
        std::map<std::string, std::size_t> fileNumbers;
        for (const auto& record : records_) {
            // The game does not pick a record with an unknown category, so its phrases cannot
            // clash with another category's.
            if (record.fileKey.empty() || FindCategory(record.category) == nullptr)
                continue;
            // Numbers the files from 0 as they first appear. The size is taken before the
            // insertion, so the first key gets 0 and the second 1; a key seen before keeps its
            // number.
            const std::size_t file =
                fileNumbers.try_emplace(record.fileKey, fileNumbers.size()).first->second;
            if (!repeats.TakeFile(record.category, file, categoryPath, record.fileKey,
                                  record.number))
                continue;
            const std::string path = paths_.PhraseFile(record.fileKey).path;
            const auto& phrases = phraseFiles_[record.fileKey].phrases;
            for (std::size_t i = 0; i < phrases.size(); ++i) {
                const long number = static_cast<long>(i) + 1;
                repeats.Add(record.category, phrases[i], path, 0, number,
                            "as record " + std::to_string(number) + " of " + path);
            }
        }
    }

    // Must stay declared before paths_, which is built from it: members are initialised in the
    // order of declaration, whatever the order in the constructor.
    std::string directory_;
    DataPaths paths_;
    CheckReport report_;
    std::vector<Record> records_;
    std::map<std::string, PhraseFileReport> phraseFiles_;
};

// The line of each phrase of a planned phrase file, found again in its source: the lines that
// became phrases, in order; 0 for one no longer there (the file changed since it was read). A
// source that gave no phrase, one refused unread among them, is not read again.
std::vector<long> PhraseLines(const std::string& path, const std::vector<std::string>& phrases) {
    // Starts with a 0 for each phrase, so the result matches phrases index for index even when the
    // source cannot be read or ends early.
    std::vector<long> lines(phrases.size(), 0);
    if (phrases.empty())
        return lines;
    std::string problem;
    const auto source = ReadWholeFile(path, kMaxSourceBytes, problem);
    if (!source)
        return lines;
    std::size_t next = 0;
    std::vector<CharacterProblem> ignored;
    for (const auto& line : ReadSourceLines(*source)) {
        if (next == phrases.size())
            break;
        const auto text = EncodeSourceText(line, ignored);
        // Encoding problems are of no interest here; the list is emptied so that it does not grow
        // from line to line.
        ignored.clear();
        // Walks both lists together: if the phrases are A, A and B and the lines that encode to
        // them are 2, 4 and 7, the result is 2, 4, 7. Lines that match nothing are passed over.
        // Once a phrase is missing from the source, next stays on it and the phrases after it keep
        // 0 too.
        if (text && *text == phrases[next])
            lines[next++] = line.number;
    }
    return lines;
}

// The phrases a source folder's plan holds in two categories, at their lines; the pack-wide
// findings, so after those of each line.
void AddOtherCategoryRepeats(const std::string& folder, const PackPlan& plan,
                             std::vector<Finding>& findings) {
    const std::string categoryPath = PhraseFilePath(folder, kCategorySourceName);
    OtherCategoryRepeats repeats(findings);
    for (std::size_t i = 0; i < plan.categories.size(); ++i) {
        const std::string& category = plan.categories[i].Category;
        // Relies on fileOfCategory having an entry for each category record, and on that entry
        // being a valid index into phraseFiles.
        const std::size_t file = plan.fileOfCategory[i];
        const auto& phraseFile = plan.phraseFiles[file];
        if (FindCategory(category) == nullptr ||
            !repeats.TakeFile(category, file, categoryPath, phraseFile.name, 0))
            continue;
        const std::string path =
            PhraseFilePath(folder, phraseFile.name + std::string(kSourceSuffix));
        const auto lines = PhraseLines(path, phraseFile.phrases);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // Without a known line the message names the file alone, as a line number of 0 would
            // mislead.
            const std::string where = lines[k] > 0 ? path + ":" + std::to_string(lines[k]) : path;
            repeats.Add(category, phraseFile.phrases[k], path, lines[k], 0, "at " + where);
        }
    }
}

}  // namespace

bool IsSourceFolder(const std::string& folder) {
    std::error_code error;
    // With the error code, exists returns false instead of throwing when the path cannot be
    // examined; the folder is then treated as one of data files.
    return fs::exists(PhraseFilePath(TidyDirectory(folder), kCategorySourceName), error);
}

CheckReport CheckPack(const std::string& folder) {
    // A folder that holds both the category source and data files is checked as sources, and its
    // data files are not looked at here.
    if (!IsSourceFolder(folder))
        return PackChecker(folder).Run();

    // Sources: the findings of a build, and the summary of what it would write.
    CheckReport report;
    const PackPlan plan = PlanPack(folder, report.findings);
    AddOtherCategoryRepeats(TidyDirectory(folder), plan, report.findings);
    for (const Category& category : kCategories) {
        const std::string name(category.name);
        CategorySummary summary{name};
        std::set<std::size_t> filesDone;
        for (std::size_t i = 0; i < plan.categories.size(); ++i) {
            if (plan.categories[i].Category != name)
                continue;
            ++summary.records;
            // Counts as Summarise does: each record, but the phrases of a shared file once per
            // category. A file used by two categories adds its phrases to both summaries.
            if (filesDone.insert(plan.fileOfCategory[i]).second)
                summary.phrases +=
                    static_cast<long>(plan.phraseFiles[plan.fileOfCategory[i]].phrases.size());
        }
        report.summaries.push_back(summary);
    }
    return report;
}
