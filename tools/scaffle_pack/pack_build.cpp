// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_build.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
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
#include "tools/scaffle_pack/near_name.h"
#include "tools/scaffle_pack/pack_files.h"
#include "tools/scaffle_pack/phrase_warnings.h"
#include "tools/scaffle_pack/source_text.h"

namespace fs = std::filesystem;

namespace {

using Severity = Finding::Severity;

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

// Every source below the source folder (a name ending in ".txt"), by its key in lower case.
std::set<std::string> SourceFolderKeys(const std::string& sourceDir) {
    constexpr int kMostEntries = 100000;
    std::set<std::string> keys;
    std::error_code error;
    int seen = 0;
    for (fs::recursive_directory_iterator it(sourceDir, error), end;
         !error && it != end && ++seen < kMostEntries; it.increment(error)) {
        if (!it->is_directory(error) && it->path().filename().string().ends_with(kSourceSuffix))
            keys.insert(LowerAscii(fs::relative(it->path(), sourceDir, error).string()));
    }
    return keys;
}

// sourceKeys: the sources of the folder, which a phrase file may not be called.
std::optional<std::string> FileNameProblem(const std::string& name,
                                           const std::set<std::string>& sourceKeys) {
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
    if (auto reserved = WindowsReservedNameProblem(name))
        return reserved;
    if (IsGameFileName(LowerAscii(key))) {
        return "the phrase file name " + Quoted(name) +
               " is the name of one of the game's own files; choose another name";
    }
    if (sourceKeys.contains(LowerAscii(key))) {
        std::string problem =
            "the phrase file name " + Quoted(name) + " is the name of a file in the source folder";
        // "tv.sfp.txt" for "tv.sfp": the source's name where the phrase file's belongs.
        if (name.ends_with(kSourceSuffix) && name.size() > kSourceSuffix.size()) {
            const std::string meant = name.substr(0, name.size() - kSourceSuffix.size());
            return problem + "; did you mean \"" + meant + "\", whose phrases are in " +
                   fs::path(PhraseFilePath("", name)).filename().string() + "?";
        }
        return problem + "; choose another name";
    }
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

// The sources beside path (FILE.txt, not categories.txt) that no line of categories.txt
// names yet: the names a misspelt one may have been meant as.
std::vector<std::string> UnnamedSources(const std::string& path,
                                        const std::set<std::string>& named) {
    std::vector<std::string> names;
    std::error_code error;
    const fs::path folder = fs::path(path).parent_path();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(kSourceSuffix) && name != kCategorySourceName &&
            !named.contains(it->path().lexically_normal().string()) && it->is_regular_file(error))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The phrase file name categories.txt should give for a source file name.
std::string PhraseFileOfSource(const std::string& phraseFile, const std::string& source) {
    std::string name = source.substr(0, source.size() - kSourceSuffix.size());
    const auto slash = phraseFile.find_last_of("/\\");
    return slash == std::string::npos ? name : phraseFile.substr(0, slash + 1) + name;
}

}  // namespace

PackPlan PlanPack(const std::string& sourceDir, std::vector<Finding>& findings) {
    PackPlan plan;
    const std::string folder = TidyDirectory(sourceDir);
    const std::string categoryPath = PhraseFilePath(folder, kCategorySourceName);
    std::string problem;
    const auto contents = ReadWholeFile(categoryPath, kMaxSourceBytes, problem);
    if (!contents) {
        findings.push_back({Severity::Error, categoryPath, 0, 0,
                            "cannot read the list of categories: " + problem});
        return plan;
    }

    // Findings per file (categories.txt first, then each phrase source), put in line order at
    // the end.
    std::vector<std::vector<Finding>> perFile(1);
    auto add = [&](Severity severity, std::size_t file, const std::string& path, long line,
                   std::string message, long column = 0) {
        perFile[file].push_back({severity, path, line, 0, std::move(message), column});
    };
    auto refuse = [&](std::size_t file, const std::string& path, long line, std::string message) {
        add(Severity::Error, file, path, line, std::move(message));
    };
    // Every bad character of a line, each at its column.
    auto refuseCharacters = [&](std::size_t file, const std::string& path, long line,
                                std::vector<CharacterProblem>& problems) {
        for (auto& character : problems)
            add(Severity::Error, file, path, line, std::move(character.message), character.column);
        problems.clear();
    };

    const std::set<std::string> sourceKeys = SourceFolderKeys(folder);
    std::vector<CategoryEntry> entries;
    std::map<std::string, std::size_t> fileIndexByKey;
    std::vector<std::string> sourcePaths;
    std::vector<CharacterProblem> characterProblems;
    long records = 0;
    for (const auto& line : ReadSourceLines(*contents)) {
        if (++records == kMostRecords + 1)
            refuse(0, categoryPath, line.number, LimitProblem("category records"));
        auto encoded = EncodeSourceText(line, characterProblems);
        if (!encoded) {
            refuseCharacters(0, categoryPath, line.number, characterProblems);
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
        if (auto fileProblem = FileNameProblem(fileName, sourceKeys)) {
            refuse(0, categoryPath, line.number, *fileProblem);
            continue;
        }
        const auto [at, isNew] =
            fileIndexByKey.try_emplace(PhraseFileKey(fileName), sourcePaths.size());
        if (isNew) {
            sourcePaths.push_back(PhraseFilePath(folder, fileName + std::string(kSourceSuffix)));
            plan.phraseFiles.push_back({fileName, {}});
        }
        entries.push_back({line.number, category, fileName, at->second, ok});
    }
    if (records == 0) {
        refuse(0, categoryPath, 0,
               "the list holds no category; write one a line, as "
               "\"Category name | phrase file name\"");
    }

    std::set<std::string> namedSources;
    for (const auto& path : sourcePaths)
        namedSources.insert(fs::path(path).lexically_normal().string());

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
        // A pipe or a device is named as such; a link out of the folder is refused unread.
        const bool leadsOut = !SpecialFileProblem(path) && LeadsOutOf(folder, path);
        const auto source = leadsOut ? std::nullopt : ReadWholeFile(path, kMaxSourceBytes, problem);
        if (!source) {
            if (leadsOut)
                problem = "it is a link that leads out of the source folder";
            std::string message = "the phrases of " + entry.phraseFile + " cannot be read from " +
                                  path + ": " + problem;
            if (problem == "there is no such file") {
                const std::string wanted = fs::path(path).filename().string();
                if (auto meant = NearestName(wanted, UnnamedSources(path, namedSources))) {
                    message += "; did you mean \"" + PhraseFileOfSource(entry.phraseFile, *meant) +
                               "\", whose phrases are in " + *meant + "?";
                }
            }
            refuse(0, categoryPath, entry.line, std::move(message));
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
            auto phrase = EncodeSourceText(line, characterProblems);
            if (!phrase) {
                refuseCharacters(1 + index, path, line.number, characterProblems);
                continue;
            }
            if (auto phraseProblem = PhraseProblem(*phrase)) {
                refuse(1 + index, path, line.number, *phraseProblem);
                continue;
            }
            for (auto& warning : PhraseWarnings(*phrase))
                add(Severity::Warning, 1 + index, path, line.number, std::move(warning));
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

    // A finding of the whole file follows those of its lines.
    const auto lineOrder = [](const Finding& finding) {
        return finding.line == 0 ? LONG_MAX : finding.line;
    };
    for (auto& file : perFile) {
        std::stable_sort(file.begin(), file.end(), [&](const Finding& a, const Finding& b) {
            return lineOrder(a) < lineOrder(b);
        });
        findings.insert(findings.end(), file.begin(), file.end());
    }
    // Last, as check gives them: the warnings of the whole pack, which matter less in play.
    if (!entries.empty()) {
        for (const Category& category : kCategories) {
            const std::string name(category.name);
            if (std::none_of(entries.begin(), entries.end(),
                             [&](const CategoryEntry& entry) { return entry.category == name; }))
                findings.push_back(
                    {Severity::Warning, categoryPath, 0, 0, NoRecordCarriesProblem(name)});
        }
    }
    for (const auto& entry : entries) {
        plan.categories.push_back({entry.category, entry.phraseFile, ""});
        plan.fileOfCategory.push_back(entry.fileIndex);
    }
    return plan;
}

namespace {

// The keys of the phrase files that a category file names.
std::set<std::string> NamedPhraseFiles(std::string_view categoryBytes) {
    std::set<std::string> keys;
    for (std::size_t at = 0; at < categoryBytes.size(); at += CategoryRecord::kLength) {
        const auto record = CategoryRecord::Parse(categoryBytes.substr(at));
        if (!PhraseFileNameProblem(record.PhraseFile))
            keys.insert(LowerAscii(PhraseFileKey(record.PhraseFile)));
    }
    return keys;
}

// A file as a build writes them: whole 100-byte records of text, nothing else.
bool LooksLikePhraseFile(const std::string& path) {
    std::string problem;
    const auto bytes = ReadWholeFile(path, MostBytesTheGameReads(PhraseRecord::kLength), problem);
    if (!bytes || bytes->empty() || bytes->size() % PhraseRecord::kLength != 0)
        return false;
    return std::none_of(bytes->begin(), bytes->end(), IsControlCharacter);
}

// Holds an advisory lock on the program directory while a build writes into it, so that one
// build never removes the temporaries of another.
class FolderLock {
  public:
    explicit FolderLock(const std::string& directory)
        : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool TryLock() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

  private:
    int fd_;
};

std::string JoinedNames(const std::vector<std::string>& paths) {
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += (i == 0 ? "" : i + 1 == paths.size() ? " and " : ", ") + paths[i];
    return text;
}

}  // namespace

BuildOutcome BuildPack(const std::string& sourceDir, const std::string& programDir,
                       const BuildOptions& options) {
    BuildOutcome outcome;
    outcome.plan = PlanPack(sourceDir, outcome.findings);
    if (CountErrors(outcome.findings) > 0 ||
        (options.strict && CountWarnings(outcome.findings) > 0))
        return outcome;

    const std::string directory = TidyDirectory(programDir);
    const DataPaths paths(directory);
    const std::string categoryPath = paths.CategoryFile();
    auto fail = [&](const std::string& path, std::string message) {
        outcome.findings.push_back({Severity::Error, path, 0, 0, std::move(message)});
        return outcome;
    };

    std::error_code error;
    const auto type = fs::status(directory, error).type();
    if (type != fs::file_type::not_found && type != fs::file_type::directory)
        return fail(directory, "cannot create the folder: something that is not a folder is there");
    if (type == fs::file_type::directory && fs::equivalent(directory, sourceDir, error)) {
        return fail(directory,
                    "the program folder is the source folder; build into another "
                    "folder, so that no source is replaced");
    }

    // The sound setting belongs to the player, so a rebuild keeps it, read as the game reads it.
    outcome.soundSetting = "On";
    std::set<std::string> packFiles;  // phrase files of the pack there now, lower-case keys
    if (fs::symlink_status(categoryPath, error).type() != fs::file_type::not_found) {
        std::string problem;
        const auto existing =
            ReadRecordsTheGameReads(categoryPath, CategoryRecord::kLength, problem);
        if (!existing) {
            return fail(categoryPath,
                        "the category file there cannot be read, so its sound setting cannot be "
                        "kept: " +
                            problem);
        }
        outcome.soundSetting =
            SoundSettingIsOn(CategoryRecord::Parse(*existing).Setting) ? "On" : "Off";
        outcome.settingKept = true;
        packFiles = NamedPhraseFiles(*existing);
    }

    // Refusals of the target, all found before anything is written.
    std::vector<Finding> refusals;
    for (const auto& file : outcome.plan.phraseFiles) {
        const std::string path = paths.PhraseFile(file.name).path;
        const std::string key = LowerAscii(PhraseFileKey(file.name));
        auto refuse = [&](std::string message) {
            refusals.push_back({Severity::Error, path, 0, 0, std::move(message)});
        };
        // A link may lead a phrase file's folder into the source folder. A rename replaces a
        // link itself, so only the folder the file lands in counts.
        const fs::path landsIn = fs::weakly_canonical(fs::path(path).parent_path(), error);
        const fs::path lands = landsIn / fs::path(path).filename();
        if (fs::equivalent(landsIn, sourceDir, error) ||
            (lands.string().ends_with(kSourceSuffix) && fs::exists(lands, error) &&
             !LeadsOutOf(sourceDir, lands.string()))) {
            refuse("this is a file of the source folder " + TidyDirectory(sourceDir) +
                   ", which a build never replaces; build into another folder");
            continue;
        }
        if (LeadsOutOf(directory, path)) {
            refuse("a link leads this phrase file out of the program folder " + directory);
            continue;
        }
        const auto existing = fs::status(path, error).type();
        if (existing == fs::file_type::directory) {
            refuse("a folder of that name is there, and a phrase file cannot replace it");
        } else if (existing != fs::file_type::not_found &&
                   fs::symlink_status(path, error).type() != fs::file_type::not_found &&
                   !packFiles.contains(key) && !LooksLikePhraseFile(path)) {
            refuse("a file of that name is there that is no phrase file of the pack in " +
                   directory + "; move it away or choose another name");
        }
    }
    if (!refusals.empty()) {
        outcome.findings.insert(outcome.findings.end(), refusals.begin(), refusals.end());
        return outcome;
    }

    // Everything is written before anything is replaced.
    std::vector<std::string> createdFolders;
    auto removeCreatedFolders = [&] {
        for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it)
            fs::remove(*it, error);
    };
    auto createFolder = [&](const fs::path& folder) -> std::optional<std::string> {
        std::vector<fs::path> missing;
        for (fs::path step = folder; !step.empty() && !fs::exists(step, error);
             step = step.parent_path())
            missing.push_back(step);
        fs::create_directories(folder, error);
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
            createdFolders.push_back(it->string());
        if (error)
            return error.message();
        return std::nullopt;
    };
    if (auto problem = createFolder(directory))
        return fail(directory, "cannot create the folder: " + *problem);
    FolderLock lock(directory);
    if (!lock.TryLock()) {
        removeCreatedFolders();
        return fail(directory,
                    "another build is writing into this folder; try again when it "
                    "has finished");
    }

    std::vector<std::pair<std::string, std::string>> files;  // path, bytes; category file last
    for (const auto& file : outcome.plan.phraseFiles) {
        std::string bytes;
        bytes.reserve(file.phrases.size() * PhraseRecord::kLength);
        for (const auto& phrase : file.phrases)
            bytes += PhraseRecord{phrase}.Serialize();
        files.emplace_back(paths.PhraseFile(file.name).path, std::move(bytes));
    }
    std::string categoryBytes;
    for (std::size_t i = 0; i < outcome.plan.categories.size(); ++i) {
        CategoryRecord record = outcome.plan.categories[i];
        if (i == 0)
            record.Setting = outcome.soundSetting;
        categoryBytes += record.Serialize();
    }
    files.emplace_back(categoryPath, std::move(categoryBytes));

    // What killed builds left beside the files the old category file named; staging removes
    // those of the files this build writes.
    std::set<std::string> folders;
    for (const auto& [path, bytes] : files)
        folders.insert(fs::path(path).parent_path().string());
    for (const auto& key : packFiles) {
        const PhraseFileLocation old = paths.PhraseFile(key);
        if (!old.problem)
            RemoveLeftoverTemps(old.path);
    }

    std::vector<StagedFile> staged;
    auto discardAll = [&] {
        for (auto& file : staged)
            DiscardStaged(file);
        removeCreatedFolders();
    };
    for (const auto& [path, bytes] : files) {
        if (auto problem = createFolder(fs::path(path).parent_path())) {
            discardAll();
            return fail(path, "cannot create its folder: " + *problem + "; nothing was replaced");
        }
        StagedFile file;
        if (auto problem = StageFile(path, bytes, NewFilePermissions(), file)) {
            discardAll();
            return fail(path, "cannot be written: " + *problem + "; nothing was replaced");
        }
        staged.push_back(std::move(file));
    }

    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (auto problem = PutInPlace(staged[i])) {
            for (std::size_t j = i; j < staged.size(); ++j)
                DiscardStaged(staged[j]);
            std::string message = "cannot be replaced: " + *problem + "; ";
            message += outcome.replaced.empty()
                           ? "nothing was replaced"
                           : "already replaced: " + JoinedNames(outcome.replaced) + "; " +
                                 std::string(kCategoryFileName) + " is still the old one";
            return fail(staged[i].Path(), std::move(message));
        }
        outcome.replaced.push_back(staged[i].Path());
    }
    for (const auto& folder : folders)
        SyncFolder(folder);
    outcome.replaced.clear();
    outcome.built = true;
    return outcome;
}
