#pragma once
#include <string>

#include "Wav.h"

namespace Veldane::Tools::Soundgen {

// The numbers that stand in for listening: how long, how loud and how bright a clip is.
struct ClipStats {
    double seconds = 0.0;
    int channels = 0;
    double peakDb = -120.0;
    double rmsDb = -120.0;
    double centroidHz = 0.0;  // magnitude-weighted mean frequency over all frames
};

ClipStats MeasureClip(const WavData& wav);
std::string FormatStatsHeader();
std::string FormatStatsRow(const std::string& name, const ClipStats& s);

}  // namespace Veldane::Tools::Soundgen
