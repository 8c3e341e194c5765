// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/data_files.h"

// What the tests need of a PCM wave file, read without SDL so the two can be compared.
struct WaveFile {
    int formatTag = 0;  // 1 for PCM
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    std::string data;  // the samples as stored

    double Seconds() const {
        return static_cast<double>(data.size()) / (rate * channels * (bitsPerSample / 8));
    }
};

inline std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Walks the RIFF chunks; nullopt when the file is not a wave file with "fmt " and "data".
inline std::optional<WaveFile> ReadWaveFile(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    WaveFile wave;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            wave.formatTag = static_cast<int>(LittleEndian(bytes, body, 2));
            wave.channels = static_cast<int>(LittleEndian(bytes, body + 2, 2));
            wave.rate = static_cast<int>(LittleEndian(bytes, body + 4, 4));
            wave.bitsPerSample = static_cast<int>(LittleEndian(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            wave.data = bytes.substr(body, size);
            haveData = true;
        }
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData) {
        return std::nullopt;
    }
    return wave;
}

inline void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A canonical 44-byte-header wave file whose header declares declaredBytes of samples, followed
// by data (which may hold fewer); format tag 1 is integer PCM, 3 is floating point.
inline std::string WaveBytesDeclaring(int formatTag, int channels, int rate, int bitsPerSample,
                                      std::uint32_t declaredBytes, const std::string& data) {
    const int frameBytes = channels * bitsPerSample / 8;
    std::string bytes = "RIFF";
    PutLittleEndian(bytes, 36 + declaredBytes, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(formatTag), 2);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(rate), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(rate * frameBytes), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(frameBytes), 2);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(bitsPerSample), 2);
    bytes += "data";
    PutLittleEndian(bytes, declaredBytes, 4);
    return bytes + data;
}

// A canonical 44-byte-header wave file holding data as its samples.
inline std::string WaveBytes(int formatTag, int channels, int rate, int bitsPerSample,
                             const std::string& data) {
    return WaveBytesDeclaring(formatTag, channels, rate, bitsPerSample,
                              static_cast<std::uint32_t>(data.size()), data);
}
