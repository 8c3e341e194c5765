// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_build.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "phrases/categories.h"
#include "phrases/records.h"
#include "phrases/sound_setting.h"
#include "phrases/text_encoding.h"
#include "storage/file_replace.h"
#include "storage/folder_write.h"
#include "storage/phrase_file_name.h"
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

// What the planning of a pack has found so far. Findings are kept per file (categories.txt
// first, then each phrase source) and put in line order at the end.
struct Planning {
    std::string folder;
    std::string categoryPath;
    PackPlan plan;
    std::vector<std::vector<Finding>> perFile{1};
    std::vector<CategoryEntry> entries;
    std::vector<std::string> sourcePaths;                  // per phrase file
    std::vector<std::vector<SourcePhrase>> phrasesByFile;  // per phrase file

    void Add(Severity severity, std::size_t file, const std::string& path, long line,
             std::string message, long column = 0) {
        perFile[file].push_back({severity, path, line, 0, std::move(message), column});
    }
    void Refuse(std::size_t file, const std::string& path, long line, std::string message) {
        Add(Severity::Error, file, path, line, std::move(message));
    }
    // Every bad character of a line, each at its column.
    void RefuseCharacters(std::size_t file, const std::string& path, long line,
                          std::vector<CharacterProblem>& problems) {
        for (auto& character : problems)
            Add(Severity::Error, file, path, line, std::move(character.message), character.column);
        problems.clear();
    }
};

// One line of categories.txt: its entry, or its refusals.
void ReadCategoryLine(Planning& planning, const SourceLine& line,
                      const std::set<std::string>& sourceKeys,
                      std::map<std::string, std::size_t>& fileIndexByKey) {
    std::vector<CharacterProblem> characterProblems;
    auto encoded = EncodeSourceText(line, characterProblems);
    if (!encoded) {
        planning.RefuseCharacters(0, planning.categoryPath, line.number, characterProblems);
        return;
    }
    const auto bar = encoded->find('|');
    if (bar == std::string::npos) {
        planning.Refuse(0, planning.categoryPath, line.number,
                        "expected \"Category name | phrase file name\", found " + Quoted(*encoded));
        return;
    }
    const std::string category = TrimBlanks(std::string_view(*encoded).substr(0, bar));
    const std::string fileName = TrimBlanks(std::string_view(*encoded).substr(bar + 1));
    bool ok = true;
    if (auto categoryProblem = CategoryNameProblem(category)) {
        planning.Refuse(0, planning.categoryPath, line.number, *categoryProblem);
        ok = false;
    }
    if (auto fileProblem = FileNameProblem(fileName, sourceKeys)) {
        planning.Refuse(0, planning.categoryPath, line.number, *fileProblem);
        return;
    }
    const auto [at, isNew] =
        fileIndexByKey.try_emplace(PhraseFileKey(fileName), planning.sourcePaths.size());
    if (isNew) {
        planning.sourcePaths.push_back(
            PhraseFilePath(planning.folder, fileName + std::string(kSourceSuffix)));
        planning.plan.phraseFiles.push_back({fileName, {}});
    }
    planning.entries.push_back({line.number, category, fileName, at->second, ok});
}

// Phase 1: the list of categories, each line an entry naming its phrase file.
void ReadCategoryList(Planning& planning, const std::string& contents) {
    const std::set<std::string> sourceKeys = SourceFolderKeys(planning.folder);
    std::map<std::string, std::size_t> fileIndexByKey;
    long records = 0;
    for (const auto& line : ReadSourceLines(contents)) {
        if (++records == kMostRecords + 1)
            planning.Refuse(0, planning.categoryPath, line.number,
                            LimitProblem("category records"));
        ReadCategoryLine(planning, line, sourceKeys, fileIndexByKey);
    }
    if (records == 0) {
        planning.Refuse(0, planning.categoryPath, 0,
                        "the list holds no category; write one a line, as "
                        "\"Category name | phrase file name\"");
    }
    planning.perFile.resize(1 + planning.sourcePaths.size());
    planning.phrasesByFile.resize(planning.sourcePaths.size());
}

