// SPDX-License-Identifier: MIT
// Synthesizes the cues of sound/cues.list as 16-bit mono 22050 Hz wave files, each under its
// file name there:
//   Miss            a pencil stroke
//   Solved          a short bright fanfare
//   FigureComplete  a low falling tone
// Usage: generate_sounds <output directory>
// The output is the same on every run, so the committed files can be checked against it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "sound/cue_list.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Signal = std::vector<double>;

int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// xorshift32: the same noise on every machine and every run.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// Second-order filter in direct form I with the usual audio-cookbook coefficients.
class Biquad {
  public:
    static Biquad LowPass(double frequency, double q) {
        const Terms t = TermsFor(frequency, q);
        return Biquad((1 - t.cosine) / 2, 1 - t.cosine, (1 - t.cosine) / 2, t);
    }
    static Biquad HighPass(double frequency, double q) {
        const Terms t = TermsFor(frequency, q);
        return Biquad((1 + t.cosine) / 2, -(1 + t.cosine), (1 + t.cosine) / 2, t);
    }
    static Biquad BandPass(double frequency, double q) {
        const Terms t = TermsFor(frequency, q);
        return Biquad(t.alpha, 0, -t.alpha, t);
    }

    // Takes the coefficients of another filter but keeps this one's history, for sweeps.
    void Retune(const Biquad& other) {
        b0_ = other.b0_;
        b1_ = other.b1_;
        b2_ = other.b2_;
        a1_ = other.a1_;
        a2_ = other.a2_;
    }

