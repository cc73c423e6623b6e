#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Veldane::Engine {

class AudioSystem;

// A sound or a piece of music, known by its asset name ("JewelMatch", "LevelMusic"). Owned by
// the audio system that loaded it and valid as long as that system lives.
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds, std::string path)
        : clipName(std::move(name)), clipPath(std::move(path)), seconds(lengthSeconds) {}
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return clipName; }
    const std::string& path() const { return clipPath; }  // empty for a clip made in memory
    float length() const { return seconds; }              // seconds
    const AudioSystem* owner() const { return system; }

private:
    friend class AudioSystem;
    std::string clipName;
    std::string clipPath;
    float seconds;
    const AudioSystem* system = nullptr;
};

// A voice that plays one effect; stale ids (the voice ended or was reused) are ignored.
using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// What the game asks of the sound device: clips by name, a pool of voices for effects with
// volume and loop, and one music channel that plays, fades, mutes and stops. Game code reaches
// it through AudioSystem::Current(). Main thread only.
class AudioSystem {
public:
    static constexpr int kDefaultVoices = 24;

    virtual ~AudioSystem() = default;

    // Folders searched for "<name>.wav" (then ".ogg"), in order, before the "Sounds/"
    // resources of the asset roots.
    void AddSoundFolder(const std::string& dir);
    const std::vector<std::string>& soundFolders() const { return folders; }
    std::optional<std::string> FindSoundFile(const std::string& name) const;

    // The clip of `name`: loaded on first request and kept. Null when there is no such sound
    // or it cannot be decoded (reported once in the debug log).
    const AudioClip* LoadClip(const std::string& name);
    size_t loadedClipCount() const;

    // --- effects -----------------------------------------------------------------------------
    // Starts `clip` on a free voice; kNoVoice when every voice is busy or the clip belongs to
    // another system. Volume is 0..1.
    virtual VoiceId Play(const AudioClip& clip, float volume = 1.0f, bool loop = false) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual const AudioClip* ClipOf(VoiceId voice) const = 0;  // null once the voice has ended
    // Appends the clip of every voice that is playing.
    virtual void PlayingClips(std::vector<const AudioClip*>& out) const = 0;
    virtual int voiceCount() const = 0;

    // --- music -------------------------------------------------------------------------------
    // Replaces the music; with a fade-in it rises from silence to the music volume.
    virtual void PlayMusic(const AudioClip& clip, bool loop = true, float fadeInSeconds = 0.0f) = 0;
    virtual void FadeOutMusic(float seconds) = 0;  // and stops it at the end
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;  // 0..1, at once
    virtual float MusicVolume() const = 0;
    virtual void SetMusicMuted(bool muted) = 0;  // muted music goes on playing, silently
    // Paused music holds its place and resumes from there; it still counts as the current music.
    virtual void SetMusicPaused(bool paused) = 0;
    virtual bool MusicPaused() const = 0;
    virtual bool MusicMuted() const = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual const AudioClip* CurrentMusic() const = 0;  // null when no music plays

    virtual const char* backendName() const = 0;

    // The system in use: a silent recording one unless another was installed.
    static AudioSystem& Current();
    // Installs `system` (not owned; must outlive its use), or the silent one again for nullptr.
    // Returns the previous system.
    static AudioSystem* SetCurrent(AudioSystem* system);

protected:
    // Makes the clip for `name` from the file at `path`; null when it cannot be played.
    virtual std::unique_ptr<AudioClip> OpenClip(const std::string& name, const std::string& path) = 0;
    // Adds a clip made without a file (tests, generated tones); replaces one of the same name.
    const AudioClip* AdoptClip(std::unique_ptr<AudioClip> clip);
    // True when `clip` was loaded by this system, so a backend may downcast it.
    bool Owns(const AudioClip& clip) const { return clip.system == this; }
    // Frees every clip; a backend calls it before it closes its device.
    void ReleaseClips() { clips.clear(); }

private:
    std::vector<std::string> folders;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;  // null: known to be missing
};

// The format of a PCM WAV file, from its header.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint32_t dataBytes = 0;
    double seconds() const;
};

// Reads the header of a RIFF/WAVE file (the chunks before the samples); false when the bytes
// are not a PCM WAV header.
bool ParseWavHeader(const uint8_t* data, size_t size, WavInfo& out);
bool ReadWavInfo(const std::string& path, WavInfo& out);

}  // namespace Veldane::Engine
