/*
 * Plays sound effects on mixer channels, and one piece of music at a time, through SDL2_mixer.
 * OpenAudio opens a device and hands it to an SdlAudio, which closes it when destroyed. OpenClip
 * decides whether a file is decoded at once or on first use; Play and PlayMusic load what is still
 * missing. Effects are then addressed by voice ids that ChannelOf checks against the channel
 * table, while music is tracked by a single clip pointer with its own volume, mute and pause
 * state.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/headless/NullAudio.h"
#include "engine/sdl/SdlHandles.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine::Sdl {
namespace {

// Longer files are music: decoded while they play instead of held in memory.
constexpr double kLongestEffectSeconds = 12.0;
// A voice id holds the channel number plus one in its low 8 bits and that channel's generation in
// the 24 above. Channel 2 at generation 5 gives 5 * 256 + 3 = 1283.
constexpr uint32_t kChannelBits = 8;
constexpr uint32_t kChannelMask = (1u << kChannelBits) - 1;

// Maps 0 to 1 onto the mixer's 0 to MIX_MAX_VOLUME (128), so 0.5 gives 64; values outside are
// clamped.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
int Milliseconds(float seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds * 1000.0f)));
}

class SdlClip final : public AudioClip {
public:
    SdlClip(std::string name, float length, std::string path, ChunkPtr c)
        : AudioClip(std::move(name), length, std::move(path)), chunk(std::move(c)) {}
    // Decoded on first use: music streams from its file and has no chunk until played as an effect.
    mutable ChunkPtr chunk;
    mutable MusicPtr music;
};

class SdlAudio final : public AudioSystem {
public:
    SdlAudio(int voices, std::string driver) : driverName(std::move(driver)) {
        // At most 255 channels, so that channel + 1 still fits the id's low 8 bits.
        const int allocated = Mix_AllocateChannels(std::clamp(voices, 1, static_cast<int>(kChannelMask)));
        channels.resize(static_cast<size_t>(std::max(allocated, 1)));
        int channelCount = 2;
        Uint16 format = AUDIO_S16SYS;
        // The device may have opened with another format than the one asked for, so the real one
        // is queried. 44100 Hz, stereo and 16 bits make 44100 * 2 * 2 = 176400 bytes a second.
        Mix_QuerySpec(&frequency, &format, &channelCount);
        bytesPerSecond = double(frequency) * channelCount * (SDL_AUDIO_BITSIZE(format) / 8);
    }
    ~SdlAudio() override {
        // Playback stops first, because the mixer reads chunk and music memory while they sound.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        ReleaseClips();  // chunks and music go before the device does
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override {
        if (!Owns(clip)) return kNoVoice;
        const auto& c = static_cast<const SdlClip&>(clip);
        if (!c.chunk) c.chunk.reset(Mix_LoadWAV(c.path().c_str()));
        if (!c.chunk) return kNoVoice;
        // The volume goes on the free channel before it starts: set after, the mixer may already
        // have played its first samples at the channel's last volume, a burst on a quiet sound.
        const int free = Mix_GroupAvailable(-1);
        // With every channel busy the new sound is dropped; none that is playing gets cut off.
        if (free < 0 || free >= static_cast<int>(channels.size())) return kNoVoice;
        Mix_Volume(free, MixVolume(volume));
        const int channel = Mix_PlayChannel(free, c.chunk.get(), loop ? -1 : 0);
        if (channel != free) return kNoVoice;
        Channel& slot = channels[static_cast<size_t>(channel)];
        slot.clip = &clip;
        // A new generation makes ids from the channel's earlier sounds stale: 1283 stops matching
        // once channel 2 reaches generation 6. The mask keeps 24 bits, so the count wraps to 0
        // before it can outgrow its place in the id.
        slot.generation = (slot.generation + 1) & (0xFFFFFFFFu >> kChannelBits);
        return slot.generation << kChannelBits | static_cast<uint32_t>(channel + 1);
    }
    void Stop(VoiceId voice) override {
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
    }
    void StopAll() override { Mix_HaltChannel(-1); }
    void SetVolume(VoiceId voice, float volume) override {
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
    }
    bool IsPlaying(VoiceId voice) const override { return ChannelOf(voice) >= 0; }
    const AudioClip* ClipOf(VoiceId voice) const override {
        const int channel = ChannelOf(voice);
        return channel >= 0 ? channels[static_cast<size_t>(channel)].clip : nullptr;
    }
    void PlayingClips(std::vector<const AudioClip*>& out) const override {
        // A slot keeps its clip after the sound ends, so Mix_Playing decides whether it counts.
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].clip && Mix_Playing(static_cast<int>(i))) out.push_back(channels[i].clip);
    }
    int voiceCount() const override { return static_cast<int>(channels.size()); }

    void PlayMusic(const AudioClip& clip, bool loop, float fadeInSeconds) override {
        if (!Owns(clip)) return;
        const auto& c = static_cast<const SdlClip&>(clip);
        if (!c.music) c.music.reset(Mix_LoadMUS(c.path().c_str()));
        if (!c.music) {
            Logging::DebugLog::Warning("audio: music '" + c.name() + "' cannot be played: " + Mix_GetError());
            return;
        }
        // A clip that failed to load has returned by now, leaving the old music playing. Halting
        // here also avoids a wait: the mixer would otherwise let a running fade-out finish before
        // starting the new music.
        Mix_HaltMusic();
        ApplyMusicVolume();
        // For music the mixer takes the number of plays, so 1 is once; for channels it takes the
        // repeats, so Play passes 0.
        const int loops = loop ? -1 : 1;
        const int started = fadeInSeconds > 0.0f
                                ? Mix_FadeInMusic(c.music.get(), loops, Milliseconds(fadeInSeconds))
                                : Mix_PlayMusic(c.music.get(), loops);
        music = started == 0 ? &clip : nullptr;
        if (musicPaused) Mix_PauseMusic();  // a scene change while the window is away stays quiet
    }
    void FadeOutMusic(float seconds) override {
        if (!Mix_PlayingMusic()) return;
        if (seconds <= 0.0f || !Mix_FadeOutMusic(Milliseconds(seconds))) Mix_HaltMusic();
    }
    void StopMusic() override {
        Mix_HaltMusic();
        music = nullptr;
    }
    void SetMusicVolume(float volume) override {
        musicVolume = std::clamp(volume, 0.0f, 1.0f);
        ApplyMusicVolume();
    }
    float MusicVolume() const override { return musicVolume; }
    void SetMusicMuted(bool muted) override {
        musicMuted = muted;
        ApplyMusicVolume();
    }
    bool MusicMuted() const override { return musicMuted; }
    void SetMusicPaused(bool paused) override {
        musicPaused = paused;
        if (paused)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    }
    bool MusicPaused() const override { return musicPaused; }
    // Music that ended by itself leaves the pointer set, so the mixer is asked too; paused music
    // still counts as playing.
    bool IsMusicPlaying() const override { return music && Mix_PlayingMusic(); }
    const AudioClip* CurrentMusic() const override { return IsMusicPlaying() ? music : nullptr; }

    const char* backendName() const override { return driverName.c_str(); }

protected:
    std::unique_ptr<AudioClip> OpenClip(const std::string& name, const std::string& path) override {
        WavInfo info;
        const bool wav = ReadWavInfo(path, info);
        // A long WAV takes its length from ReadWavInfo and is not decoded here. A file that
        // ReadWavInfo turns down is decoded whole below, however long it is.
        if (wav && info.seconds() > kLongestEffectSeconds)
            return std::make_unique<SdlClip>(name, static_cast<float>(info.seconds()), path, nullptr);
        ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
        if (!chunk) {
            Logging::DebugLog::Warning("audio: '" + path + "': " + Mix_GetError());
            return nullptr;
        }
        // The decoded chunk is in the device's format, so its size gives the length.
        const float length = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.0f;
        return std::make_unique<SdlClip>(name, length, path, std::move(chunk));
    }

private:
    struct Channel {
        const AudioClip* clip = nullptr;
        uint32_t generation = 0;
    };
    // The mixer channel of a voice that is still playing its own sound; -1 otherwise.
    int ChannelOf(VoiceId voice) const {
        if (voice == kNoVoice) return -1;
        // A low byte of 0 wraps to the largest uint32_t and fails the range check below. For 1283
        // this gives 3 - 1 = 2, and the shift further down gives generation 5.
        const uint32_t channel = (voice & kChannelMask) - 1;
        if (channel >= channels.size()) return -1;
        const Channel& slot = channels[channel];
        if (slot.generation != voice >> kChannelBits || !Mix_Playing(static_cast<int>(channel))) return -1;
        return static_cast<int>(channel);
    }
    // Muting sends 0 to the mixer but leaves musicVolume alone, so unmuting restores it.
    void ApplyMusicVolume() { Mix_VolumeMusic(musicMuted ? 0 : MixVolume(musicVolume)); }

    std::string driverName;
    std::vector<Channel> channels;
    int frequency = 44100;
    double bytesPerSecond = 0.0;
    const AudioClip* music = nullptr;
    float musicVolume = 1.0f;
    bool musicMuted = false;
    bool musicPaused = false;
};

// On success the audio subsystem stays initialised, for SdlAudio's destructor to quit. On failure
// it is quit here, so that the next attempt picks its driver afresh.
bool OpenDevice(const AudioOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.bufferSamples) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<AudioSystem> OpenAudio(const AudioOptions& options) {
    if (!OpenDevice(options)) {
        Logging::DebugLog::Warning(std::string("audio: no sound device (") + SDL_GetError() + ")");
        if (!options.allowDummy) return std::make_unique<NullAudio>(options.voices);
        // Overrides SDL_AUDIODRIVER from the environment too: it named the device that failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = OpenDevice(options);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // a later open tries the real device again
        if (!opened) {
            Logging::DebugLog::Warning(std::string("audio: silent (") + SDL_GetError() + ")");
            return std::make_unique<NullAudio>(options.voices);
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Logging::DebugLog::Info(std::string("audio: ") + (driver ? driver : "?"));
    return std::make_unique<SdlAudio>(options.voices, driver ? driver : "sdl");
}

}  // namespace Veldane::Engine::Sdl