    double Step(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    struct Terms {
        double cosine;
        double alpha;
    };
    static Terms TermsFor(double frequency, double q) {
        const double w = kTwoPi * frequency / kRate;
        return {std::cos(w), std::sin(w) / (2 * q)};
    }
    Biquad(double b0, double b1, double b2, const Terms& t) {
        const double a0 = 1 + t.alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * t.cosine / a0;
        a2_ = (1 - t.alpha) / a0;
    }

    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// 0 to 1 along a half cosine: a smooth edge without a click.
double SmoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// Attack, hold, release; seconds from the note's start.
double NoteEnvelope(double t, double length, double attack, double release) {
    if (t < 0 || t > length) {
        return 0;
    }
    return SmoothStep(t / attack) * SmoothStep((length - t) / release);
}

// Scales to the given loudness (RMS in dB below full scale) unless that would lift the peak
// above the ceiling, then fades both ends so the first and last samples are silent.
void Finish(Signal& signal, double rmsDb, double fadeIn, double fadeOut) {
    const double ceiling = 0.89;
    double loudest = 0;
    double energy = 0;
    for (double s : signal) {
        loudest = std::max(loudest, std::abs(s));
        energy += s * s;
    }
    const double rms = std::sqrt(energy / static_cast<double>(signal.size()));
    const double scale =
        rms > 0 ? std::min(std::pow(10.0, rmsDb / 20) / rms, ceiling / loudest) : 0.0;
    const int in = Frames(fadeIn);
    const int out = Frames(fadeOut);
    const int n = static_cast<int>(signal.size());
    for (int i = 0; i < n; ++i) {
        double gain = scale;
        if (i < in) {
            gain *= SmoothStep(static_cast<double>(i) / in);
        }
        if (i >= n - out) {
            gain *= SmoothStep(static_cast<double>(n - 1 - i) / out);
        }
        signal[i] *= gain;
    }
}

// A graphite tip dragged over paper: bright noise whose loudness flickers with the paper's
// grain, with the tip's resonance rising as the stroke speeds up and a few harder specks.
Signal PencilStroke() {
    const double length = 0.42;
    const int n = Frames(length);
    Noise noise(0x5ca77e1u);
    Noise grain(0x9e3779b9u);
    Biquad lowCut = Biquad::HighPass(900, 0.707);
    Biquad tip = Biquad::BandPass(2600, 0.9);
    Biquad grainSmoother = Biquad::LowPass(55, 0.707);
    Biquad speckRing = Biquad::BandPass(5200, 4);
    Signal out(n);
    double speck = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = t / length;
        if (i % 32 == 0) {
            tip.Retune(Biquad::BandPass(2600 + 2200 * along, 0.9));
        }
        // Pressure: a firm touch-down, easing off towards the lift.
        const double pressure = NoteEnvelope(t, length, 0.012, 0.16) * (1.0 - 0.45 * along);
        const double flicker = 0.4 + 0.6 * std::tanh(20 * grainSmoother.Step(grain.Next()));
        if (grain.Next() > 0.9985) {
            speck = 1.0;
        }
        speck *= 0.985;
        const double hiss = tip.Step(lowCut.Step(noise.Next()));
        const double crackle = speckRing.Step(speck * noise.Next());
        out[i] = pressure * (flicker * hiss + 0.6 * crackle);
    }
    Finish(out, -17, 0.003, 0.02);
    return out;
}

// A brass-like voice: a band-limited sawtooth that brightens as the note speaks.
double BrassVoice(double phase, double frequency, double brightness) {
    double sum = 0;
    for (int k = 1; k * frequency < 8000; ++k) {
        const double weight = std::pow(brightness, k - 1) / k;
        sum += weight * std::sin(k * phase);
    }
    return sum;
}

struct Note {
    double start;
    double length;
    double frequency;
    double level;
};

// Rising G–C–E–G into a held C major chord, with a soft cymbal wash on the chord.
Signal Fanfare() {
    const double length = 1.6;
    const int n = Frames(length);
    const double chordStart = 0.44;
    const double chordLength = length - chordStart;
    const std::vector<Note> notes = {
        {0.00, 0.13, 392.00, 0.8},
        {0.11, 0.13, 523.25, 0.8},
        {0.22, 0.13, 659.26, 0.8},
        {0.33, 0.13, 783.99, 0.8},
        {chordStart, chordLength, 523.25, 0.55},
        {chordStart, chordLength, 659.26, 0.5},
        {chordStart, chordLength, 783.99, 0.5},
        {chordStart, chordLength, 1046.50, 0.6},
    };
    Signal out(n, 0.0);
    for (const Note& note : notes) {
        const bool held = note.length > 0.5;
        double phase = 0;
        const int first = Frames(note.start);
        const int last = std::min(n, Frames(note.start + note.length));
        for (int i = first; i < last; ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            // A held note sways a little once it has settled.
            const double vibrato =
                held ? 1 + 0.004 * SmoothStep((t - 0.15) / 0.3) * std::sin(kTwoPi * 5.5 * t) : 1;
            const double frequency = note.frequency * vibrato;
            phase += kTwoPi * frequency / kRate;
            const double speak = SmoothStep(t / 0.03);
            const double brightness = 0.35 + 0.35 * speak;
            double level = note.level * NoteEnvelope(t, note.length, 0.012, held ? 0.5 : 0.035);
            if (held) {
                level *= 0.75 + 0.25 * std::exp(-t / 0.15);
            }
            out[i] += level * BrassVoice(phase, frequency, brightness);
        }
    }
    Noise noise(0xc1a9u);
    Biquad air = Biquad::HighPass(6000, 0.707);
    const int washStart = Frames(chordStart);
    for (int i = washStart; i < n; ++i) {
        const double t = static_cast<double>(i - washStart) / kRate;
        out[i] += 0.35 * SmoothStep(t / 0.004) * std::exp(-t / 0.35) * air.Step(noise.Next());
    }
    Finish(out, -15, 0.004, 0.04);
    return out;
}

// A tone sliding from G3 down to C2, darkening and wobbling as it sinks.
Signal FallingTone() {
    const double length = 1.3;
    const int n = Frames(length);
    const double from = 196.0;
    const double to = 65.4;
    Biquad darken = Biquad::LowPass(2500, 0.707);
    Signal out(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = std::min(1.0, t / 1.15);
        const double glide = from * std::pow(to / from, along * along * (3 - 2 * along));
        const double wobble = 1 + 0.012 * along * std::sin(kTwoPi * 6 * t);
        const double frequency = glide * wobble;
        phase += kTwoPi * frequency / kRate;
        if (i % 32 == 0) {
            darken.Retune(Biquad::LowPass(2500 - 1700 * along, 0.707));
        }
        const double voice = BrassVoice(phase, frequency, 0.8) + 0.5 * std::sin(phase / 2);
        const double level = NoteEnvelope(t, length, 0.02, 0.35) * (1.0 - 0.3 * along);
        out[i] = level * darken.Step(voice);
    }
    Finish(out, -14, 0.005, 0.03);
    return out;
}

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

std::string WaveBytes(const Signal& signal) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(signal.size() * 2);
    std::string bytes = "RIFF";
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);         // format chunk size
    PutLittleEndian(bytes, 1, 2);          // PCM
    PutLittleEndian(bytes, 1, 2);          // mono
    PutLittleEndian(bytes, kRate, 4);      // frames per second
    PutLittleEndian(bytes, kRate * 2, 4);  // bytes per second
    PutLittleEndian(bytes, 2, 2);          // bytes per frame
    PutLittleEndian(bytes, 16, 2);         // bits per sample
    bytes += "data";
    PutLittleEndian(bytes, dataBytes, 4);
    for (double s : signal) {
        const long value = std::clamp(std::lround(s * 32767.0), -32767L, 32767L);
        PutLittleEndian(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
    }
    return bytes;
}

bool Write(const std::string& path, const Signal& signal) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = WaveBytes(signal);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "generate_sounds: cannot write " << path << "\n";
        return false;
    }
    return true;
}

// A new cue in the list needs its sound here.
Signal SoundOf(Cue cue) {
    switch (cue) {
        case Cue::Miss:
            return PencilStroke();
        case Cue::Solved:
            return Fanfare();
        case Cue::FigureComplete:
            return FallingTone();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generate_sounds <output directory>\n";
        return 2;
    }
    const std::string dir = argv[1];
    for (std::size_t i = 0; i < kCueCount; ++i) {
        if (!Write(dir + "/" + std::string(kCueFileNames[i]), SoundOf(static_cast<Cue>(i))))
            return 1;
    }
    return 0;
}
