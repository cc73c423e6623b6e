#pragma once
#include <functional>
#include <string>

#include "core/Popup.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Image;
class Text;
class Animator;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/StarBoxPopUp": the chest bought with saved stars. Opening it spends the star-box
// price and shows two rewards, each a booster or coins; a video doubles them. The rewards are
// granted when the popup goes, whichever way it is left, once the box has been opened.
class StarBoxPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/StarBoxPopUp";
    static constexpr int REWARD_GOLD = 50;  // a coin slot's amount
    static constexpr float FAST_SPEED = 4.0f;

    Engine::GameObject* idleBundle = nullptr;    // the closed chest
    Engine::GameObject* openBundle = nullptr;    // the open chest and its rewards
    Engine::GameObject* idleParticle = nullptr;  // sparkles round the closed chest
    Engine::GameObject* openParticle = nullptr;  // the burst of light from the open chest
    Engine::Image* rewardIcon1 = nullptr;
    Engine::Image* rewardIcon2 = nullptr;
    Engine::Text* rewardText1 = nullptr;
    Engine::Text* rewardText2 = nullptr;
    int rewardGold1 = 0;  // 0 when the slot is a booster
    int rewardGold2 = 0;
    Common::BoosterType rewardBoosterType1 = Common::BoosterType::Lollipop;
    Common::BoosterType rewardBoosterType2 = Common::BoosterType::Lollipop;
    Engine::Animator* rewardAnim = nullptr;  // "StarBoxReward" and "StarBoxDisappear"
    Engine::RoutineHandle speedUpRoutine;
    float wfSec = 0.5f;  // how long a speed-up lasts
    std::function<void()> onOpenStarBox;
    bool isConsumedStar = false;
    Engine::GameObject* openButton = nullptr;     // before the box is opened
    Engine::GameObject* rewardButtons = nullptr;  // take, and double for a video, after

    void SetStarReward1(int rewardGold);
    void SetStarReward1(Common::BoosterType rewardBooster);
    void SetStarReward2(int rewardGold);
    void SetStarReward2(Common::BoosterType rewardBooster);
    // Fills both slots by the draws of `random`: 0 the Hook, 1 the Cross Bomb, 2 the Rainbow
    // Bomb, 3 fifty coins.
    void FillRandomRewards(Engine::Random& random);
    void OnOpenButtonPressed();
    void OnReceiveButtonPressed();
    void OnAdButtonPressed();
    // Grants both slots once: coins to the balance, boosters to the stock.
    void ReceiveStarReward();
    void IncreaseSpeedOpenAnim();
    bool IsRewardAnimPlaying() const;
    static std::string GetBoosterIconSprite(Common::BoosterType boosterType);
    void OnPushedBack() override;

    void Start() override;
    void OnDestroy() override;

    static void RegisterTemplate(Engine::World& world);

private:
    void FillSlot(int slot, int gold, Common::BoosterType booster);
    Engine::Routine SpeedUp();
    bool slotsFilled = false;
};

}  // namespace Veldane::Game::Popups
