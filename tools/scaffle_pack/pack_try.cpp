// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_try.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "phrases/file_replace.h"
#include "phrases/text_encoding.h"
#include "sound/cues.h"
#include "sound/wave_player_module.h"
#include "tools/scaffle_pack/exit_codes.h"
#include "tools/scaffle_pack/pack_build.h"
#include "tools/scaffle_pack/pack_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameName = "scaffle95";

// The game being played; a signal that would end scaffle-pack goes to the game instead, so
// that the game ends first and the folder is still removed.
volatile sig_atomic_t gGame = 0;
volatile sig_atomic_t gStopSignal = 0;  // came before the game had started

void PassOn(int signal) {
    if (gGame > 0)
        ::kill(static_cast<pid_t>(gGame), signal);
    else
        gStopSignal = signal;
}

class SignalsPassedOn {
  public:
    SignalsPassedOn() {
        gStopSignal = 0;
        struct sigaction action {};
        action.sa_handler = PassOn;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals; ++i)
            ::sigaction(kSignalList[i], &action, &previous_[i]);
    }
    ~SignalsPassedOn() {
        for (std::size_t i = 0; i < kSignals; ++i)
            ::sigaction(kSignalList[i], &previous_[i], nullptr);
    }
    SignalsPassedOn(const SignalsPassedOn&) = delete;
    SignalsPassedOn& operator=(const SignalsPassedOn&) = delete;

  private:
    static constexpr int kSignalList[] = {SIGINT, SIGTERM, SIGHUP};
    static constexpr std::size_t kSignals = 3;
    struct sigaction previous_[kSignals];
};

std::string OwnFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

