// Runs the sound generator as the build does and checks what it wrote, file by file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Stats.h"
#include "Wav.h"
#include "core/SoundNames.h"

namespace fs = std::filesystem;
using namespace Veldane::Tools::Soundgen;
using Veldane::Core::kMusicNames;
using Veldane::Core::kSoundNames;

namespace {

// The tests look at the generator from two sides: the clips the build has already written to the
// sounds directory, and fresh runs started through a shell into scratch directories under
// SOUNDGEN_TEST_DIR. The SoundgenOutput fixture supplies the build's directory and decoded clips,
// while the header test goes below the decoder and reads raw bytes, so an error shared by the WAV
// writer and reader cannot hide there. Loudness, length, loop seam and spectral centroid then
// stand for what an ear would check. The last tests call the measuring and WAV code directly with
// inputs whose results are known.
int RunSoundgen(const std::string& args) {
    // The binary's path is quoted here but args goes to the shell as it is, so callers must quote
    // paths themselves.
    std::string command = std::string("\"") + SOUNDGEN_BINARY + "\" " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // A run ended by a signal has no exit code; -1 keeps it from matching the 0 or 2 that the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned char> ReadBytes(const fs::path& p) {
    std::vector<unsigned char> bytes(fs::file_size(p));
    std::ifstream f(p, std::ios::binary);
    f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Reads little-endian: the bytes 44 AC 00 00 (hex) give 0x44 + (0xAC << 8) = 44100. The top byte
// is cast first because a plain byte promotes to int, where a shift by 24 could reach the sign
// bit. The caller must make sure that at + 3 is inside the buffer.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
unsigned U16(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::string Tag(const std::vector<unsigned char>& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}

// The floor of 1e-9 turns silence into -180 dB instead of minus infinity, so comparisons still
// work.
double Db(double v) {
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// The clips the build generated for the game, checked where the game will load them.
class SoundgenOutput : public ::testing::Test {
protected:
    static fs::path Dir() { return fs::path(SOUNDGEN_SOUNDS_DIR); }

    static WavData Load(std::string_view name) {
        WavData wav;
        std::string error;
        // This has to be EXPECT, since gtest's ASSERT macros return without a value and so only
        // fit void functions. After a failed read the test goes on with whatever wav holds.
        EXPECT_TRUE(ReadWav((Dir() / (std::string(name) + ".wav")).string(), wav, error)) << error;
        return wav;
    }
};

TEST_F(SoundgenOutput, WritesExactlyOneClipPerName) {
    std::set<std::string> expected, found;
    for (std::string_view n : kSoundNames) expected.insert(std::string(n) + ".wav");
    for (std::string_view n : kMusicNames) expected.insert(std::string(n) + ".wav");
    for (const auto& e : fs::directory_iterator(Dir())) found.insert(e.path().filename().string());
    // Comparing whole sets fails on a missing clip as well as on a leftover or stray file.
    EXPECT_EQ(found, expected);
}

TEST_F(SoundgenOutput, EveryClipHasACanonicalPcmHeader) {
    for (const auto& e : fs::directory_iterator(Dir())) {
        SCOPED_TRACE(e.path().filename().string());
        std::vector<unsigned char> b = ReadBytes(e.path());
        // Stops before the fixed offsets below are read, the highest of which ends at byte 43.
        ASSERT_GE(b.size(), 44u);
        const unsigned channels = U16(b, 22);
        EXPECT_EQ(Tag(b, 0), "RIFF");
        // The RIFF size leaves out its own tag and size field, 8 bytes together. One second of
        // stereo has 176400 data bytes, so this field holds 176436 and the one at offset 40 holds
        // 176400.
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(Tag(b, 8), "WAVE");
        EXPECT_EQ(Tag(b, 12), "fmt ");
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1u) << "PCM";
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_EQ(U32(b, 24), 44100u);
        EXPECT_EQ(U32(b, 28), 44100u * channels * 2) << "byte rate";
        EXPECT_EQ(U16(b, 32), channels * 2) << "block align";
        EXPECT_EQ(U16(b, 34), 16u);
        EXPECT_EQ(Tag(b, 36), "data");
        // Samples must run from byte 44 to the end of the file, so an extra chunk after the data
        // would fail here.
        EXPECT_EQ(U32(b, 40), b.size() - 44);
        EXPECT_EQ((b.size() - 44) % (channels * 2), 0u) << "whole frames";
    }
}

// Levelled means loud enough to hear and never touching full scale.
void ExpectLevelled(const WavData& wav, double minPeakDb, double maxPeakDb, double minRmsDb) {
    // Also protects the RMS below from dividing by zero.
    ASSERT_FALSE(wav.samples.empty());
    double peak = 0.0, sumSq = 0.0;
    for (std::int16_t v : wav.samples) {
        // Dividing by 32768 makes full scale 1.0; the callers' -2.5 dB ceiling is then a peak of
        // about 0.75, or a sample near 24570.
        peak = std::max(peak, std::abs(v / 32768.0));
        sumSq += (v / 32768.0) * (v / 32768.0);
    }
    EXPECT_GE(Db(peak), minPeakDb);
    EXPECT_LE(Db(peak), maxPeakDb);
    EXPECT_GE(Db(std::sqrt(sumSq / wav.samples.size())), minRmsDb) << "nearly silent";
    // The lower limit is -32767, not -32768, because WriteWav stores -1.0f as -32767.
    auto clipped = std::count_if(wav.samples.begin(), wav.samples.end(),
                                 [](std::int16_t v) { return v >= 32767 || v <= -32767; });
    EXPECT_EQ(clipped, 0) << "samples at full scale";
}

TEST_F(SoundgenOutput, EffectsAreShortLevelledMonoClips) {
    for (std::string_view name : kSoundNames) {
        SCOPED_TRACE(std::string(name));
        WavData wav = Load(name);
        EXPECT_EQ(wav.channels, 1);
        double seconds = static_cast<double>(wav.samples.size()) / 44100.0;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.5);
        ExpectLevelled(wav, -7.0, -2.5, -40.0);
        // A clip must die away, not stop dead: the last sample is (nearly) zero.
        EXPECT_LT(std::abs(wav.samples.back()), 200);
    }
}

TEST_F(SoundgenOutput, MusicLoopsAreLongStereoAndSeamless) {
    for (std::string_view name : kMusicNames) {
        SCOPED_TRACE(std::string(name));
        WavData wav = Load(name);
        // Fatal, because the frame count and the indexing below assume interleaved left and right
        // samples.
        ASSERT_EQ(wav.channels, 2);
        const std::size_t frames = wav.samples.size() / 2;
        EXPECT_GE(frames / 44100.0, 20.0);
        EXPECT_LE(frames / 44100.0, 40.0);
        ExpectLevelled(wav, -7.0, -2.5, -35.0);
        // The step from the last frame back to the first must be no bigger than the steps the
        // music takes anyway; a note cut at the loop point would stand far out.
        for (int c = 0; c < 2; ++c) {
            // Two 16-bit samples differ by at most 65535, so each possible step has its own bin.
            std::vector<std::size_t> histogram(65536, 0);
            for (std::size_t i = 1; i < frames; ++i)
                ++histogram[std::abs(wav.samples[2 * i + c] - wav.samples[2 * (i - 1) + c])];
            int typical = 0;
            // Walks up the bins until 99.9% of the frame count is covered, leaving typical one
            // above the last bin added. A 20 second loop has 882000 frames and stops at 881118
            // steps; since there are 881999 steps in all, the walk ends inside the histogram.
            for (std::size_t below = 0; below < frames * 999 / 1000; ++typical) below += histogram[typical];
            int seam = std::abs(wav.samples[c] - wav.samples[2 * (frames - 1) + c]);
            EXPECT_LE(seam, typical) << "channel " << c;
        }
    }
}

// A second run from scratch must reproduce the build's clips byte for byte.
TEST_F(SoundgenOutput, RunsAreByteIdentical) {
    const fs::path again = fs::path(SOUNDGEN_TEST_DIR) / "again";
    // Clips left by an earlier test run would otherwise be compared in place of new ones.
    fs::remove_all(again);
    ASSERT_EQ(RunSoundgen("\"" + again.string() + "\""), 0);
    std::size_t compared = 0;
    for (const auto& e : fs::directory_iterator(Dir())) {
        const fs::path other = again / e.path().filename();
        // Must come before ReadBytes, where fs::file_size throws if the file is absent.
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_TRUE(ReadBytes(e.path()) == ReadBytes(other)) << e.path().filename();
        ++compared;
    }
    // Guards against a loop that compared too little, and fails if a name is listed twice, since
    // two equal names share one file.
    EXPECT_EQ(compared, std::size(kSoundNames) + std::size(kMusicNames));
}

// The numbers stand in for listening: blasts must sit low, chimes high, clicks be short.
TEST_F(SoundgenOutput, ClipsSoundLikeTheirEvents) {
    // Names used below must be spelled as in kSoundNames: operator[] quietly adds a default
    // ClipStats for an unknown key.
    std::map<std::string, ClipStats> stats;
    for (std::string_view n : kSoundNames) stats[std::string(n)] = MeasureClip(Load(n));

    struct Brighter {
        const char* dark;
        const char* bright;
    };
    // In each pair the bright clip's centroid must be more than 1.5 times the dark one's: a dark
    // clip at 600 Hz needs a partner above 900 Hz.
    const Brighter pairs[] = {
        {"JewelCrash", "JewelMatch"},
        {"ColorbombExplosion", "StarProgressBar"},
        {"Barrel", "Ice"},
        {"JewelCrash", "SilverCoinBox"},
        {"Honey", "CrystalOn"},
        {"LineVerticalHorizontal", "MissionGain"},
        {"CrystalOff", "CrystalOn"},
    };
    for (const Brighter& p : pairs)
        EXPECT_LT(stats[p.dark].centroidHz * 1.5, stats[p.bright].centroidHz) << p.dark << " vs " << p.bright;
    EXPECT_LT(stats["JewelCrash"].centroidHz, 800.0);
    EXPECT_LT(stats["ColorbombExplosion"].centroidHz, 800.0);
    EXPECT_GT(stats["JewelMatch"].centroidHz, 1500.0);

    for (const char* click : {"Button", "TouchJewel", "JewelFalling"})
        EXPECT_LE(stats[click].seconds, 0.15) << click;
    for (const char* blast : {"JewelCrash", "ColorbombExplosion", "LineVerticalHorizontal"})
        EXPECT_GT(stats[blast].rmsDb, stats["Button"].rmsDb) << blast << " should be louder than a click";
}

TEST(Soundgen, RemovesStaleClipsAndLeavesOtherFiles) {
    const fs::path dir = fs::path(SOUNDGEN_TEST_DIR) / "stale";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the generator starts.
    std::ofstream(dir / "RetiredSound.wav") << "old";
    std::ofstream(dir / "Button.wav.part") << "half";
    std::ofstream(dir / "readme.txt") << "keep";
    ASSERT_EQ(RunSoundgen("\"" + dir.string() + "\""), 0);
    EXPECT_FALSE(fs::exists(dir / "RetiredSound.wav"));
    EXPECT_FALSE(fs::exists(dir / "Button.wav.part"));
    EXPECT_TRUE(fs::exists(dir / "readme.txt"));
    // Only the .part file was planted, so a Button.wav here comes from this run.
    EXPECT_TRUE(fs::exists(dir / "Button.wav"));
}

TEST(Soundgen, RejectsBadCommandLines) {
    // In turn: no directory, an unknown option, and two directories.
    EXPECT_EQ(RunSoundgen(""), 2);
    EXPECT_EQ(RunSoundgen("--loud /tmp/x"), 2);
    EXPECT_EQ(RunSoundgen("/tmp/a /tmp/b"), 2);
}

TEST(ClipStats, MeasuresAKnownSine) {
    WavData wav;
    wav.channels = 1;
    wav.sampleRate = 44100;
    wav.bitsPerSample = 16;
    const double amp = 0.5;  // -6.02 dBFS peak, -9.03 dBFS RMS
    // 44100 samples hold exactly 1000 periods, so no partial cycle shifts the RMS from amp /
    // sqrt(2).
    for (int i = 0; i < 44100; ++i)
        wav.samples.push_back(
            static_cast<std::int16_t>(std::lround(amp * 32767 * std::sin(2 * M_PI * 1000.0 * i / 44100))));
    ClipStats s = MeasureClip(wav);
    EXPECT_NEAR(s.seconds, 1.0, 1e-9);
    EXPECT_NEAR(s.peakDb, Db(amp), 0.05);
    EXPECT_NEAR(s.rmsDb, Db(amp / std::sqrt(2.0)), 0.05);
    EXPECT_NEAR(s.centroidHz, 1000.0, 60.0);
}

TEST(Wav, WrittenClipReadsBackSampleForSample) {
    const fs::path dir = fs::path(SOUNDGEN_TEST_DIR) / "roundtrip";
    fs::create_directories(dir);
    Clip clip;
    clip.channels = 2;
    clip.samples = {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 2.0f};  // 2.0 must saturate, not wrap
    std::string error;
    ASSERT_TRUE(WriteWav((dir / "t.wav").string(), clip, error)) << error;
    WavData wav;
    ASSERT_TRUE(ReadWav((dir / "t.wav").string(), wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100);
    // The scale is 32767 with rounding: 0.5 gives 16383.5 and is stored as 16384, -0.25 gives
    // -8191.75 and is stored as -8192.
    const std::vector<std::int16_t> expected = {0, 32767, -32767, 16384, -8192, 32767};
    EXPECT_EQ(wav.samples, expected);
    EXPECT_FALSE(fs::exists(dir / "t.wav.part"));

    // The outer tags are right but no fmt or data chunk follows, so checking the first 12 bytes
    // alone would wrongly accept it.
    std::ofstream(dir / "bad.wav") << "RIFF....WAVEjunk";
    EXPECT_FALSE(ReadWav((dir / "bad.wav").string(), wav, error));
}

}  // namespace