// Why the source of an entry could not be read, with the source meant when it is missing.
std::string UnreadSourceMessage(const Planning& planning, const CategoryEntry& entry,
                                const std::string& problem) {
    const std::string& path = planning.sourcePaths[entry.fileIndex];
    std::string message =
        "the phrases of " + entry.phraseFile + " cannot be read from " + path + ": " + problem;
    if (problem == "there is no such file") {
        std::set<std::string> namedSources;
        for (const auto& source : planning.sourcePaths)
            namedSources.insert(fs::path(source).lexically_normal().string());
        const std::string wanted = fs::path(path).filename().string();
        if (auto meant = NearestName(wanted, UnnamedSources(path, namedSources))) {
            message += "; did you mean \"" + PhraseFileOfSource(entry.phraseFile, *meant) +
                       "\", whose phrases are in " + *meant + "?";
        }
    }
    return message;
}

// The phrases of one source, each checked; index is its phrase file.
void ReadPhrases(Planning& planning, std::size_t index, const std::vector<SourceLine>& lines) {
    const std::string& path = planning.sourcePaths[index];
    std::vector<CharacterProblem> characterProblems;
    long count = 0;
    for (const auto& line : lines) {
        if (++count == kMostRecords + 1)
            planning.Refuse(1 + index, path, line.number, LimitProblem("phrases"));
        auto phrase = EncodeSourceText(line, characterProblems);
        if (!phrase) {
            planning.RefuseCharacters(1 + index, path, line.number, characterProblems);
            continue;
        }
        if (auto phraseProblem = PhraseProblem(*phrase)) {
            planning.Refuse(1 + index, path, line.number, *phraseProblem);
            continue;
        }
        for (auto& warning : PhraseWarnings(*phrase))
            planning.Add(Severity::Warning, 1 + index, path, line.number, std::move(warning));
        planning.phrasesByFile[index].push_back({line.number, *phrase, Cp1252ToUpper(*phrase)});
        planning.plan.phraseFiles[index].phrases.push_back(std::move(*phrase));
    }
}

// Phase 2: each phrase source, read once however many records name it.
void ReadPhraseSources(Planning& planning) {
    std::vector<bool> read(planning.sourcePaths.size(), false);
    for (const auto& entry : planning.entries) {
        const std::size_t index = entry.fileIndex;
        if (read[index])
            continue;
        read[index] = true;
        const std::string& path = planning.sourcePaths[index];
        // A pipe or a device is named as such; a link out of the folder is refused unread.
        const bool leadsOut = !SpecialFileProblem(path) && LeadsOutOf(planning.folder, path);
        std::string problem;
        const auto source = leadsOut ? std::nullopt : ReadWholeFile(path, kMaxSourceBytes, problem);
        if (!source) {
            if (leadsOut)
                problem = "it is a link that leads out of the source folder";
            planning.Refuse(0, planning.categoryPath, entry.line,
                            UnreadSourceMessage(planning, entry, problem));
            continue;
        }
        const auto lines = ReadSourceLines(*source);
        if (lines.empty()) {
            planning.Refuse(0, planning.categoryPath, entry.line,
                            "the phrases of " + entry.phraseFile + " are missing: " + path +
                                " holds no phrase");
            continue;
        }
        ReadPhrases(planning, index, lines);
    }
}

