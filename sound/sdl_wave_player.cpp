// SPDX-License-Identifier: MIT
#include "sound/sdl_wave_player.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// A small device buffer keeps the delay between the call and the first sound short.
constexpr Uint16 kBufferFrames = 1024;
// Time for the device to hand its last buffer to the speaker after the queue ran dry.
constexpr Milliseconds kPlayOutMargin{40};
// Beyond the sound's own length: a driver that stops consuming is given up after this.
constexpr Milliseconds kStallAllowance{2000};
constexpr Milliseconds kPollInterval{5};

// A cue is a short sound; a longer file would freeze the window for as long as it plays.
constexpr Milliseconds kLongestWave{10000};
// Beyond what any sound card plays; without a bound, ten "seconds" at an absurd rate would
// still be gigabytes of samples.
constexpr std::uint32_t kHighestRate = 384000;
constexpr std::uint16_t kMostChannels = 8;
// A real wave file has a handful of chunks before its samples.
constexpr int kMostChunks = 256;

std::uint32_t LittleEndian(const std::uint8_t* bytes, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

bool ReadExactly(int fd, void* buffer, std::size_t count, off_t offset) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, bytes + done, count - done, offset + done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// How long the file's samples last by what its header declares: the first "fmt " and the first
// "data" chunk, found the way SDL walks the chunks. Only the headers are read, so a file of any
// size answers at once. Nothing when the header makes no sense. The frame count is an upper
// bound: every format SDL decodes spends at least bitsPerSample bits on each channel's sample.
std::optional<Milliseconds> DeclaredDuration(int fd) {
    std::array<std::uint8_t, 12> riff{};
    if (!ReadExactly(fd, riff.data(), riff.size(), 0) ||
        std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(riff.data()) + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<std::uint64_t> dataBytes;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    off_t at = 12;
    for (int chunk = 0; chunk < kMostChunks && !(haveFormat && dataBytes); ++chunk) {
        std::array<std::uint8_t, 8> header{};
        if (!ReadExactly(fd, header.data(), header.size(), at)) {
            return std::nullopt;
        }
        const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
        const std::uint32_t size = LittleEndian(header.data() + 4, 4);
        if (id == "fmt " && !haveFormat) {
            std::array<std::uint8_t, 16> format{};
            if (size < format.size() || !ReadExactly(fd, format.data(), format.size(), at + 8)) {
                return std::nullopt;
            }
            channels = static_cast<std::uint16_t>(LittleEndian(format.data() + 2, 2));
            rate = LittleEndian(format.data() + 4, 4);
            bitsPerSample = static_cast<std::uint16_t>(LittleEndian(format.data() + 14, 2));
            haveFormat = true;
        } else if (id == "data" && !dataBytes) {
            dataBytes = size;
        }
        at += 8 + static_cast<off_t>(size) + (size % 2);
    }
    if (!haveFormat || !dataBytes || channels == 0 || channels > kMostChannels || rate == 0 ||
        rate > kHighestRate || bitsPerSample == 0) {
        return std::nullopt;
    }
    const std::uint64_t frames = *dataBytes * 8 / (std::uint64_t{channels} * bitsPerSample);
    return Milliseconds(frames * 1000 / rate);
}

// Opens path for the player without ever blocking: a FIFO or device put in the file's place
// since PlayWave looked is refused.
std::FILE* OpenRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}

class LoadedWave {
  public:
    // Reads the samples only when the header declares at most kLongestWave of them. The file is
    // opened once, so the header checked is the header loaded.
    explicit LoadedWave(const std::string& path) {
        std::FILE* file = OpenRegularFile(path);
        if (file == nullptr) {
            return;
        }
        const std::optional<Milliseconds> duration = DeclaredDuration(::fileno(file));
        SDL_RWops* source =
            duration && *duration <= kLongestWave ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
        if (source == nullptr) {
            std::fclose(file);
            return;
        }
        // SDL closes the source, also when loading fails.
        if (SDL_LoadWAV_RW(source, 1, &spec_, &samples_, &length_) == nullptr) {
            samples_ = nullptr;
            length_ = 0;
        }
    }
    ~LoadedWave() {
        if (samples_ != nullptr) {
            SDL_FreeWAV(samples_);
        }
    }
    LoadedWave(const LoadedWave&) = delete;
    LoadedWave& operator=(const LoadedWave&) = delete;

    bool HasSamples() const { return samples_ != nullptr && length_ > 0; }
    SDL_AudioSpec& AudioSpec() { return spec_; }
    const Uint8* Samples() const { return samples_; }
    Uint32 Length() const { return length_; }

  private:
    SDL_AudioSpec spec_{};
    Uint8* samples_ = nullptr;
    Uint32 length_ = 0;
};

// The device takes the file's own format, rate and channels, so it plays exactly the file's
// samples (SDL converts for the hardware itself); only its buffer size may differ.
class OpenDevice {
  public:
    explicit OpenDevice(const SDL_AudioSpec& wanted)
        : id_(SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_,
                                  SDL_AUDIO_ALLOW_SAMPLES_CHANGE)) {}
    ~OpenDevice() {
        if (id_ != 0) {
            SDL_CloseAudioDevice(id_);
        }
    }
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    SDL_AudioDeviceID Id() const { return id_; }
    const SDL_AudioSpec& Obtained() const { return obtained_; }

    // Leaves the device open for good: closing it would wait for its audio thread.
    void Abandon() {
        SDL_PauseAudioDevice(id_, 1);
        SDL_ClearQueuedAudio(id_);
        id_ = 0;
    }

  private:
    SDL_AudioSpec obtained_{};
    SDL_AudioDeviceID id_;
};

