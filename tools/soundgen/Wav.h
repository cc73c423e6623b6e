#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"

namespace Veldane::Tools::Soundgen {

// 16-bit PCM RIFF WAV at SAMPLE_RATE. The file is written beside its final name and renamed
// into place, so an interrupted build never leaves a truncated clip behind.
bool WriteWav(const std::string& path, const Clip& clip, std::string& error);

struct WavData {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// Reads what WriteWav writes (PCM chunks in any order, unknown chunks skipped).
bool ReadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace Veldane::Tools::Soundgen
