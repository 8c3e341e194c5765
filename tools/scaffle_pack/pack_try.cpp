// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_try.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "phrases/text_encoding.h"
#include "sound/cues.h"
#include "tools/scaffle_pack/commands.h"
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
    std::string folder = options.keep;
    if (folder.empty()) {
        std::string problem;
        if (!temporary.Make(problem)) {
            err << "scaffle-pack: " << problem << "\n";
            return kExitProblems;
        }
        folder = temporary.Path();
    } else if (fs::equivalent(folder, gameFolder, error)) {
        err << "scaffle-pack: " << PrintableFileName(folder)
            << " is the game's own folder; try never changes the "
            << "game's data, so keep the pack in another folder\n";
        return kExitProblems;
    }

    const BuildOutcome built = BuildPack(sourceDir, folder);
    for (const auto& finding : built.findings)
        err << "scaffle-pack: " << FormatFinding(finding, true) << "\n";
    if (!built.built) {
        err << "scaffle-pack: the pack could not be built in " << PrintableFileName(folder)
            << "; nothing was started\n";
        return kExitProblems;
    }

    // The game and its wave files beside the pack, as in an install.
    const std::string gameCopy = folder + "/" + fs::path(game).filename().string();
    fs::copy_file(game, gameCopy, fs::copy_options::overwrite_existing, error);
    if (error) {
        err << "scaffle-pack: cannot copy the game into " << PrintableFileName(folder) << ": "
            << error.message() << "\n";
        return kExitProblems;
    }
    for (const Cue cue : {Cue::Miss, Cue::Solved, Cue::FigureComplete}) {
        const fs::path wave = CuePath(gameFolder.string(), cue);
        if (fs::exists(wave, error))
            fs::copy_file(wave, fs::path(folder) / wave.filename(),
                          fs::copy_options::overwrite_existing, error);
    }

    out << "scaffle-pack: playing the pack of " << PrintableFileName(TidyDirectory(sourceDir))
        << " in " << PrintableFileName(folder)
        << (options.keep.empty() ? ", which is removed when the game ends" : "") << std::endl;
    return Play(gameCopy, err);
}