// Phase 3: the game compares phrases in capitals, so a phrase may appear once per category in
// any letter case, across all the files of that category.
void FindRepeats(Planning& planning) {
    std::set<std::pair<std::size_t, long>> reported;
    for (const Category& category : kCategories) {
        const std::string name(category.name);
        std::map<std::string, std::pair<std::size_t, const SourcePhrase*>> seen;
        std::set<std::size_t> filesDone;
        for (const auto& entry : planning.entries) {
            if (!entry.categoryKnown || entry.category != name ||
                !filesDone.insert(entry.fileIndex).second)
                continue;
            for (const auto& phrase : planning.phrasesByFile[entry.fileIndex]) {
                const auto [first, isNew] =
                    seen.try_emplace(phrase.upper, entry.fileIndex, &phrase);
                if (isNew || !reported.insert({entry.fileIndex, phrase.line}).second)
                    continue;
                const auto [firstFile, firstPhrase] = first->second;
                std::string where = "line " + std::to_string(firstPhrase->line);
                if (firstFile != entry.fileIndex)
                    where += " of " + planning.sourcePaths[firstFile];
                planning.Refuse(1 + entry.fileIndex, planning.sourcePaths[entry.fileIndex],
                                phrase.line,
                                "the phrase " + Quoted(phrase.text) + " repeats " +
                                    Quoted(firstPhrase->text) + " of " + where + " in the " + name +
                                    " category; the game compares phrases in capitals");
            }
        }
    }
}

// The findings in file and line order, a finding of a whole file after those of its lines; last,
// as check gives them, the warnings of the whole pack, which matter less in play.
void OrderFindings(Planning& planning, std::vector<Finding>& findings) {
    const auto lineOrder = [](const Finding& finding) {
        return finding.line == 0 ? LONG_MAX : finding.line;
    };
    for (auto& file : planning.perFile) {
        std::stable_sort(file.begin(), file.end(), [&](const Finding& a, const Finding& b) {
            return lineOrder(a) < lineOrder(b);
        });
        findings.insert(findings.end(), file.begin(), file.end());
    }
    if (planning.entries.empty())
        return;
    for (const Category& category : kCategories) {
        const std::string name(category.name);
        if (std::none_of(planning.entries.begin(), planning.entries.end(),
                         [&](const CategoryEntry& entry) { return entry.category == name; }))
            findings.push_back(
                {Severity::Warning, planning.categoryPath, 0, 0, NoRecordCarriesProblem(name)});
    }
}

}  // namespace

