#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Veldane::Engine {
class AudioClip;
}

namespace Veldane::Core {

// The one music channel: plays, switches and fades the music by name. Survives scene changes.
class BackgroundMusic : public Engine::Component {
public:
    static BackgroundMusic* instance;

    std::vector<std::string> bgms;   // music names registered at start
    std::string initialClip;         // played when first started
    float bgmFadeOutTime = 1.0f;     // seconds
    std::string levelSceneName = "LevelScene";  // the scene that plays "LevelMusic" when it loads

    bool PlayBGM(const std::string& bgmName);
    bool PlayBGM(const Engine::AudioClip* clip);
    // A new fade replaces the running one; it ends at once when no music plays.
    void FadeVolumeBGM(float perVol, bool isFadeDown);
    void PlayCurrentBGM();
    void RePlayBGM();
    void StopBGMForce();

    bool BgmMute() const { return bgmMute; }
    void SetBgmMute(bool mute);
    const std::string& CurrentMusicName() const { return currentMusicName; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine CorFadeVolumeBGM(float perVol, bool isFadeDown);

    std::map<std::string, const Engine::AudioClip*> nameToBgm;
    const Engine::AudioClip* current = nullptr;  // the clip set on the channel
    std::string currentMusicName;
    bool bgmMute = false;
    bool duplicate = false;
    Engine::RoutineHandle fadeRoutine;
};

}  // namespace Veldane::Core
