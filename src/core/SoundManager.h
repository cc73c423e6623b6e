#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace Veldane::Engine {
class AudioClip;
}

namespace Veldane::Core {

class BackgroundMusic;

// Sound effects by name, and a queue that game logic fills while it works and flushes at chosen
// moments, so one board step plays each sound once however many pieces caused it.
class SoundManager : public Engine::Component {
public:
    static SoundManager* Instance;

    std::vector<std::string> sounds;  // effect names registered at start
    bool sfxMute = false;

    void PlaySound(const std::string& soundName, bool loop = false);
    void PlaySound(const Engine::AudioClip* clip, bool loop = false);
    void StopSound(const std::string& soundName);
    void PlayDelay(float delay, const std::string& soundName);

    void AddKeepSoundKey(const std::string& soundKey);
    void AddKeepDelaySoundKey(const std::string& soundKey, float delay);
    // Plays every queued key once, the last queued first, then starts the delayed ones. With no
    // immediate key queued nothing happens, and delayed keys wait for a later flush.
    void PlayKeepSounds();
    const std::vector<std::string>& keepSoundKeys() const { return keepSoundKeyList; }

    void AddSounds(const std::vector<std::string>& soundsToAdd);
    void RemoveSounds(const std::vector<std::string>& soundsToRemove);

    void PlayBGM(const std::string& bgmName);
    void FadeVolumeBGM(bool isFadeDown, float perVol);
    void PlayCurrenteBGM();
    void RePlayBGM();
    void StopBGMForce();

    void SetSoundEnabled(bool soundEnabled);
    void SetMusicEnabled(bool musicEnabled);
    void ToggleSound();
    void ToggleMusic();

    BackgroundMusic* bgMusic() const { return music; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine PlaySoundAsync(float delay, std::string soundName);

    std::map<std::string, const Engine::AudioClip*> nameToSound;
    std::vector<std::string> keepSoundKeyList;
    std::vector<std::pair<std::string, float>> keepSoundKeyDict;  // in queueing order
    std::vector<uint32_t> voices;  // effect voices this manager started
    BackgroundMusic* music = nullptr;
    bool duplicate = false;
};

}  // namespace Veldane::Core