PackPlan PlanPack(const std::string& sourceDir, std::vector<Finding>& findings) {
    Planning planning;
    planning.folder = TidyDirectory(sourceDir);
    planning.categoryPath = PhraseFilePath(planning.folder, kCategorySourceName);
    std::string problem;
    const auto contents = ReadWholeFile(planning.categoryPath, kMaxSourceBytes, problem);
    if (!contents) {
        findings.push_back({Severity::Error, planning.categoryPath, 0, 0,
                            "cannot read the list of categories: " + problem});
        return std::move(planning.plan);
    }
    ReadCategoryList(planning, *contents);
    ReadPhraseSources(planning);
    FindRepeats(planning);
    OrderFindings(planning, findings);
    for (const auto& entry : planning.entries) {
        planning.plan.categories.push_back({entry.category, entry.phraseFile, ""});
        planning.plan.fileOfCategory.push_back(entry.fileIndex);
    }
    return std::move(planning.plan);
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

std::string JoinedNames(const std::vector<std::string>& paths) {
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += (i == 0 ? "" : i + 1 == paths.size() ? " and " : ", ") + paths[i];
    return text;
}

Finding ErrorAt(const std::string& path, std::string message) {
    return {Severity::Error, path, 0, 0, std::move(message), 0};
}

// Phase 4a: the program folder itself, before it is made: no file, not the source folder.
std::optional<Finding> TargetFolderProblem(const std::string& directory,
                                           const std::string& sourceDir) {
    std::error_code error;
    const auto type = fs::status(directory, error).type();
    if (type != fs::file_type::not_found && type != fs::file_type::directory)
        return ErrorAt(directory,
                       "cannot create the folder: something that is not a folder is there");
    if (type == fs::file_type::directory && fs::equivalent(directory, sourceDir, error)) {
        return ErrorAt(directory,
                       "the program folder is the source folder; build into another "
                       "folder, so that no source is replaced");
    }
    return std::nullopt;
}

// The pack that is in the program folder before the build.
struct PackThere {
    std::string soundSetting = "On";
    bool settingKept = false;
    std::set<std::string> phraseFiles;  // lower-case keys
};

// Phase 4b, under the folder lock: the sound setting belongs to the player, so a rebuild keeps
// it, read as the game reads it.
std::optional<Finding> ReadPackThere(const std::string& categoryPath, PackThere& there) {
    std::error_code error;
    if (fs::symlink_status(categoryPath, error).type() == fs::file_type::not_found)
        return std::nullopt;
    std::string problem;
    const auto existing = ReadRecordsTheGameReads(categoryPath, CategoryRecord::kLength, problem);
    if (!existing) {
        return ErrorAt(categoryPath,
                       "the category file there cannot be read, so its sound setting cannot be "
                       "kept: " +
                           problem);
    }
    there.soundSetting = SoundSettingIsOn(CategoryRecord::Parse(*existing).Setting) ? "On" : "Off";
    there.settingKept = true;
    there.phraseFiles = NamedPhraseFiles(*existing);
    return std::nullopt;
}

// Why one phrase file may not be written where it goes; nothing when it may.
std::optional<std::string> PhraseTargetProblem(const std::string& path, const std::string& key,
                                               const std::string& directory,
                                               const std::string& sourceDir,
                                               const PackThere& there) {
    std::error_code error;
    // A link may lead a phrase file's folder into the source folder. A rename replaces a link
    // itself, so only the folder the file lands in counts.
    const fs::path landsIn = fs::weakly_canonical(fs::path(path).parent_path(), error);
    const fs::path lands = landsIn / fs::path(path).filename();
    if (fs::equivalent(landsIn, sourceDir, error) ||
        (lands.string().ends_with(kSourceSuffix) && fs::exists(lands, error) &&
         !LeadsOutOf(sourceDir, lands.string()))) {
        return "this is a file of the source folder " + TidyDirectory(sourceDir) +
               ", which a build never replaces; build into another folder";
    }
    if (LeadsOutOf(directory, path))
        return "a link leads this phrase file out of the program folder " + directory;
    const auto existing = fs::status(path, error).type();
    if (existing == fs::file_type::directory)
        return std::string("a folder of that name is there, and a phrase file cannot replace it");
    if (existing != fs::file_type::not_found &&
        fs::symlink_status(path, error).type() != fs::file_type::not_found &&
        !there.phraseFiles.contains(key) && !LooksLikePhraseFile(path)) {
        return "a file of that name is there that is no phrase file of the pack in " + directory +
               "; move it away or choose another name";
    }
    return std::nullopt;
}

// Phase 4c: the refusals of the target, all found before anything is written.
std::vector<Finding> TargetRefusals(const PackPlan& plan, const DataPaths& paths,
                                    const std::string& directory, const std::string& sourceDir,
                                    const PackThere& there) {
    std::vector<Finding> refusals;
    for (const auto& file : plan.phraseFiles) {
        const std::string path = paths.PhraseFile(file.name).path;
        if (auto problem = PhraseTargetProblem(path, LowerAscii(PhraseFileKey(file.name)),
                                               directory, sourceDir, there))
            refusals.push_back(ErrorAt(path, std::move(*problem)));
    }
    return refusals;
}

// Every file the build writes, path and bytes, the category file last.
std::vector<std::pair<std::string, std::string>> PackBytes(const PackPlan& plan,
                                                           const DataPaths& paths,
                                                           const std::string& soundSetting) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& file : plan.phraseFiles) {
        std::string bytes;
        bytes.reserve(file.phrases.size() * PhraseRecord::kLength);
        for (const auto& phrase : file.phrases)
            bytes += PhraseRecord{phrase}.Serialize();
        files.emplace_back(paths.PhraseFile(file.name).path, std::move(bytes));
    }
    std::string categoryBytes;
    for (std::size_t i = 0; i < plan.categories.size(); ++i) {
        CategoryRecord record = plan.categories[i];
        if (i == 0)
            record.Setting = soundSetting;
        categoryBytes += record.Serialize();
    }
    files.emplace_back(paths.CategoryFile(), std::move(categoryBytes));
    return files;
}

