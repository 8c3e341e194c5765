// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The folder that holds the running program's executable, links resolved, as the bytes the
// system gives in /proc/self/exe: a folder whose name is not UTF-8 keeps its name. Nothing when
// the system does not tell.
std::optional<std::string> RunningProgramFolder();

// The category file's name in the data folder.
inline constexpr std::string_view kCategoryFileName = "sfcat.sfc";
// The file the install rules put into an installed program directory: a copy installed for
// players is never written by the game, whoever runs it, root included.
inline constexpr std::string_view kInstalledMarkerName = "installed-copy.txt";

// Where a phrase file named by a category record is: its path, or why the name is refused.
struct PhraseFileLocation {
    std::string path;                    // empty when there is a problem
    std::optional<std::string> problem;  // in the player's words: "no phrase file is named"
};

// Where the game's data files are. The game and scaffle-pack ask here for every data file they
// open, so that where a file lies is decided in one place.
//
// The program directory holds the shipped data and the wave files. A per-player directory may
// be laid over it: its category file, when there is one, is the one read and the one saved
// into, and each phrase file it holds is read in place of the program directory's.
class DataPaths {
  public:
    // The folder the program runs from, as bytes, alone: everything is read and written there.
    // A folder alone converts, so callers that know only the folder pass it as it is.
    DataPaths(std::string programDir);
    DataPaths(const char* programDir) : DataPaths(std::string(programDir)) {}
    // The program directory with playerDir laid over it.
    DataPaths(std::string programDir, std::string playerDir);

    // What the game uses: the program directory alone when it is not an installed copy and
    // the player may read and write it and write its category file (or there is none), else
    // with the per-player directory of the environment laid over it. Decided once, here.
    static DataPaths ForGame(std::string programDir);
    // The same with the per-player directory given; without one, nothing can be saved and
    // SaveProblem() says why.
    static DataPaths ForGame(std::string programDir, std::optional<std::string> playerDir);

    // The category file to read, which also holds the sound setting.
    std::string CategoryFile() const;
    // The category file the sound setting is saved into. When it is not CategoryFile(), it does
    // not exist yet and is made as a copy of that one.
    std::string CategoryFileToSave() const;
    // The phrase file a category record names ("tv.sfp", "sub\tv.sfp"); a name that would lead
    // outside the data folder gets no path.
    PhraseFileLocation PhraseFile(std::string_view name) const;
    // The wave file of a sound ("clap.wav"), always in the program directory.
    std::string WaveFile(std::string_view name) const;

    const std::string& ProgramDir() const { return programDir_; }
    // The per-player directory laid over the program directory, if any.
    const std::optional<std::string>& PlayerDir() const { return playerDir_; }
    // Why the sound setting cannot be saved anywhere, in the player's words, when the program
    // directory is not to be written and there is no per-player directory.
    const std::optional<std::string>& SaveProblem() const { return saveProblem_; }

  private:
    std::string programDir_;
    std::optional<std::string> playerDir_;
    std::optional<std::string> saveProblem_;
};

// The per-player data directory: $XDG_DATA_HOME/scaffle95 when XDG_DATA_HOME is an absolute
// path, else HOME/.local/share/scaffle95 when HOME is absolute, else the same under the home
// folder of the user's account; nothing when none of them is an absolute path.
std::optional<std::string> PlayerDataDir();
// The same from the three values given (each may be missing).
std::optional<std::string> PlayerDataDir(const char* dataHome, const char* home,
                                         const char* accountHome);
