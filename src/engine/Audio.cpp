/*
 * Holds the part of the audio system that does not depend on a backend: finding sound files,
 * caching clips by name, choosing the system in use and reading WAV headers. LoadClip looks in the
 * cache, then asks FindSoundFile for a path and hands it to the backend's OpenClip. Clips are
 * stamped with the system that holds them, which is what Owns later checks.
 */
#include "engine/Audio.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "engine/headless/NullAudio.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine {
namespace {

const char* const kExtensions[] = {".wav", ".ogg"};

AudioSystem*& Installed() {
    // A local static is set up on first use, so this also works when called while other globals
    // are still being constructed.
    static AudioSystem* system = nullptr;
    return system;
}

AudioSystem& Silent() {
    static NullAudio silent;
    return silent;
}

uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened before its shift; a plain int could overflow when the top byte moves up
    // by 24 bits.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

void AudioSystem::AddSoundFolder(const std::string& dir) {
    folders.push_back(dir);
}

// The name must pass CheckPath before it is joined to a folder. Folder order outranks extension
// order: an .ogg in the first folder wins over a .wav in the second.
std::optional<std::string> AudioSystem::FindSoundFile(const std::string& name) const {
    std::string error;
    if (!Resources::CheckPath(name, &error)) return std::nullopt;
    std::error_code ec;
    for (const std::string& dir : folders)
        for (const char* ext : kExtensions) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / (name + ext);
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
        }
    return Resources::ResolvePath("Sounds/" + name, std::vector<std::string>{kExtensions[0], kExtensions[1]},
                                  &error);
}

const AudioClip* AudioSystem::LoadClip(const std::string& name) {
    // A stored null counts as a hit, so a sound that failed once is neither searched for nor
    // reported again. A file added later stays unseen until the entry is replaced or the clips are
    // released.
    if (auto it = clips.find(name); it != clips.end()) return it->second.get();
    std::unique_ptr<AudioClip> clip;
    if (const auto path = FindSoundFile(name)) {
        clip = OpenClip(name, *path);
        if (!clip) Logging::DebugLog::Warning("audio: '" + *path + "' cannot be played");
    } else {
        Logging::DebugLog::Warning("audio: no sound named '" + name + "'");
    }
    if (clip) clip->system = this;
    const AudioClip* result = clip.get();
    clips[name] = std::move(clip);
    return result;
}

size_t AudioSystem::loadedClipCount() const {
    size_t n = 0;
    for (const auto& [name, clip] : clips) n += clip ? 1 : 0;
    return n;
}

const AudioClip* AudioSystem::AdoptClip(std::unique_ptr<AudioClip> clip) {
    if (!clip) return nullptr;
    clip->system = this;
    const AudioClip* result = clip.get();
    std::string name = clip->name();
    // Replacing an entry destroys the earlier clip of that name, so pointers to it must no longer
    // be in use.
    clips[name] = std::move(clip);
    return result;
}

AudioSystem& AudioSystem::Current() {
    AudioSystem* s = Installed();
    return s ? *s : Silent();
}

AudioSystem* AudioSystem::SetCurrent(AudioSystem* system) {
    AudioSystem* previous = &Current();
    Installed() = system;
    return previous;
}

// --- WAV headers -------------------------------------------------------------------------------

double WavInfo::seconds() const {
    // For 44100 Hz, 2 channels and 16 bits this is 176400 bytes a second, so 352800 data bytes
    // last 2 seconds.
    const double bytesPerSecond = double(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? dataBytes / bytesPerSecond : 0.0;
}

bool ParseWavHeader(const uint8_t* data, size_t size, WavInfo& out) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint32_t length = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The 16 bytes read below must be both declared by the chunk and present in the
            // buffer.
            if (length < 16 || pos + 8 + 16 > size) return false;
            const uint16_t format = ReadU16(chunk + 8);
            if (format != 1 && format != 3 && format != 0xFFFE) return false;  // PCM, float, extensible
            out.channels = ReadU16(chunk + 10);
            out.sampleRate = static_cast<int>(ReadU32(chunk + 12));
            out.bitsPerSample = ReadU16(chunk + 22);
            if (out.channels <= 0 || out.sampleRate <= 0 || out.bitsPerSample < 8) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            // The length is taken as declared and not compared with size, because the buffer may
            // hold only the start of the file.
            out.dataBytes = length;
            return true;
        }
        // Chunks are padded to an even length.
        const uint64_t next = uint64_t(pos) + 8 + length + (length & 1u);
        if (next > size) return false;
        pos = static_cast<size_t>(next);
    }
    return false;
}

bool ReadWavInfo(const std::string& path, WavInfo& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The header chunks sit in front of the samples; a few kilobytes hold them.
    uint8_t head[8192];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A file shorter than the buffer ends the read early; gcount still gives the bytes that
    // arrived.
    return ParseWavHeader(head, static_cast<size_t>(in.gcount()), out);
}

}  // namespace Veldane::Engine