// Removes a temporary program directory when the try ends, however it ends.
class TemporaryFolder {
  public:
    TemporaryFolder() = default;
    ~TemporaryFolder() {
        if (!path_.empty()) {
            std::error_code error;
            fs::remove_all(path_, error);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool Make(std::string& problem) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/scaffle-pack-try-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            problem = "cannot make a temporary folder in " + pattern.substr(0, pattern.rfind('/')) +
                      ": " + std::strerror(errno);
            return false;
        }
        path_ = pattern;
        return true;
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

int Play(const std::string& game, std::ostream& err) {
    if (gStopSignal != 0)
        return 128 + gStopSignal;  // asked to stop while the pack was being made
    const pid_t child = ::fork();
    if (child < 0) {
        err << "scaffle-pack: cannot start " << PrintableFileName(game) << ": "
            << std::strerror(errno) << "\n";
        return kExitProblems;
    }
    if (child == 0) {
        // The game hears signals as if it had been started on its own.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        const std::string name = fs::path(game).filename().string();
        ::execl(game.c_str(), name.c_str(), static_cast<char*>(nullptr));
        const std::string message = "scaffle-pack: cannot start " + PrintableFileName(game) + ": " +
                                    std::strerror(errno) + "\n";
        [[maybe_unused]] const auto written = ::write(2, message.data(), message.size());
        ::_exit(127);
    }
    gGame = child;
    if (gStopSignal != 0)
        ::kill(child, gStopSignal);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    gGame = 0;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// What try writes into a kept folder beside the pack, so that it knows its own files again: one
// line per file, "inode size mtime-in-nanoseconds name".
constexpr const char* kKeptListName = ".scaffle-pack-try";

struct FileStamp {
    ino_t inode = 0;
    off_t size = 0;
    long long mtime = 0;
};

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{
        status.st_ino, status.st_size,
        static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

// The files try put beside a kept pack, by name, as its list gives them.
std::vector<std::pair<std::string, FileStamp>> KeptList(const std::string& folder) {
    std::vector<std::pair<std::string, FileStamp>> list;
    std::string problem;
    const auto text = ReadWholeFile(folder + "/" + kKeptListName, 1 << 16, problem);
    if (!text || !StampOf(folder + "/" + kKeptListName))
        return list;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        FileStamp stamp;
        unsigned long long inode = 0;
        long long size = 0;
        std::string name;
        if (fields >> inode >> size >> stamp.mtime && std::getline(fields >> std::ws, name)) {
            stamp.inode = static_cast<ino_t>(inode);
            stamp.size = static_cast<off_t>(size);
            list.emplace_back(name, stamp);
        }
    }
    return list;
}

bool SameBytes(const std::string& a, const std::string& b) {
    std::string problem;
    const auto first = ReadWholeFile(a, 1u << 30, problem);
    const auto second = first ? ReadWholeFile(b, 1u << 30, problem) : std::nullopt;
    return first && second && *first == *second;
}

// A file try copies beside the pack: where from, and its name there.
struct Companion {
    std::string from;
    std::string name;
};

// The game, its wave files and its sound player, as far as the game's folder holds them.
std::vector<Companion> Companions(const std::string& game, const fs::path& gameFolder) {
    std::vector<Companion> files{{game, fs::path(game).filename().string()}};
    for (const Cue cue : kCues)
        files.push_back({(gameFolder / CueFileName(cue)).string(), std::string(CueFileName(cue))});
    files.push_back({(gameFolder / kSdlPlayerModuleName).string(), kSdlPlayerModuleName});
    std::error_code error;
    std::erase_if(files, [&](const Companion& file) {
        return file.from != game && !fs::exists(file.from, error);
    });
    return files;
}

// Why try may not write the companions into a kept folder: a link there, or a file of a name
// it writes that it did not write itself. Nothing when all is well.
std::optional<std::string> KeptFolderProblem(const std::string& folder,
                                             const std::vector<Companion>& files) {
    const auto list = KeptList(folder);
    std::vector<std::string> names{kKeptListName};
    for (const auto& file : files)
        names.push_back(file.name);
    for (const auto& name : names) {
        const std::string path = folder + "/" + name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            continue;
        if (S_ISLNK(status.st_mode)) {
            return PrintableFileName(path) +
                   ": a link is there, and try never writes through a link or replaces one; "
                   "move it away or keep the pack in another folder";
        }
        const auto stamp = StampOf(path);
        if (name == kKeptListName && stamp)
            continue;  // try's own list; what it names is checked below
        const bool listed = stamp && std::any_of(list.begin(), list.end(), [&](const auto& entry) {
                                return entry.first == name && entry.second.inode == stamp->inode &&
                                       entry.second.size == stamp->size &&
                                       entry.second.mtime == stamp->mtime;
                            });
        const auto from = std::find_if(files.begin(), files.end(),
                                       [&](const Companion& file) { return file.name == name; });
        if (!listed && !(stamp && from != files.end() && SameBytes(from->from, path))) {
            return PrintableFileName(path) +
                   ": a file of that name is there that try did not write; move it away or keep "
                   "the pack in another folder";
        }
    }
    return std::nullopt;
}

// Puts a copy of from at to with one rename, so that a link there is replaced, never followed.
std::optional<std::string> CopyInPlace(const std::string& from, const std::string& to) {
    std::string problem;
    const auto bytes = ReadWholeFile(from, 1u << 30, problem);
    if (!bytes)
        return problem;
    struct stat status {};
    const mode_t mode = ::stat(from.c_str(), &status) == 0 ? status.st_mode & 0777 : 0644;
    return ReplaceFile(to, *bytes, mode);
}

void WriteKeptList(const std::string& folder, const std::vector<Companion>& files) {
    std::string text;
    for (const auto& file : files) {
        if (const auto stamp = StampOf(folder + "/" + file.name)) {
            text += std::to_string(stamp->inode) + " " + std::to_string(stamp->size) + " " +
                    std::to_string(stamp->mtime) + " " + file.name + "\n";
        }
    }
    ReplaceFile(folder + "/" + kKeptListName, text, NewFilePermissions());
}

// The folder a try builds into: the kept one, when it may be written, or a new temporary one.
// False when there is none, with the reason on err.
bool TryFolder(const std::string& keep, const fs::path& gameFolder,
               const std::vector<Companion>& companions, TemporaryFolder& temporary,
               std::string& folder, std::ostream& err) {
    std::error_code error;
    if (keep.empty()) {
        std::string problem;
        if (!temporary.Make(problem)) {
            err << "scaffle-pack: " << problem << "\n";
            return false;
        }
        folder = temporary.Path();
        return true;
    }
    if (fs::equivalent(keep, gameFolder, error)) {
        err << "scaffle-pack: " << PrintableFileName(keep)
            << " is the game's own folder; try never changes the "
            << "game's data, so keep the pack in another folder\n";
        return false;
    }
    if (auto problem = KeptFolderProblem(keep, companions)) {
        err << "scaffle-pack: " << *problem << "\n"
            << "scaffle-pack: nothing was written and nothing was started\n";
        return false;
    }
    folder = keep;
    return true;
}

// The game, its wave files and its sound player beside the pack, as in an install. Returns the
// exit status when the try must end here: a copy failed, or a signal asked it to stop.
std::optional<int> PutCompanions(const std::vector<Companion>& companions,
                                 const std::string& folder, std::ostream& err) {
    for (const auto& file : companions) {
        if (gStopSignal != 0)
            return 128 + gStopSignal;
        if (auto problem = CopyInPlace(file.from, folder + "/" + file.name)) {
            err << "scaffle-pack: cannot copy " << PrintableFileName(file.from) << " into "
                << PrintableFileName(folder) << ": " << *problem << "; nothing was started\n";
            return kExitProblems;
        }
    }
    return std::nullopt;
}

}  // namespace

int TryPack(const std::string& sourceDir, const TryOptions& options, std::ostream& out,
            std::ostream& err) {
    std::error_code error;
    const std::string game = options.game.empty() ? OwnFolder() + "/" + kGameName : options.game;
    struct stat status {};
    if (::stat(game.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        ::access(game.c_str(), X_OK) != 0) {
        err << "scaffle-pack: " << PrintableFileName(game)
            << ": there is no game program there; name it with "
            << "--game PATH\n";
        return kExitProblems;
    }
    const fs::path gameFolder = fs::canonical(game, error).parent_path();

    // The sources are checked before anything is made.
    std::vector<Finding> findings;
    PlanPack(sourceDir, findings);
    if (CountErrors(findings) > 0) {
        for (const auto& finding : findings)
            err << "scaffle-pack: " << FormatFinding(finding, true) << "\n";
        err << "scaffle-pack: the pack has errors; nothing was started\n";
        return kExitProblems;
    }

    // From here on a signal to stop ends the game, or keeps it from starting, and the folder
    // is still removed.
    SignalsPassedOn signals;
    TemporaryFolder temporary;
    std::string folder;
    const std::vector<Companion> companions = Companions(game, gameFolder);
    if (!TryFolder(options.keep, gameFolder, companions, temporary, folder, err))
        return kExitProblems;

    const BuildOutcome built = BuildPack(sourceDir, folder);
    for (const auto& finding : built.findings)
        err << "scaffle-pack: " << FormatFinding(finding, true) << "\n";
    if (!built.built) {
        err << "scaffle-pack: the pack could not be built in " << PrintableFileName(folder)
            << "; nothing was started\n";
        return kExitProblems;
    }

    if (auto status = PutCompanions(companions, folder, err))
        return *status;
    if (!options.keep.empty())
        WriteKeptList(folder, companions);
    const std::string gameCopy = folder + "/" + companions.front().name;

    out << "scaffle-pack: playing the pack of " << PrintableFileName(TidyDirectory(sourceDir))
        << " in " << PrintableFileName(folder)
        << (options.keep.empty() ? ", which is removed when the game ends" : "") << std::endl;
    return Play(gameCopy, err);
}
