// SPDX-License-Identifier: MIT
// PlayWave's path checks on any path.
//
// Input: the path. One that does not start with "/" is taken inside a folder of wave files
// made for the run: a plain one, a hidden one, a folder, a FIFO, links to a file and to
// nothing, in several letter cases.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "sound/file_probe.h"
#include "sound/play_wave.h"
#include "sound/wave_player.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class WatchedProbe : public FileProbe {
  public:
    int asked = 0;
    bool IsVisibleRegularFile(const std::string& path) override {
        ++asked;
        return disk_.IsVisibleRegularFile(path);
    }

  private:
    DiskFileProbe disk_;
};

// Notes the path, then fails as a broken audio device would.
class FailingPlayer : public WavePlayer {
  public:
    int played = 0;
    void PlayToEnd(const std::string&) override {
        ++played;
        throw std::runtime_error("no audio device");
    }
};

struct WaveFolder {
    WaveFolder() {
        for (const char* name : {"a.wav", "B.WAV", "c.Wav", "plain.txt", ".hidden.wav"})
            std::fclose(std::fopen(dir.File(name).c_str(), "w"));
        // A folder without its odd entries would fuzz less than it seems to.
        if (::mkdir(dir.File("folder.wav").c_str(), 0755) != 0 ||
            ::mkfifo(dir.File("pipe.wav").c_str(), 0644) != 0 ||
            ::symlink("a.wav", dir.File("link.wav").c_str()) != 0 ||
            ::symlink("nothing.wav", dir.File("dangling.wav").c_str()) != 0)
            std::abort();
    }
    ScratchDir dir;
};

bool EndsInWav(std::string_view path) {
    if (path.size() < 3)
        return false;
    std::string tail(path.substr(path.size() - 3));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return tail == "WAV";
}

// A regular file (links followed) whose own name does not start with ".".
bool IsPlayable(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        return false;
    const auto slash = path.find_last_of('/');
    const std::string_view name =
        std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    struct stat status {};
    return !name.empty() && name.front() != '.' && ::stat(path.c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WaveFolder folder;
    std::string path(reinterpret_cast<const char*>(data), size);
    if (!path.empty() && !path.starts_with('/'))
        path = folder.dir.Path() + "/" + path;

    WatchedProbe probe;
    FailingPlayer player;
    PlayWaveWith(path, probe, player);
    const bool wav = EndsInWav(path);
    Require(probe.asked == (wav ? 1 : 0), "the file is looked at only for a name ending in WAV");
    Require(player.played == (wav && IsPlayable(path) ? 1 : 0),
            "only a visible regular file is played");
    return 0;
}
