// SPDX-License-Identifier: MIT
// The scaffle-pack source reader and build on a source folder made from the input.
//
// Input: up to four files separated by the line "%%": categories.txt, a.sfp.txt, b.sfp.txt and
// sub/c.sfp.txt; a file the input does not reach is absent.
#include <filesystem>
#include <sstream>

#include "phrases/category_flags.h"
#include "phrases/random_source.h"
#include "phrases/records.h"
#include "phrases/scaffle_phrase.h"
#include "phrases/text_encoding.h"
#include "storage/data_paths.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/data_files.h"
#include "tools/scaffle_pack/commands.h"
#include "tools/scaffle_pack/pack_build.h"
#include "tools/scaffle_pack/source_text.h"

namespace fs = std::filesystem;

namespace {

// Valid UTF-8 without control characters: what may reach a terminal.
bool IsPlainUtf8(std::string_view text) {
    // Passes only text that PrintableFileName leaves unchanged.
    return PrintableFileName(text) == text;
}

// The line ends belong to the separator, so "%%" inside a longer line does not split. One line end
// cannot serve two separators: an empty file between them takes "\n%%\n\n%%\n".
constexpr std::string_view kSeparator = "\n%%\n";
// The order is part of the input format: a piece's position decides which file it becomes.
constexpr const char* kSourceNames[] = {"categories.txt", "a.sfp.txt", "b.sfp.txt",
                                        "sub/c.sfp.txt"};

// A constant in place of chance, so an input that fails once fails again when it is replayed.
class MiddleRandom : public RandomSource {
  public:
    void SeedFromClock() override {}
    float NextSingle() override { return 0.5f; }
};

void CheckSourceReader(std::string_view contents) {
    long lastLine = 0;
    for (const SourceLine& line : ReadSourceLines(contents)) {
        // Strictly rising from 0, so numbers start at 1 or later and none repeats; gaps are
        // allowed, since blank and comment lines are skipped.
        Require(line.number > lastLine, "lines come in order");
        lastLine = line.number;
        // The emptiness test comes first because front() needs a character.
        Require(!line.text.empty() && line.text.front() != '#',
                "blank and comment lines are skipped");
        Require(line.text.find('\n') == std::string::npos, "a line holds no line end");
        Require(TrimBlanks(line.text) == line.text, "a line is trimmed");
        std::vector<CharacterProblem> problems;
        // Exactly one of two outcomes is accepted: encoded text with no problems, or no text and
        // at least one problem.
        if (const auto encoded = EncodeSourceText(line, problems)) {
            Require(Cp1252ToUtf8(*encoded) == line.text, "an encoded line converts back");
            Require(problems.empty(), "an encoded line has no problem");
        } else {
            Require(!problems.empty(), "a line that cannot be encoded says why");
        }
        // Starts at 0, so even the first problem needs a column of 1 or more; two problems in one
        // column break the promise.
        long lastColumn = 0;
        for (const CharacterProblem& problem : problems) {
            Require(problem.column >= line.column && problem.column > lastColumn,
                    "each bad character has a column of its own, in order");
            lastColumn = problem.column;
            Require(IsPlainUtf8(problem.message), "a message never echoes bytes that are not text");
        }
    }
}

// A built pack reads back record for record, and the game can pick from it.
void CheckBuiltPack(const PackPlan& plan, const std::string& out) {
    const std::string categories = ReadBytes(DataPaths(out).CategoryFile());
    // Checked before the records are cut out: with the exact size known, every substr below yields
    // a full record.
    Require(categories.size() == plan.categories.size() * CategoryRecord::kLength,
            "the category file holds one record per category line");
    for (std::size_t i = 0; i < plan.categories.size(); ++i) {
        const CategoryRecord record = CategoryRecord::Parse(
            std::string_view(categories)
                .substr(i * CategoryRecord::kLength, CategoryRecord::kLength));
        Require(record.Category == plan.categories[i].Category &&
                    record.PhraseFile == plan.categories[i].PhraseFile,
                "a category record reads back as planned");
        // Only the first record may hold "On"; in each later one the setting must read back empty.
        Require(record.Setting == (i == 0 ? "On" : ""), "record 1 carries the sound setting");
    }
    for (const auto& file : plan.phraseFiles) {
        // The game's own reading of the name: "\\" separates folders too.
        const std::string bytes = ReadBytes(DataPaths(out).PhraseFile(file.name).path);
        Require(bytes.size() == file.phrases.size() * PhraseRecord::kLength,
                "a phrase file holds one record per phrase");
        for (std::size_t i = 0; i < file.phrases.size(); ++i) {
            const std::string_view record =
                std::string_view(bytes).substr(i * PhraseRecord::kLength, PhraseRecord::kLength);
            Require(PhraseRecord::Parse(record).PhraseText == file.phrases[i],
                    "a phrase record reads back as planned");
        }
    }
    const CategoryFlags everything;
    MiddleRandom random;
    try {
        // Constructing the object is the whole test, so pick is not used again. A PhraseDataError
        // becomes a broken promise that carries its reason.
        ScafflePhrase pick(out, everything, random);
    } catch (const PhraseDataError& error) {
        Require(false, std::string("the game picks from a built pack: ") + error.what());
    }
    std::ostringstream output, errors;
    // The command's output is captured so that it can be shown in the promise if the check fails.
    // Warnings are accepted, as any input may earn them.
    const int status = RunScafflePack({"check", out}, output, errors);
    Require(status == kExitOk || status == kExitWarnings,
            "check finds no error in a built pack: " + errors.str() + output.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the directory is made at the first input and shared by all later ones; Empty then
    // clears what the previous input left.
    static const ScratchDir dir;
    dir.Empty();
    const std::string source = dir.File("source");
    const std::string out = dir.File("out");
    // Only the source folder is made. The target stays absent, so that its existence after the
    // build shows whether anything was written.
    fs::create_directory(source);

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    bool more = true;
    // "x\n%%\ny" puts "x" in categories.txt and "y" in a.sfp.txt, then stops, leaving the other
    // two absent. "x\n%%\n" still writes a.sfp.txt, but empty. Whatever follows a fourth separator
    // is ignored.
    for (const char* name : kSourceNames) {
        if (!more)
            break;
        const auto end = rest.find(kSeparator);
        // Without a separator end is npos, and substr takes all that is left.
        const std::string_view contents = rest.substr(0, end);
        // The reader is checked on the raw bytes directly, whatever the build later makes of the
        // whole folder.
        CheckSourceReader(contents);
        WriteBytes(source + "/" + name, std::string(contents));
        more = end != std::string_view::npos;
        if (more)
            rest.remove_prefix(end + kSeparator.size());
    }

    std::vector<Finding> planFindings;
    // Planned separately from the build, whose own outcome is then held against these findings.
    PlanPack(source, planFindings);
    const BuildOutcome outcome = BuildPack(source, out);
    for (const Finding& finding : outcome.findings)
        Require(IsPlainUtf8(FormatFinding(finding, true)), "a finding is printable text");
    // Errors in the plan must stop the build before it even creates the target folder; with none,
    // the build may still refuse, which is handled below.
    if (CountErrors(planFindings) > 0) {
        Require(!outcome.built, "a refused source is refused by build too");
        Require(!fs::exists(out), "a refused build writes nothing");
        return 0;
    }
    // The only other refusals are of the target, such as a phrase file named like a folder
    // another one needs; then nothing is replaced.
    if (outcome.built)
        CheckBuiltPack(outcome.plan, out);
    else
        Require(outcome.replaced.empty(), "a build refused before writing replaced nothing");
    return 0;
}
