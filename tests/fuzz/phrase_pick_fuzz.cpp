// SPDX-License-Identifier: MIT
// The category and phrase record readers, and whole picks on a program directory made from the
// input.
//
// Input: one byte of selection flags (bits 0-4 select Person, Thing, Place, Movies, T.V. Shows;
// bit 5 gives unselected categories the flag -1 instead of 0), one byte of options (bits 0-3:
// how many values of r follow; bit 4: no phrase file; bit 5: no category file; bit 6: the
// except-pick refuses phrases of odd length, bit 7: it refuses every phrase), the values of r
// (3 bytes each, as 24-bit fractions), 2 bytes of category file length, the category file, and
// the rest as the phrase file "p.sfp". scaffle-pack check and list then read the same folder.
#include <sstream>
#include <vector>

#include "phrases/categories.h"
#include "phrases/category_flags.h"
#include "phrases/random_source.h"
#include "phrases/records.h"
#include "phrases/scaffle_phrase.h"
#include "storage/data_paths.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/data_files.h"
#include "tools/scaffle_pack/commands.h"

namespace {

// The values of r from the input in turn, over and over; 0 when there are none.
class InputRandom : public RandomSource {
  public:
    std::vector<float> values;

    void SeedFromClock() override {}
    float NextSingle() override {
        if (values.empty())
            return 0.0f;
        const float value = values[next_ % values.size()];
        ++next_;
        return value;
    }

  private:
    std::size_t next_ = 0;
};

bool HasNoSurroundingSpaces(std::string_view text) {
    return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

void CheckRecordReaders(std::string_view bytes) {
    const CategoryRecord category = CategoryRecord::Parse(bytes);
    Require(category.Category.size() <= CategoryRecord::kCategoryWidth &&
                category.PhraseFile.size() <= CategoryRecord::kPhraseFileWidth &&
                category.Setting.size() <= CategoryRecord::kSettingWidth,
            "a category field is no wider than its bytes");
    Require(HasNoSurroundingSpaces(category.Category) &&
                HasNoSurroundingSpaces(category.PhraseFile) &&
                HasNoSurroundingSpaces(category.Setting),
            "category fields are stripped");
    const std::string stored = category.Serialize();
    Require(stored.size() == CategoryRecord::kLength, "a category record is 190 bytes");
    const CategoryRecord again = CategoryRecord::Parse(stored);
    Require(again.Category == category.Category && again.PhraseFile == category.PhraseFile &&
                again.Setting == category.Setting,
            "a category record reads back as written");

    const PhraseRecord phrase = PhraseRecord::Parse(bytes);
    Require(phrase.PhraseText.size() <= PhraseRecord::kLength &&
                HasNoSurroundingSpaces(phrase.PhraseText),
            "a phrase is stripped and no longer than its record");
    Require(PhraseRecord::Parse(phrase.Serialize()).PhraseText == phrase.PhraseText,
            "a phrase record reads back as written");
}

bool IsSelected(const std::string& name, const CategoryFlags& flags) {
    const Category* category = FindCategory(name);
    return category && flags.*category->flag == 1;
}

void CheckPick(const ScafflePhrase& phrase, const CategoryFlags& flags) {
    Require(IsSelected(phrase.GetCategory(), flags), "a pick is of a selected category");
    Require(phrase.GetPhrase().size() <= PhraseRecord::kLength &&
                HasNoSurroundingSpaces(phrase.GetPhrase()),
            "a picked phrase is one stripped record");
}

// scaffle-pack reads the same files: when its check finds no error, a pick among all five
// categories must succeed; and list never fails where check passed.
void CheckPackCheck(const std::string& dir, RandomSource& random) {
    std::ostringstream out, err;
    const int status = RunScafflePack({"check", dir}, out, err);
    Require(status == kExitOk || status == kExitWarnings || status == kExitProblems,
            "check ends with one of its exit codes");
    if (status == kExitProblems)
        return;
    const CategoryFlags everything;
    try {
        ScafflePhrase pick(dir, everything, random);
    } catch (const PhraseDataError& error) {
        Require(false,
                std::string("the game picks from a pack that check passed: ") + error.what());
    }
    std::ostringstream listed, listErrors;
    Require(RunScafflePack({"list", dir}, listed, listErrors) == kExitOk,
            "list reads a pack that check passed: " + listErrors.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir;
    dir.Empty();
    FuzzInput input(data, size);

    const std::uint8_t selection = input.Byte();
    const std::int16_t unselected = (selection & 0x20) ? -1 : 0;
    CategoryFlags flags;
    for (std::size_t i = 0; i < kCategories.size(); ++i)
        flags.*kCategories[i].flag = (selection >> i) & 1 ? 1 : unselected;

    const std::uint8_t options = input.Byte();
    InputRandom random;
    for (int i = 0; i < (options & 0x0F); ++i)
        random.values.push_back(static_cast<float>(input.Number(3)) / 16777216.0f);
    const std::string_view categoryBytes = input.Take(input.Number(2));
    const std::string_view phraseBytes = input.Rest();

    CheckRecordReaders(categoryBytes);
    CheckRecordReaders(phraseBytes);

    if (!(options & 0x20))
        WriteBytes(DataPaths(dir.Path()).CategoryFile(), std::string(categoryBytes));
    if (!(options & 0x10))
        WriteBytes(dir.File("p.sfp"), std::string(phraseBytes));

    const auto isUnwanted = [options](std::string_view phrase) {
        return (options & 0x80) || ((options & 0x40) && phrase.size() % 2 == 1);
    };
    try {
        ScafflePhrase phrase(dir.Path(), flags, random);
        CheckPick(phrase, flags);
        phrase.NewPhrase();
        CheckPick(phrase, flags);
        const std::string before = phrase.GetPhrase();
        if (phrase.NewPhraseExcept(isUnwanted)) {
            CheckPick(phrase, flags);
            Require(!isUnwanted(phrase.GetPhrase()), "an except-pick gives a wanted phrase");
        } else {
            Require(phrase.GetPhrase() == before, "a failed except-pick keeps the last pick");
        }
    } catch (const PhraseDataError& error) {
        Require(std::string_view(error.what()).size() > 0, "a data error says what is wrong");
    }
    CheckPackCheck(dir.Path(), random);
    return 0;
}
