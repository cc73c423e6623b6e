#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"

namespace Veldane::Engine {

// Silent audio that keeps the books: every call is recorded with its clip name and the time
// it was made, and voices and music play for their clip's length on the game clock, so tests
// can ask what is playing. Clip lengths come from the WAV headers.
class NullAudio final : public AudioSystem {
public:
    struct Call {
        enum class Kind {
            Play,
            Stop,
            StopAll,
            SetVolume,
            PlayMusic,
            FadeOutMusic,
            StopMusic,
            SetMusicVolume,
            SetMusicMuted,
            SetMusicPaused
        };
        Kind kind;
        std::string name;    // the clip's name, when the call concerns one
        double time = 0.0;   // the clock at the call
        float value = 0.0f;  // volume, seconds or muted (1/0), by kind
        bool loop = false;
        VoiceId voice = kNoVoice;
    };

    explicit NullAudio(int voices = kDefaultVoices);

    // The clock that voices and music play on: the running world's real time by default.
    void SetClock(std::function<double()> clock);
    // A clip without a file, for tests.
    const AudioClip* AddClip(const std::string& name, float lengthSeconds);

    const std::vector<Call>& calls() const { return log; }
    int CountPlays(std::string_view name) const;   // effect plays of that clip
    std::vector<std::string> PlayedNames() const;  // effect plays, in order
    void ClearCalls() { log.clear(); }

    VoiceId Play(const AudioClip& clip, float volume = 1.0f, bool loop = false) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    const AudioClip* ClipOf(VoiceId voice) const override;
    void PlayingClips(std::vector<const AudioClip*>& out) const override;
    int voiceCount() const override { return static_cast<int>(voices.size()); }
    float VolumeOf(VoiceId voice) const;  // 0 for an ended voice

    void PlayMusic(const AudioClip& clip, bool loop = true, float fadeInSeconds = 0.0f) override;
    void FadeOutMusic(float seconds) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume; }
    void SetMusicMuted(bool muted) override;
    bool MusicMuted() const override { return musicMuted; }
    void SetMusicPaused(bool paused) override;
    bool MusicPaused() const override { return musicPaused; }
    bool IsMusicPlaying() const override;
    const AudioClip* CurrentMusic() const override;

    const char* backendName() const override { return "null"; }

protected:
    std::unique_ptr<AudioClip> OpenClip(const std::string& name, const std::string& path) override;

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double start = 0.0;
        float volume = 1.0f;
        bool loop = false;
        uint32_t generation = 0;
    };
    double Now() const;
    bool VoiceAlive(const Voice& v) const;
    int SlotOf(VoiceId id) const;  // -1 for a stale or unknown id
    const Voice* Find(VoiceId id) const;
    void Record(Call::Kind kind, const AudioClip* clip, float value = 0.0f, bool loop = false,
                VoiceId voice = kNoVoice);

    std::function<double()> clock;
    std::vector<Voice> voices;
    std::vector<Call> log;
    const AudioClip* music = nullptr;
    double musicStart = 0.0;
    double musicEnd = -1.0;  // when a fade-out ends it; -1 while none runs
    bool musicLoop = true;
    float musicVolume = 1.0f;
    bool musicMuted = false;
    bool musicPaused = false;
};

}  // namespace Veldane::Engine
