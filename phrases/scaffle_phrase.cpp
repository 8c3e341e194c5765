// SPDX-License-Identifier: MIT
#include "phrases/scaffle_phrase.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "phrases/categories.h"
#include "phrases/records.h"
#include "phrases/text_encoding.h"
#include "storage/read_only_file.h"

namespace {

// Record draws before the pick stops trusting luck and scans the file. A file where one record
// in ten is acceptable falls back once in 10^45 picks, so the fallback only really serves
// files with no acceptable record, which it then reports.
constexpr int kMaxRecordDraws = 1000;

// Record numbers are 16-bit: whatever its length, a file holds at most its first kMostRecords
// records, so every draw and every scan stays within them.
std::int64_t UsableLength(std::int64_t length, std::size_t recordLength) {
    return std::min(length, kMostRecords * static_cast<std::int64_t>(recordLength));
}

// A partial last record counts as a record: it reads its bytes padded with spaces.
std::int64_t RecordCount(std::int64_t length, std::size_t recordLength) {
    const auto width = static_cast<std::int64_t>(recordLength);
    return (length + width - 1) / width;
}

// The bytes of the file that record n covers: its share of the draw.
std::int64_t RecordBytes(std::int64_t length, std::size_t recordLength, std::int64_t n) {
    const auto width = static_cast<std::int64_t>(recordLength);
    return std::min(width, length - (n - 1) * width);
}

// The integer part of L / recordLength * r + 1 for the usable length L, computed in double
// precision from the single r: in single precision the sum rounds up to k + 1 for r just below
// k / N. It never passes the last record.
std::int64_t DrawnRecordNumber(std::int64_t length, std::size_t recordLength, float r) {
    const double records = static_cast<double>(length) / static_cast<double>(recordLength);
    const double position = records * static_cast<double>(r) + 1.0;
    return std::clamp(static_cast<std::int64_t>(position), std::int64_t{1},
                      RecordCount(length, recordLength));
}

std::string RecordOf(const ReadOnlyFile& file, std::size_t recordLength, std::int64_t n) {
    return file.ReadAt((n - 1) * static_cast<std::int64_t>(recordLength), recordLength);
}

// Calls visit(n, bytes) for each record within the usable length, in order, reading a block of
// records at a time: memory stays at one block whatever the file's size. A file that has shrunk
// since it was opened ends the visit where its bytes end.
template <typename Visit>
void ForEachRecord(const ReadOnlyFile& file, std::int64_t length, std::size_t recordLength,
                   Visit visit) {
    constexpr std::int64_t kRecordsPerRead = 256;
    const auto width = static_cast<std::int64_t>(recordLength);
    const std::int64_t count = RecordCount(length, recordLength);
    for (std::int64_t first = 1; first <= count; first += kRecordsPerRead) {
        const std::int64_t offset = (first - 1) * width;
        const std::int64_t bytes = std::min(kRecordsPerRead * width, length - offset);
        const std::string block = file.ReadAt(offset, static_cast<std::size_t>(bytes));
        for (std::size_t at = 0; at < block.size(); at += recordLength) {
            visit(first + static_cast<std::int64_t>(at / recordLength),
                  std::string_view(block).substr(at, recordLength));
        }
        if (static_cast<std::int64_t>(block.size()) < bytes)
            return;
    }
}

// The index whose span of weights holds target; the last one with weight when rounding
// carries target past the end.
std::size_t IndexByWeight(const std::vector<double>& weights, double target) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0)
            continue;
        if (target < weights[i])
            return i;
        target -= weights[i];
        last = i;
    }
    return last;
}

// Runs read; turns a FileProblem into a PhraseDataError that starts with fileName.
template <typename ReadFn>
auto Guarded(const std::string& fileName, ReadFn read) {
    try {
        return read();
    } catch (const FileProblem& problem) {
        throw PhraseDataError(fileName + " " + problem.what() + ".");
    }
}

// The phrases of one phrase file that are still wanted, each with its share of the file's bytes.
struct WantedPhrases {
    std::vector<std::string> texts;
    std::vector<double> shares;
    double total = 0;
};

struct NumberedRecord {
    std::int64_t number;
    CategoryRecord record;
};

// The work of one pick: it opens the data files, reads the records it draws and closes them.
class OnePick {
  public:
    OnePick(const DataPaths& paths, const CategoryFlags& flags, RandomSource& random)
        : paths_(paths), categoryPath_(paths.CategoryFile()), flags_(flags), random_(random) {}

