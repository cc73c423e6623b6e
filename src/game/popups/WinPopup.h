#pragma once
#include <memory>

#include "engine/Random.h"
#include "engine/Routine.h"
#include "game/popups/EndGamePopup.h"

namespace Veldane::Engine {
class World;
class Animator;
}  // namespace Veldane::Engine
namespace Veldane::Core {
class RewardedAdButton;
}

namespace Veldane::Game::Popups {

// "Popups/WinPopup": the stars won, the score and the coins won; the next level, replay, share,
// the star box when enough stars are saved, the coin shop and coins for a video.
class WinPopup : public EndGamePopup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/WinPopup";
    static constexpr float STAR_INTERVAL = 0.6f;  // seconds between one star and the next
    static constexpr int VIDEO_LEVEL_COIN = 100;  // what a video adds to the coins shown as won here
    static constexpr int RATING_LEVEL = 30;       // from here the map may ask for a rating first

    Engine::Animator* star1 = nullptr;
    Engine::Animator* star2 = nullptr;
    Engine::Animator* star3 = nullptr;
    Engine::Text* starCountText = nullptr;
    Core::RewardedAdButton* rewardedAdButton = nullptr;
    Engine::GameObject* disabledStarBox = nullptr;
    Engine::GameObject* enabledStarBox = nullptr;
    int levelCoin = 0;
    Engine::GameObject* bottomPanel = nullptr;  // the video offer; goes once it has paid
    Engine::Text* coinCountText = nullptr;
    Engine::Random* randomSource = nullptr;  // the game's; none: the popup's own

    // Plays the animations of the first `stars` stars, STAR_INTERVAL apart.
    void SetStars(int stars);
    void SetLevelCoin(int coin);
    void CheckCanOpenStarBox();
    void OnNextButtonPressed();
    void OnStarBoxButtonPressed();
    void OnAdButtonPressed();
    void OpenCoinPopup();
    // A star has landed (0, 1, 2): a pulse that grows with it.
    void OnStarImpact(int starId);
    void OnStarsChanged(int numStars, int numStarPrice);
    void OnCoinsChanged(int coins);
    void OnPushedBack() override;
    void LoadLevelSceneNoInterstitail();

    // Whether the next-level button plays on rather than showing the map.
    static bool PlaysNextLevel(int lastSelectedLevel, int maxLevel, bool ratedStar);

    void Start() override;
    void OnDestroy() override;

    static void RegisterTemplate(Engine::World& world);

private:
    Engine::Routine PlayStarAfter(Engine::Animator* star, float delaySeconds);
    Engine::Random& random() { return randomSource ? *randomSource : ownRandom; }

    Engine::Random ownRandom{0x57A2};
    int coinToken = 0;
    int starToken = 0;
    bool subscribed = false;
};

}  // namespace Veldane::Game::Popups
