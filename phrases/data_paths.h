#pragma once

#include <optional>
#include <string>
#include <string_view>

// The category file's name in the data folder.
inline constexpr std::string_view kCategoryFileName = "sfcat.sfc";

// Where a phrase file named by a category record is: its path, or why the name is refused.
struct PhraseFileLocation {
    std::string path;                    // empty when there is a problem
    std::optional<std::string> problem;  // in the player's words: "no phrase file is named"
};

// Where the game's data files are. The game and scaffle-pack ask here for every data file they
// open, so that where a file lies is decided in one place.
class DataPaths {
  public:
    // The folder the program runs from, as bytes. A folder alone converts, so callers that
    // know only the folder pass it as it is.
    DataPaths(std::string programDir);

    // The category file, which also holds the sound setting.
    std::string CategoryFile() const;
    // The phrase file a category record names ("tv.sfp", "sub\tv.sfp"); a name that would lead
    // outside the data folder gets no path.
    PhraseFileLocation PhraseFile(std::string_view name) const;
    // The wave file of a sound ("clap.wav").
    std::string WaveFile(std::string_view name) const;

  private:
    std::string programDir_;
};
