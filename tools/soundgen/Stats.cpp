/*
 * Reduces a decoded WAV to length, peak, RMS and spectral centroid, and formats these as table
 * rows. Levels are taken over the samples of all channels, while the centroid comes from a mono
 * mix cut into overlapping windows, each passed through the FFT. The header and row formatters use
 * the same column widths, so they must be changed together.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace Veldane::Tools::Soundgen {

namespace {
constexpr int FFT_SIZE = 2048;

// In-place radix-2 transform; the length must be a power of two, since the block size doubles on
// each pass until it reaches n.
void Fft(std::vector<std::complex<double>>& a) {
    const int n = static_cast<int>(a.size());
    // Puts the input in bit-reversed order, with j counting from the top bit down: for n = 8, i =
    // 1 gives j = 4 and i = 3 gives j = 6. Swapping only when i < j keeps a pair from being
    // swapped back.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (int len = 2; len <= n; len <<= 1) {
        double angle = -TWO_PI / len;
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (int i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (int k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Floors at -120 dB, the level of 1e-6, so that silence doesn't become minus infinity. An
// amplitude of 0.5 gives about -6.02.
double ToDb(double v) {
    return v > 1e-6 ? 20.0 * std::log10(v) : -120.0;
}
}  // namespace

ClipStats MeasureClip(const WavData& wav) {
    ClipStats s;
    s.channels = wav.channels;
    const std::size_t frames = wav.samples.size() / std::max(1, wav.channels);
    s.seconds = static_cast<double>(frames) / std::max(1, wav.sampleRate);
    std::vector<double> mono(frames, 0.0);
    double peak = 0.0, sumSq = 0.0;
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        double v = wav.samples[i] / 32768.0;
        peak = std::max(peak, std::abs(v));
        sumSq += v * v;
        // Averages the channels of a frame; content in opposite phase cancels here but still
        // counts in peak and RMS.
        mono[i / wav.channels] += v / wav.channels;
    }
    s.peakDb = ToDb(peak);
    s.rmsDb = ToDb(std::sqrt(sumSq / std::max<std::size_t>(1, wav.samples.size())));

    // Hann-windowed frames, half overlapping; a clip shorter than one frame is zero-padded.
    double weighted = 0.0, total = 0.0;
    std::vector<std::complex<double>> bins(FFT_SIZE);
    // With 3000 frames, windows start at 0 and 1024; the next would need 2048 + 1024 < 3000. The
    // test on start == 0 gives even an empty clip one window.
    for (std::size_t start = 0; start == 0 || start + FFT_SIZE / 2 < frames; start += FFT_SIZE / 2) {
        for (int i = 0; i < FFT_SIZE; ++i) {
            double v = start + i < frames ? mono[start + i] : 0.0;
            bins[i] = v * (0.5 - 0.5 * std::cos(TWO_PI * i / (FFT_SIZE - 1)));
        }
        Fft(bins);
        // Skips bin 0, the constant offset, and the upper half, which mirrors the lower for real
        // input. Bin k lies at k * rate / 2048 Hz, so bin 100 at 44100 Hz is about 2153 Hz.
        for (int k = 1; k < FFT_SIZE / 2; ++k) {
            double mag = std::abs(bins[k]);
            weighted += mag * k * wav.sampleRate / FFT_SIZE;
            total += mag;
        }
    }
    s.centroidHz = total > 0.0 ? weighted / total : 0.0;
    return s;
}

std::string FormatStatsHeader() {
    char line[128];
    std::snprintf(line, sizeof line, "%-24s %4s %8s %9s %8s %12s", "name", "ch", "seconds", "peak dB",
                  "rms dB", "centroid Hz");
    return line;
}

std::string FormatStatsRow(const std::string& name, const ClipStats& s) {
    char line[160];
    std::snprintf(line, sizeof line, "%-24s %4d %8.3f %9.2f %8.2f %12.0f", name.c_str(), s.channels,
                  s.seconds, s.peakDb, s.rmsDb, s.centroidHz);
    return line;
}

}  // namespace Veldane::Tools::Soundgen