Milliseconds DurationOf(Uint64 frames, int frequency) {
    return Milliseconds(frames * 1000 / static_cast<Uint64>(frequency));
}

enum class Playback { Finished, Stalled };

// Returns when the queue has run dry and the device's last buffer has played out, or when the
// device has stopped; Stalled when the allowance for a driver that stops consuming is used up.
Playback WaitUntilPlayed(SDL_AudioDeviceID device, const SDL_AudioSpec& audioSpec, Uint32 length) {
    const Uint64 frameBytes = static_cast<Uint64>(SDL_AUDIO_BITSIZE(audioSpec.format) / 8) *
                              static_cast<Uint64>(audioSpec.channels);
    const Clock::time_point giveUp =
        Clock::now() + DurationOf(length / frameBytes, audioSpec.freq) + kStallAllowance;
    while (SDL_GetQueuedAudioSize(device) > 0) {
        if (SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_PLAYING) {
            return Playback::Finished;
        }
        if (Clock::now() >= giveUp) {
            return Playback::Stalled;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    std::this_thread::sleep_for(DurationOf(audioSpec.samples, audioSpec.freq) + kPlayOutMargin);
    return Playback::Finished;
}

// libasound writes its own errors to stderr, so a machine without a sound card would print
// lines at every cue. SDL loads the same library by the same name, so the handler set here is
// the one it uses. The library stays loaded: the handler must outlive every later call.
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaErrors() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (auto* set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(IgnoreAlsaError);
    }
}

}  // namespace

SdlWavePlayer::~SdlWavePlayer() {
    // With a device abandoned, stopping audio would wait for its stuck thread.
    if (audioStarted_ && !abandonedDevice_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlWavePlayer::StartAudio() {
    // A start fails for want of a driver or its library, which stays so while the program
    // runs; trying again at every cue would load and probe the audio libraries each time.
    if (!audioStarted_ && !audioStartFailed_) {
        // SDL would otherwise catch SIGINT and SIGTERM for an event queue nobody reads, and the
        // game would no longer end when asked. Set above the environment, which may not undo it.
        SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        // The name a sound server shows for the game's stream; the environment may override it.
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Scaffle 95");
        SilenceAlsaErrors();
        audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        audioStartFailed_ = !audioStarted_;
    }
    return audioStarted_;
}

void SdlWavePlayer::PlayToEnd(const std::string& path) {
    if (!StartAudio()) {
        return;
    }
    LoadedWave wave(path);
    if (!wave.HasSamples()) {
        return;
    }
    SDL_AudioSpec& audioSpec = wave.AudioSpec();
    audioSpec.samples = kBufferFrames;
    audioSpec.callback = nullptr;
    audioSpec.userdata = nullptr;
    if (audioSpec.freq <= 0 || audioSpec.channels == 0 || SDL_AUDIO_BITSIZE(audioSpec.format) < 8) {
        return;
    }
    OpenDevice device(audioSpec);
    if (device.Id() == 0) {
        return;
    }
    if (SDL_QueueAudio(device.Id(), wave.Samples(), wave.Length()) != 0) {
        return;
    }
    SDL_PauseAudioDevice(device.Id(), 0);
    if (WaitUntilPlayed(device.Id(), device.Obtained(), wave.Length()) == Playback::Stalled) {
        // Closing would wait for the stuck driver; the next cue opens a fresh device instead.
        device.Abandon();
        abandonedDevice_ = true;
    }
}
