#include "sound/sdl_wave_player.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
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

class LoadedWave {
  public:
    explicit LoadedWave(const std::string& path) {
        if (SDL_LoadWAV(path.c_str(), &spec_, &samples_, &length_) == nullptr) {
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

}  // namespace

SdlWavePlayer::~SdlWavePlayer() {
    // With a device abandoned, stopping audio would wait for its stuck thread.
    if (audioStarted_ && !stalled_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlWavePlayer::StartAudio() {
    if (!audioStarted_) {
        // The name a sound server shows for the game's stream; the environment may override it.
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Scaffle 95");
        audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return audioStarted_;
}

void SdlWavePlayer::PlayToEnd(const std::string& path) {
    if (stalled_ || !StartAudio()) {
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
        // A driver that stopped once would freeze the game at every cue: stay silent from now.
        device.Abandon();
        stalled_ = true;
    }
}