// What killed builds left beside the files the old category file named; staging removes those
// of the files this build writes.
void RemoveLeftoversOfPackThere(const DataPaths& paths, const PackThere& there) {
    for (const auto& key : there.phraseFiles) {
        const PhraseFileLocation old = paths.PhraseFile(key);
        if (!old.problem)
            RemoveLeftoverTemps(old.path);
    }
}

// Why a build could not begin to replace the files, as the build reports it.
std::string NothingReplaced(std::string problem) {
    return problem + "; nothing was replaced";
}

// Phase 6: a rename failed; replaced names those done before it.
Finding RenameFailure(const FolderWrite::Failure& failure) {
    std::string message = "cannot be replaced: " + failure.problem + "; ";
    message += failure.replaced.empty()
                   ? "nothing was replaced"
                   : "already replaced: " + JoinedNames(failure.replaced) + "; " +
                         std::string(kCategoryFileName) + " is still the old one";
    return ErrorAt(failure.path, std::move(message));
}

// The build once the sources are planned: one write into the program folder, which says only
// what goes where; the write makes, locks, stages and puts in place, and undoes what it made
// when the build stops before its renames.
std::optional<Finding> WritePack(const std::string& sourceDir, const std::string& directory,
                                 BuildOutcome& outcome) {
    if (auto problem = TargetFolderProblem(directory, sourceDir))
        return problem;
    outcome.soundSetting = "On";
    FolderWrite write;
    if (const int error = write.MakeFolders(directory, 0777))
        return ErrorAt(directory, "cannot create the folder: " + std::string(std::strerror(error)));
    // From before the old pack is read until the last rename, no other writer changes the folder.
    if (auto problem = write.Lock(directory))
        return ErrorAt(directory, std::move(*problem));
    const DataPaths paths(directory);
    PackThere there;
    if (auto problem = ReadPackThere(paths.CategoryFile(), there))
        return problem;
    outcome.soundSetting = there.soundSetting;
    outcome.settingKept = there.settingKept;
    auto refusals = TargetRefusals(outcome.plan, paths, directory, sourceDir, there);
    if (!refusals.empty()) {
        outcome.findings.insert(outcome.findings.end(), refusals.begin(), refusals.end() - 1);
        return refusals.back();
    }

    RemoveLeftoversOfPackThere(paths, there);
    // Phase 5: every file written beside its place and synced, the category file last.
    for (const auto& [path, bytes] : PackBytes(outcome.plan, paths, outcome.soundSetting)) {
        if (const int error = write.MakeFolders(fs::path(path).parent_path().string(), 0777)) {
            return ErrorAt(path, NothingReplaced("cannot create its folder: " +
                                                 std::string(std::strerror(error))));
        }
        if (auto problem = write.Stage(path, bytes, NewFilePermissions()))
            return ErrorAt(path, NothingReplaced("cannot be written: " + *problem));
    }
    if (auto failure = write.Commit()) {
        outcome.replaced = failure->replaced;
        return RenameFailure(*failure);
    }
    return std::nullopt;
}

}  // namespace

BuildOutcome BuildPack(const std::string& sourceDir, const std::string& programDir,
                       const BuildOptions& options) {
    BuildOutcome outcome;
    outcome.plan = PlanPack(sourceDir, outcome.findings);
    if (CountErrors(outcome.findings) > 0 ||
        (options.strict && CountWarnings(outcome.findings) > 0))
        return outcome;
    if (auto problem = WritePack(sourceDir, TidyDirectory(programDir), outcome)) {
        outcome.findings.push_back(std::move(*problem));
        return outcome;
    }
    outcome.replaced.clear();
    outcome.built = true;
    return outcome;
}
