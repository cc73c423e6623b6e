#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Veldane::Core {

// What scenes and popups ask of the sound and music players: a sound by name, the music faded
// down before a level, stopped before an advert, and the two mute switches of the settings.
// The sound and music players install themselves here; until then nothing is heard.
class SceneAudio {
public:
    virtual ~SceneAudio() = default;
    virtual void PlaySound(std::string_view name) = 0;
    // A sound that plays on until it is stopped.
    virtual void PlayLoopedSound(std::string_view name) { PlaySound(name); }
    // Every voice playing that sound stops at once.
    virtual void StopSound(std::string_view) {}
    virtual void FadeMusicDown() = 0;
    // The music that was faded down comes back to its full volume (after a video).
    virtual void FadeMusicBackUp() {}
    virtual void StopMusic() = 0;
    virtual void SetEffectsMuted(bool muted) = 0;
    // Unmuting plays the current music again and fades its volume back up.
    virtual void SetMusicMuted(bool muted) = 0;
    // The scene's own sounds, known while the scene lives.
    virtual void RegisterSounds(const std::vector<std::string>& names) = 0;
    virtual void UnregisterSounds(const std::vector<std::string>& names) = 0;

    // The players in use: a silent one unless another was installed.
    static SceneAudio& Current();
    // Installs `audio` (not owned; must outlive its use), or the silent one for nullptr.
    // Returns the previous one.
    static SceneAudio* SetCurrent(SceneAudio* audio);
};

// Plays nothing.
class SilentSceneAudio final : public SceneAudio {
public:
    void PlaySound(std::string_view) override {}
    void FadeMusicDown() override {}
    void StopMusic() override {}
    void SetEffectsMuted(bool) override {}
    void SetMusicMuted(bool) override {}
    void RegisterSounds(const std::vector<std::string>&) override {}
    void UnregisterSounds(const std::vector<std::string>&) override {}
};

// Records every request in order, for tests: "sound:PopupMove", "music:fade-down", "effects:muted"...
class RecordingSceneAudio final : public SceneAudio {
public:
    void PlaySound(std::string_view name) override { log.push_back("sound:" + std::string(name)); }
    void PlayLoopedSound(std::string_view name) override { log.push_back("loop:" + std::string(name)); }
    void StopSound(std::string_view name) override { log.push_back("stop:" + std::string(name)); }
    void FadeMusicDown() override { log.push_back("music:fade-down"); }
    void FadeMusicBackUp() override { log.push_back("music:fade-up"); }
    void StopMusic() override { log.push_back("music:stop"); }
    void SetEffectsMuted(bool muted) override { log.push_back(muted ? "effects:muted" : "effects:on"); }
    void SetMusicMuted(bool muted) override { log.push_back(muted ? "music:muted" : "music:on"); }
    void RegisterSounds(const std::vector<std::string>& names) override {
        for (const auto& n : names) log.push_back("register:" + n);
    }
    void UnregisterSounds(const std::vector<std::string>& names) override {
        for (const auto& n : names) log.push_back("unregister:" + n);
    }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log) n += e == entry ? 1 : 0;
        return n;
    }

    std::vector<std::string> log;
};

}  // namespace Veldane::Core
