// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_build.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "phrases/categories.h"
#include "phrases/file_replace.h"
#include "phrases/phrase_file_name.h"
#include "phrases/records.h"
#include "phrases/sound_setting.h"
#include "phrases/text_encoding.h"
#include "tools/scaffle_pack/pack_files.h"
#include "tools/scaffle_pack/source_text.h"

namespace fs = std::filesystem;

namespace {

// A line of categories.txt that passed its checks.
struct CategoryEntry {
    long line;
    std::string category;
    std::string phraseFile;
    std::size_t fileIndex;  // into PackPlan::phraseFiles
    bool categoryKnown;
};

// One phrase of a source, kept for the duplicate check.
struct SourcePhrase {
    long line;
    std::string text;
    std::string upper;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return Cp1252ToUpper(a) == Cp1252ToUpper(b);
}

std::optional<std::string> CategoryNameProblem(const std::string& name) {
    if (name.empty())
        return "the line names no category before the \"|\"";
    if (name.size() > CategoryRecord::kCategoryWidth) {
        return "the category name " + Quoted(name) + " is " + std::to_string(name.size()) +
               " bytes long, more than the " + std::to_string(CategoryRecord::kCategoryWidth) +
               " its field holds; use one of " + QuotedCategoryNames();
    }
    if (FindCategory(name) == nullptr)
        return "unknown category " + Quoted(name) + "; use one of " + QuotedCategoryNames();
    return std::nullopt;
}

std::optional<std::string> FileNameProblem(const std::string& name) {
    if (auto problem = PhraseFileNameProblem(name))
        return *problem + ": " + Quoted(name);
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E)
            return "the phrase file name " + Quoted(name) + " may hold only plain ASCII characters";
        if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
            return "the phrase file name " + Quoted(name) + " holds \"" + std::string(1, c) +
                   "\", which file names on Windows cannot hold";
        }
    }
    const std::string key = PhraseFileKey(name);
    if (key == "." || key.ends_with('/') || key.ends_with("/."))
        return "the phrase file name " + Quoted(name) + " ends in a folder, not a file";
    if (EqualsIgnoringCase(key, kCategoryFileName))
        return "the phrase file cannot be the category file " + std::string(kCategoryFileName);
    if (name.size() > CategoryRecord::kPhraseFileWidth) {
        return "the phrase file name " + Quoted(name) + " is " + std::to_string(name.size()) +
               " bytes long, more than the " + std::to_string(CategoryRecord::kPhraseFileWidth) +
               " its field holds";
    }
    return std::nullopt;
}

std::optional<std::string> PhraseProblem(const std::string& phrase) {
    for (char c : phrase) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControlCharacter(c)) {
            return byte == '\t' ? "the phrase holds a tab; use spaces between words"
                                : "the phrase holds the control character " + std::to_string(byte);
        }
    }
    if (phrase.size() > PhraseRecord::kLength) {
        return "the phrase is " + std::to_string(phrase.size()) +
               " bytes long in Windows-1252; a phrase record holds at most " +
               std::to_string(PhraseRecord::kLength);
    }
    return std::nullopt;
}

std::string LimitProblem(const char* what) {
    return std::string("more than ") + std::to_string(kMostRecords) + " " + what +
           "; the game reads at most " + std::to_string(kMostRecords) + " records from a file";
}

}  // namespace

