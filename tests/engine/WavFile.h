/*
 * Builds a complete WAV in memory: a 44-byte header, then the interleaved samples.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace Veldane::Testing {

// A 16-bit PCM WAV of a sine tone, as bytes.
inline std::string ToneWav(double seconds, int sampleRate = 22050, int channels = 1, double hz = 440.0) {
    // The cast drops any part of a frame. With 0.5 s at 44100 Hz and two channels this gives 22050
    // frames and 88200 data bytes.
    const uint32_t frames = static_cast<uint32_t>(seconds * sampleRate);
    const uint32_t dataBytes = frames * channels * 2;
    std::string out;
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The size excludes the eight bytes up to its own end.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (uint32_t f = 0; f < frames; ++f) {
        // A peak of 8000 stays inside the int16_t range.
        const auto sample = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * f / sampleRate));
        for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(sample));
    }
    return out;
}

}  // namespace Veldane::Testing
