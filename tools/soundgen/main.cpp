// soundgen: writes every sound effect and music loop the game plays as "<name>.wav".
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Effects.h"
#include "Music.h"
#include "Stats.h"
#include "Wav.h"
#include "core/SoundNames.h"

namespace fs = std::filesystem;
using namespace Veldane::Tools::Soundgen;
using Veldane::Core::IsMusicName;
using Veldane::Core::IsSoundName;
using Veldane::Core::kMusicNames;
using Veldane::Core::kSoundNames;

namespace {
// Returns 2 so that main can pass it on as the exit code for bad arguments; --help prints the same
// text but exits with 0.
int Usage() {
    std::fprintf(stderr,
                 "usage: soundgen [--stats] OUTPUT_DIR\n"
                 "  Writes one 16-bit 44100 Hz WAV per sound and music name into OUTPUT_DIR.\n"
                 "  --stats  print duration, peak, RMS and spectral centroid of every clip written\n");
    return 2;
}

// The name list and the recipes must agree both ways, or the game would look up a clip that
// was never made (or we would ship one nobody plays).
bool CheckCoverage() {
    // Mismatches only clear the flag, so a single run reports all of them instead of stopping at
    // the first.
    bool ok = true;
    for (std::string_view n : kSoundNames)
        if (!FindEffect(n)) {
            // A string_view need not end in a null character, hence the explicit length passed to
            // %.*s.
            std::fprintf(stderr, "soundgen: no recipe for sound %.*s\n", static_cast<int>(n.size()),
                         n.data());
            ok = false;
        }
    for (std::string_view n : kMusicNames)
        if (!FindTrack(n)) {
            std::fprintf(stderr, "soundgen: no score for music %.*s\n", static_cast<int>(n.size()), n.data());
            ok = false;
        }
    for (const EffectRecipe& r : EffectRecipes())
        if (!IsSoundName(r.name)) {
            std::fprintf(stderr, "soundgen: recipe %.*s is not a sound name\n",
                         static_cast<int>(r.name.size()), r.name.data());
            ok = false;
        }
    for (const TrackSpec& t : MusicTracks())
        if (!IsMusicName(t.name)) {
            std::fprintf(stderr, "soundgen: score %.*s is not a music name\n",
                         static_cast<int>(t.name.size()), t.name.data());
            ok = false;
        }
    return ok;
}

// A clip left from a name that has since been dropped must not linger in the output.
void RemoveStaleClips(const fs::path& dir) {
    // Errors from opening the directory or removing a file go into `ec` and are ignored, so a clip
    // that can't be deleted doesn't stop the run.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const fs::path& p = entry.path();
        std::string ext = p.extension().string();
        bool part = ext == ".part";
        if (!part && ext != ".wav") continue;
        // WriteWav's temporary files carry two extensions: "tune.wav.part" loses ".part" and then
        // ".wav" to give "tune".
        std::string stem = part ? p.stem().stem().string() : p.stem().string();
        // A .part file goes whatever its name, as it can only be left over from an unfinished
        // write. Files with other extensions were skipped above, so they stay untouched.
        if (part || !(IsSoundName(stem) || IsMusicName(stem))) fs::remove(p, ec);
    }
}

bool WriteClip(const fs::path& dir, std::string_view name, const Clip& clip, bool stats) {
    std::string path = (dir / (std::string(name) + ".wav")).string();
    std::string error;
    if (!WriteWav(path, clip, error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return false;
    }
    // Measures the file read back from disk and not the clip in memory, so the row reflects
    // rounding and clamping to 16 bits, and the header gets parsed as well.
    if (stats) {
        WavData wav;
        if (!ReadWav(path, wav, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return false;
        }
        std::printf("%s\n", FormatStatsRow(std::string(name), MeasureClip(wav)).c_str());
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    bool stats = false;
    const char* outDir = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stats") == 0) {
            stats = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage();
            return 0;
        } else if (argv[i][0] == '-' || outDir) {
            // An unknown option or a second directory ends the run here, before anything on disk
            // has been touched.
            return Usage();
        } else {
            outDir = argv[i];
        }
    }
    if (!outDir) return Usage();
    // Must run before the loops below: they dereference the results of FindEffect and FindTrack
    // without a null check, relying on every listed name having been found here.
    if (!CheckCoverage()) return 1;

    fs::path dir(outDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false without an error when the directory already exists, so its
    // result is not used; the error code and the directory test decide instead.
    if (ec || !fs::is_directory(dir)) {
        std::fprintf(stderr, "soundgen: cannot create %s\n", outDir);
        return 1;
    }
    RemoveStaleClips(dir);

    if (stats) std::printf("%s\n", FormatStatsHeader().c_str());
    // The first failure ends the run with exit code 1; clips already written stay in the
    // directory.
    for (std::string_view name : kSoundNames)
        if (!WriteClip(dir, name, MakeEffect(*FindEffect(name)), stats)) return 1;
    // Unlike effects, a track can fail to render, so its error is reported here before any file is
    // opened for it.
    for (std::string_view name : kMusicNames) {
        Clip clip;
        std::string error;
        if (!RenderTrack(*FindTrack(name), clip, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        if (!WriteClip(dir, name, clip, stats)) return 1;
    }
    return 0;
}