    std::pair<std::string, std::string> Pick() {
        const NumberedRecord chosen = ChooseCategoryRecord();
        const std::string path = PhrasePathOf(chosen);
        const auto phrases = OpenPhraseFile(path, chosen);
        const std::int64_t n =
            DrawnRecordNumber(UsableLength(phrases->Length(), PhraseRecord::kLength),
                              PhraseRecord::kLength, random_.NextSingle());
        const std::string bytes = Guarded(PhraseFileName(path, chosen), [&] {
            return RecordOf(*phrases, PhraseRecord::kLength, n);
        });
        return {PhraseRecord::Parse(bytes).PhraseText, chosen.record.Category};
    }

    std::optional<std::pair<std::string, std::string>> PickExcept(
        const std::function<bool(std::string_view)>& isUnwanted) {
        // A record's odds in a plain pick are its bytes; a phrase's odds within the record are
        // its share of the phrase file. Files that several records name are read once.
        const std::vector<NumberedRecord> candidates = AcceptableRecords();
        std::map<std::string, WantedPhrases> files;
        std::vector<double> weights;
        std::vector<const WantedPhrases*> wantedOf;
        for (const NumberedRecord& candidate : candidates) {
            const std::string path = PhrasePathOf(candidate);
            auto entry = files.find(path);
            if (entry == files.end())
                entry = files.emplace(path, ReadWanted(path, candidate, isUnwanted)).first;
            const WantedPhrases& wanted = entry->second;
            weights.push_back(RecordWeight(candidate) * wanted.total);
            wantedOf.push_back(&wanted);
        }
        double total = 0;
        for (double weight : weights)
            total += weight;
        if (total <= 0)
            return std::nullopt;

        double target = static_cast<double>(random_.NextSingle()) * total;
        const std::size_t chosen = IndexByWeight(weights, target);
        for (std::size_t i = 0; i < chosen; ++i)
            target -= weights[i];
        const WantedPhrases& wanted = *wantedOf[chosen];
        const std::size_t phrase =
            IndexByWeight(wanted.shares, target / RecordWeight(candidates[chosen]));
        return std::pair{wanted.texts[phrase], candidates[chosen].record.Category};
    }

  private:
    WantedPhrases ReadWanted(const std::string& path, const NumberedRecord& namedBy,
                             const std::function<bool(std::string_view)>& isUnwanted) const {
        const auto file = OpenPhraseFile(path, namedBy);
        const std::int64_t length = UsableLength(file->Length(), PhraseRecord::kLength);
        WantedPhrases wanted;
        Guarded(PhraseFileName(path, namedBy), [&] {
            ForEachRecord(
                *file, length, PhraseRecord::kLength, [&](std::int64_t n, std::string_view bytes) {
                    std::string text = PhraseRecord::Parse(bytes).PhraseText;
                    if (isUnwanted(text))
                        return;
                    const double share =
                        static_cast<double>(RecordBytes(length, PhraseRecord::kLength, n)) /
                        static_cast<double>(length);
                    wanted.texts.push_back(std::move(text));
                    wanted.shares.push_back(share);
                    wanted.total += share;
                });
        });
        return wanted;
    }

    // Paths and names in messages are shown printable: they come from the system and the data.
    std::string CategoryFileName() const {
        return "The category file " + PrintableFileName(categoryPath_);
    }

    std::string PhraseFileName(const std::string& path, const NumberedRecord& chosen) const {
        return "The phrase file " + PrintableFileName(path) + ", named by record " +
               std::to_string(chosen.number) + " of the category file " +
               PrintableFileName(categoryPath_) + ",";
    }

    std::unique_ptr<ReadOnlyFile> OpenCategoryFile() const {
        auto file = Guarded(CategoryFileName(),
                            [&] { return std::make_unique<ReadOnlyFile>(categoryPath_); });
        if (file->Length() == 0)
            throw PhraseDataError(CategoryFileName() + " is empty.");
        return file;
    }

    std::unique_ptr<ReadOnlyFile> OpenPhraseFile(const std::string& path,
                                                 const NumberedRecord& chosen) const {
        auto file = Guarded(PhraseFileName(path, chosen),
                            [&] { return std::make_unique<ReadOnlyFile>(path); });
        if (file->Length() == 0)
            throw PhraseDataError(PhraseFileName(path, chosen) + " is empty.");
        return file;
    }

