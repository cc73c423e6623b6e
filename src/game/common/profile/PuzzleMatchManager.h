#pragma once
#include <array>
#include <string>

#include "core/CallbackList.h"
#include "engine/Component.h"
#include "game/common/level/GameConfiguration.h"

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Common {

class CoinsSystem;
class StarSystem;

// The app-wide persistent manager: the configuration, the profile's defaults, the values handed
// from one scene to the next, the reward-video cool-down, the vibration switch and the booster
// stock notifications. Lives on one object with CoinsSystem and StarSystem that survives scenes.
class PuzzleMatchManager : public Engine::Component {
public:
    static constexpr float COOLTIME = 180.0f;
    static constexpr const char* TEMPLATE_PATH = "PuzzleMatchManager";
    static PuzzleMatchManager* instance;

    GameConfiguration gameConfig;
    CoinsSystem* coinsSystem = nullptr;
    StarSystem* starSystem = nullptr;
    int maxLevel = 0;  // playable levels: the run of level files from 1 without a gap
    int lastSelectedLevel = 1;
    bool unlockedNextLevel = false;
    bool isGameStarted = false;
    int startBoosterTypeIndex = -1;
    float lastRealtime = 0;
    int lastSec = -1;

    Core::CallbackList<> onCompleteAdCool;
    Core::CallbackList<> onStartAdCool;
    std::array<Core::CallbackList<int>, 4> onUpdateBoosterAmount;

    bool canVibrate() const { return vibrate; }
    bool isCool() const { return cooling; }
    const std::string& remainTimeAdCool() const { return remainText; }
    static std::string defaultRemainTimeAdCool();

    void ToggleVibrate();
    void OnStartAdCool();
    void CheckCoolTime();

    int SubscribeAdStartCool(Core::CallbackList<>::Callback cb) { return onStartAdCool.Subscribe(std::move(cb)); }
    void UnsubscribeAdStartCool(int token) { onStartAdCool.Unsubscribe(token); }
    int SubscribeAdCompleteCool(Core::CallbackList<>::Callback cb) { return onCompleteAdCool.Subscribe(std::move(cb)); }
    void UnsubscribeAdCompleteCool(int token) { onCompleteAdCool.Unsubscribe(token); }
    int SubscribeUpdateBoosterAmount(int index, Core::CallbackList<int>::Callback cb);
    void UnSubscribeUpdateBoosterAmount(int index, int token);
    void ExecuteUpdateBoosterAmount(int index, int amount);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Registers the manager's template ("PuzzleMatchManager"): one object with the three components.
    static void RegisterTemplate(Engine::World& world);
    // The "cool-down" text: whole minutes, " : ", seconds as two digits.
    static std::string FormatCoolTime(int remainingSeconds);
    // Writes the starting value of every profile key that is absent (a new or reset profile).
    void CreateMissingKeys();

private:
    static int CountLevelFiles();
    void HookAdMusic();
    bool adMusicHooked = false;

    bool vibrate = true;
    bool cooling = false;
    bool duplicate = false;
    std::string remainText;
};

}  // namespace Veldane::Game::Common
