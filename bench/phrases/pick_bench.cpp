// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "phrases/clock_random.h"
#include "phrases/records.h"
#include "phrases/scaffle_phrase.h"

namespace {

const char* const kNames[] = {"Person", "Thing", "Place", "Movies", "T.V. Shows"};

// A data set in a temporary directory: categoryRecords records cycling through the five
// names, each naming one of five phrase files of phrasesPerFile records.
class DataSet {
  public:
    DataSet(int categoryRecords, int phrasesPerFile) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scaffle-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("could not make a temporary directory");
        dir_ = pattern;
        std::string categories;
        for (int n = 0; n < categoryRecords; ++n) {
            categories +=
                CategoryRecord{kNames[n % 5], "cat" + std::to_string(n % 5) + ".sfp", "On"}
                    .Serialize();
        }
        Write("sfcat.sfc", categories);
        for (int file = 0; file < 5; ++file) {
            std::string phrases;
            for (int n = 0; n < phrasesPerFile; ++n)
                phrases += PhraseRecord{"Phrase Number " + std::to_string(n)}.Serialize();
            Write("cat" + std::to_string(file) + ".sfp", phrases);
        }
    }
    ~DataSet() { std::filesystem::remove_all(dir_); }

    const std::string& Dir() const { return dir_; }
    // Extends every phrase file with NUL bytes to size, as a sparse file.
    void GrowPhraseFiles(std::uintmax_t size) const {
        for (int file = 0; file < 5; ++file)
            std::filesystem::resize_file(dir_ + "/cat" + std::to_string(file) + ".sfp", size);
    }

  private:
    void Write(const std::string& name, const std::string& bytes) const {
        std::FILE* file = std::fopen((dir_ + "/" + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    std::string dir_;
};

void Pick(benchmark::State& state, int categoryRecords, int phrasesPerFile, CategoryFlags flags) {
    const DataSet data(categoryRecords, phrasesPerFile);
    ClockRandom random;
    random.SeedFromClock();
    ScafflePhrase phrase(data.Dir(), flags, random);
    for (auto _ : state) {
        phrase.NewPhrase();
        benchmark::DoNotOptimize(phrase.GetPhrase());
    }
}

const CategoryFlags kAll;
const CategoryFlags kOnlyTV{
    .CatPerson = 0, .CatThing = 0, .CatPlace = 0, .CatMovie = 0, .CatTV = 1};

void BM_PickSampleLike(benchmark::State& state) {
    Pick(state, 5, 150, kAll);
}
BENCHMARK(BM_PickSampleLike);

// One category of five selected: five record draws per pick on average.
void BM_PickSampleLikeOneCategory(benchmark::State& state) {
    Pick(state, 5, 150, kOnlyTV);
}
BENCHMARK(BM_PickSampleLikeOneCategory);

void BM_Pick32767Records(benchmark::State& state) {
    Pick(state, 32767, 32767, kAll);
}
BENCHMARK(BM_Pick32767Records);

void BM_Pick32767RecordsOneCategory(benchmark::State& state) {
    Pick(state, 32767, 32767, kOnlyTV);
}
BENCHMARK(BM_Pick32767RecordsOneCategory);

// The game's way out when plain picks keep landing on used phrases: every phrase is listed.
void BM_PickExceptSampleLike(benchmark::State& state) {
    const DataSet data(5, 150);
    ClockRandom random;
    random.SeedFromClock();
    const CategoryFlags flags;
    ScafflePhrase phrase(data.Dir(), flags, random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            phrase.NewPhraseExcept([](std::string_view text) { return text.back() == '7'; }));
    }
}
BENCHMARK(BM_PickExceptSampleLike);

// The same over phrase files of 40 GiB each (sparse): only their first 32767 records are read,
// so it costs what five 32767-record files cost.
void BM_PickExceptFortyGibibyteFiles(benchmark::State& state) {
    const DataSet data(5, 150);
    data.GrowPhraseFiles(std::uintmax_t{40} << 30);
    ClockRandom random;
    random.SeedFromClock();
    const CategoryFlags flags;
    ScafflePhrase phrase(data.Dir(), flags, random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(phrase.NewPhraseExcept(
            [](std::string_view text) { return text != "Phrase Number 7"; }));
    }
}
BENCHMARK(BM_PickExceptFortyGibibyteFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
