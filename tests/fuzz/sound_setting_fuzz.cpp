// SPDX-License-Identifier: MIT
// The sound-setting load and save on a category file made from the input.
//
// Input: one byte of options (bit 0: the setting to save is on; bit 1: there is no category
// file), then the category file.
#include <filesystem>

#include "phrases/records.h"
#include "phrases/scaffle_phrase.h"
#include "phrases/sound_setting.h"
#include "storage/data_paths.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/data_files.h"

namespace {

// Counts the direct entries of dir, whatever their kind, and 0 for an empty folder. The target
// calls it after a save to show that the save neither created a category file nor left a second
// file beside it.
std::size_t EntryCount(const std::string& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir;
    // The folder is static and shared by every input of the process, so it must be emptied first;
    // a file from an earlier input would upset both the missing-file case and the entry counts.
    dir.Empty();
    FuzzInput input(data, size);
    const std::uint8_t options = input.Byte();
    // An options byte of 3 means save On with no category file, and 1 means save On into a file
    // made from the rest of the input.
    const bool soundsOn = options & 1;
    const bool present = !(options & 2);
    const std::string before(input.Rest());
    const std::string path = DataPaths(dir.Path()).CategoryFile();
    if (present)
        WriteBytes(path, before);

    // Only the first record's Setting counts; nothing readable means on.
    const bool expectedLoad =
        !present ||
        SoundSettingIsOn(CategoryRecord::Parse(before.substr(0, CategoryRecord::kLength)).Setting);
    // The load is checked before the save, because a successful save overwrites the Setting that
    // expectedLoad was worked out from.
    Require(LoadSoundSetting(dir.Path()) == expectedLoad, "the load reads record 1's Setting");

    const auto problem = SaveSoundSetting(dir.Path(), soundsOn);
    if (!present) {
        Require(problem.has_value(), "a missing category file is reported");
        Require(EntryCount(dir.Path()) == 0, "a save creates no category file");
        return 0;
    }
    const std::string after = ReadBytes(path);
    // One whole record, 190 bytes, is the least a save accepts: 189 bytes must come back untouched
    // with a problem reported.
    if (before.size() < CategoryRecord::kLength) {
        Require(problem.has_value(), "a file shorter than a record is refused");
        Require(after == before, "a refused save changes nothing");
    } else {
        Require(!problem.has_value(), "a save into a writable folder succeeds");
        Require(after.size() == before.size(), "a save keeps the length");
        Require(after.compare(0, CategoryRecord::kSettingOffset, before, 0,
                              CategoryRecord::kSettingOffset) == 0,
                "a save keeps bytes 0-89");
        // This is 90 + 100 = 190. The branch guarantees at least that many bytes, so compare and
        // substr cannot throw; at exactly 190 the compared tail is empty.
        const std::size_t rest = CategoryRecord::kSettingOffset + CategoryRecord::kSettingWidth;
        Require(after.compare(rest, std::string::npos, before, rest) == 0,
                "a save keeps every byte from 190 on");
        Require(after.substr(CategoryRecord::kSettingOffset, CategoryRecord::kSettingWidth) ==
                    PadField(soundsOn ? "On" : "Off", CategoryRecord::kSettingWidth),
                "a save writes On or Off padded with spaces");
        Require(LoadSoundSetting(dir.Path()) == soundsOn, "a saved setting loads back");
    }
    // Holds after refused and successful saves alike: the one entry is the category file itself.
    Require(EntryCount(dir.Path()) == 1, "a save leaves no temporary file behind");
    return 0;
}