PackPlan PlanPack(const std::string& sourceDir, std::vector<Finding>& findings) {
    PackPlan plan;
    const std::string categoryPath = PhraseFilePath(TidyDirectory(sourceDir), kCategorySourceName);
    std::string problem;
    const auto contents = ReadWholeFile(categoryPath, problem);
    if (!contents) {
        findings.push_back({Finding::Severity::Error, categoryPath, 0, 0,
                            "cannot read the list of categories: " + problem});
        return plan;
    }

    // Findings per file (categories.txt first, then each phrase source), put in line order at
    // the end.
    std::vector<std::vector<Finding>> perFile(1);
    auto refuse = [&](std::size_t file, const std::string& path, long line, std::string message) {
        perFile[file].push_back({Finding::Severity::Error, path, line, 0, std::move(message)});
    };

    std::vector<CategoryEntry> entries;
    std::map<std::string, std::size_t> fileIndexByKey;
    std::vector<std::string> sourcePaths;
    long records = 0;
    for (const auto& line : ReadSourceLines(*contents)) {
        if (++records == kMostRecords + 1)
            refuse(0, categoryPath, line.number, LimitProblem("category records"));
        auto encoded = EncodeSourceText(line.text, problem);
        if (!encoded) {
            refuse(0, categoryPath, line.number, problem);
            continue;
        }
        const auto bar = encoded->find('|');
        if (bar == std::string::npos) {
            refuse(0, categoryPath, line.number,
                   "expected \"Category name | phrase file name\", found " + Quoted(*encoded));
            continue;
        }
        const std::string category = TrimBlanks(std::string_view(*encoded).substr(0, bar));
        const std::string fileName = TrimBlanks(std::string_view(*encoded).substr(bar + 1));
        bool ok = true;
        if (auto categoryProblem = CategoryNameProblem(category)) {
            refuse(0, categoryPath, line.number, *categoryProblem);
            ok = false;
        }
        if (auto fileProblem = FileNameProblem(fileName)) {
            refuse(0, categoryPath, line.number, *fileProblem);
            continue;
        }
        const auto [at, isNew] =
            fileIndexByKey.try_emplace(PhraseFileKey(fileName), sourcePaths.size());
        if (isNew) {
            sourcePaths.push_back(
                PhraseFilePath(TidyDirectory(sourceDir), fileName + std::string(kSourceSuffix)));
            plan.phraseFiles.push_back({fileName, {}});
        }
        entries.push_back({line.number, category, fileName, at->second, ok});
    }
    if (records == 0) {
        refuse(0, categoryPath, 0,
               "the list holds no category; write one a line, as "
               "\"Category name | phrase file name\"");
    }

    // Each phrase source is read once, however many records name it.
    perFile.resize(1 + sourcePaths.size());
    std::vector<std::vector<SourcePhrase>> phrasesByFile(sourcePaths.size());
    std::vector<bool> read(sourcePaths.size(), false);
    for (const auto& entry : entries) {
        const std::size_t index = entry.fileIndex;
        if (read[index])
            continue;
        read[index] = true;
        const std::string& path = sourcePaths[index];
        const auto source = ReadWholeFile(path, problem);
        if (!source) {
            refuse(0, categoryPath, entry.line,
                   "the phrases of " + entry.phraseFile + " cannot be read from " + path + ": " +
                       problem);
            continue;
        }
        const auto lines = ReadSourceLines(*source);
        if (lines.empty()) {
            refuse(0, categoryPath, entry.line,
                   "the phrases of " + entry.phraseFile + " are missing: " + path +
                       " holds no phrase");
            continue;
        }
        long count = 0;
        for (const auto& line : lines) {
            if (++count == kMostRecords + 1)
                refuse(1 + index, path, line.number, LimitProblem("phrases"));
            auto phrase = EncodeSourceText(line.text, problem);
            if (!phrase) {
                refuse(1 + index, path, line.number, problem);
                continue;
            }
            if (auto phraseProblem = PhraseProblem(*phrase)) {
                refuse(1 + index, path, line.number, *phraseProblem);
                continue;
            }
            phrasesByFile[index].push_back({line.number, *phrase, Cp1252ToUpper(*phrase)});
            plan.phraseFiles[index].phrases.push_back(std::move(*phrase));
        }
    }

    // The game compares phrases in capitals, so a phrase may appear once per category in any
    // letter case, across all the files of that category.
    std::set<std::pair<std::size_t, long>> reported;
    for (const Category& category : kCategories) {
        const std::string name(category.name);
        std::map<std::string, std::pair<std::size_t, const SourcePhrase*>> seen;
        std::set<std::size_t> filesDone;
        for (const auto& entry : entries) {
            if (!entry.categoryKnown || entry.category != name ||
                !filesDone.insert(entry.fileIndex).second)
                continue;
            for (const auto& phrase : phrasesByFile[entry.fileIndex]) {
                const auto [first, isNew] =
                    seen.try_emplace(phrase.upper, entry.fileIndex, &phrase);
                if (isNew || !reported.insert({entry.fileIndex, phrase.line}).second)
                    continue;
                const auto [firstFile, firstPhrase] = first->second;
                std::string where = "line " + std::to_string(firstPhrase->line);
                if (firstFile != entry.fileIndex)
                    where += " of " + sourcePaths[firstFile];
                refuse(1 + entry.fileIndex, sourcePaths[entry.fileIndex], phrase.line,
                       "the phrase " + Quoted(phrase.text) + " repeats " +
                           Quoted(firstPhrase->text) + " of " + where + " in the " + name +
                           " category; the game compares phrases in capitals");
            }
        }
    }

    for (auto& file : perFile) {
        std::stable_sort(file.begin(), file.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        findings.insert(findings.end(), file.begin(), file.end());
    }
    for (const auto& entry : entries)
        plan.categories.push_back({entry.category, entry.phraseFile, ""});
    return plan;
}

BuildOutcome BuildPack(const std::string& sourceDir, const std::string& programDir) {
    BuildOutcome outcome;
    outcome.plan = PlanPack(sourceDir, outcome.findings);
    if (!outcome.findings.empty())
        return outcome;

    const std::string directory = TidyDirectory(programDir);
    const DataPaths paths(directory);
    const std::string categoryPath = paths.CategoryFile();
    auto fail = [&](const std::string& path, std::string message) {
        outcome.findings.push_back({Finding::Severity::Error, path, 0, 0, std::move(message)});
        return outcome;
    };

    // The sound setting belongs to the player, so a rebuild keeps it, read as the game reads it.
    outcome.soundSetting = "On";
    std::error_code error;
    if (fs::symlink_status(categoryPath, error).type() != fs::file_type::not_found) {
        std::string problem;
        const auto existing = ReadWholeFile(categoryPath, problem);
        if (!existing) {
            return fail(categoryPath,
                        "the category file there cannot be read, so its sound setting cannot be "
                        "kept: " +
                            problem);
        }
        outcome.soundSetting =
            SoundSettingIsOn(CategoryRecord::Parse(*existing).Setting) ? "On" : "Off";
        outcome.settingKept = true;
    }

    fs::create_directories(directory, error);
    if (error)
        return fail(directory, "cannot create the folder: " + error.message());
    for (const auto& file : outcome.plan.phraseFiles) {
        const std::string path = paths.PhraseFile(file.name).path;
        fs::create_directories(fs::path(path).parent_path(), error);
        if (error)
            return fail(path, "cannot create its folder: " + error.message());
        std::string bytes;
        bytes.reserve(file.phrases.size() * PhraseRecord::kLength);
        for (const auto& phrase : file.phrases)
            bytes += PhraseRecord{phrase}.Serialize();
        if (auto problem = ReplaceFile(path, bytes, NewFilePermissions()))
            return fail(path, "cannot be written: " + *problem);
    }

    std::string categoryBytes;
    for (std::size_t i = 0; i < outcome.plan.categories.size(); ++i) {
        CategoryRecord record = outcome.plan.categories[i];
        if (i == 0)
            record.Setting = outcome.soundSetting;
        categoryBytes += record.Serialize();
    }
    if (auto problem = ReplaceFile(categoryPath, categoryBytes, NewFilePermissions()))
        return fail(categoryPath, "cannot be written: " + *problem);
    return outcome;
}