    std::string PhrasePathOf(const NumberedRecord& chosen) const {
        const std::string& name = chosen.record.PhraseFile;
        PhraseFileLocation location = paths_.PhraseFile(name);
        if (location.problem) {
            throw PhraseDataError("Record " + std::to_string(chosen.number) +
                                  " of the category file " + PrintableFileName(categoryPath_) +
                                  " names no usable phrase file (\"" + PrintableFileName(name) +
                                  "\"): " + *location.problem + ".");
        }
        return std::move(location.path);
    }

    [[noreturn]] void ThrowNothingAcceptable() const {
        const std::string selected = QuotedCategoryNames(flags_);
        if (selected.empty())
            throw PhraseDataError("No category is selected, so no phrase can be picked.");
        throw PhraseDataError(CategoryFileName() + " has no record of the selected categories (" +
                              selected + ").");
    }

    double RecordWeight(const NumberedRecord& record) const {
        return static_cast<double>(
            RecordBytes(categoryLength_, CategoryRecord::kLength, record.number));
    }

    // Draws records until one is acceptable. After kMaxRecordDraws misses, scans the file and
    // chooses among the acceptable records with one more draw, at the odds the draws give them.
    NumberedRecord ChooseCategoryRecord() {
        const auto file = OpenCategoryFile();
        categoryLength_ = UsableLength(file->Length(), CategoryRecord::kLength);
        const std::string fileName = CategoryFileName();
        for (int draw = 0; draw < kMaxRecordDraws; ++draw) {
            const std::int64_t n =
                DrawnRecordNumber(categoryLength_, CategoryRecord::kLength, random_.NextSingle());
            const std::string bytes =
                Guarded(fileName, [&] { return RecordOf(*file, CategoryRecord::kLength, n); });
            CategoryRecord record = CategoryRecord::Parse(bytes);
            if (IsSelectedCategory(record.Category, flags_))
                return {n, std::move(record)};
        }
        const std::vector<NumberedRecord> acceptable = AcceptableRecords(*file);
        std::vector<double> weights;
        for (const NumberedRecord& record : acceptable)
            weights.push_back(RecordWeight(record));
        double total = 0;
        for (double weight : weights)
            total += weight;
        return acceptable[IndexByWeight(weights, random_.NextSingle() * total)];
    }

    std::vector<NumberedRecord> AcceptableRecords() {
        const auto file = OpenCategoryFile();
        categoryLength_ = UsableLength(file->Length(), CategoryRecord::kLength);
        return AcceptableRecords(*file);
    }

    // Every acceptable record within categoryLength_; throws when there is none.
    std::vector<NumberedRecord> AcceptableRecords(const ReadOnlyFile& file) const {
        std::vector<NumberedRecord> acceptable;
        Guarded(CategoryFileName(), [&] {
            ForEachRecord(file, categoryLength_, CategoryRecord::kLength,
                          [&](std::int64_t n, std::string_view bytes) {
                              CategoryRecord record = CategoryRecord::Parse(bytes);
                              if (IsSelectedCategory(record.Category, flags_))
                                  acceptable.push_back({n, std::move(record)});
                          });
        });
        if (acceptable.empty())
            ThrowNothingAcceptable();
        return acceptable;
    }

    const DataPaths& paths_;
    const std::string categoryPath_;
    // Read once per pick, so a pick sees one selection throughout.
    const CategoryFlags flags_;
    RandomSource& random_;
    // The usable length of the category file as this pick opened it.
    std::int64_t categoryLength_ = 0;
};

}  // namespace

ScafflePhrase::ScafflePhrase(DataPaths paths, const CategoryFlags& flags, RandomSource& random)
    : paths_(std::move(paths)), flags_(flags), random_(random) {
    NewPhrase();
}

std::string ScafflePhrase::GetPhrase() const {
    return mPhrase;
}

std::string ScafflePhrase::GetCategory() const {
    return mCategory;
}

void ScafflePhrase::NewPhrase() {
    auto [phrase, category] = OnePick(paths_, flags_, random_).Pick();
    mPhrase = std::move(phrase);
    mCategory = std::move(category);
}

bool ScafflePhrase::NewPhraseExcept(
    const std::function<bool(std::string_view phrase)>& isUnwanted) {
    auto picked = OnePick(paths_, flags_, random_).PickExcept(isUnwanted);
    if (!picked)
        return false;
    mPhrase = std::move(picked->first);
    mCategory = std::move(picked->second);
    return true;
}
