#pragma once
#include <string>

#include "core/BaseScene.h"
#include "engine/Device.h"
#include "engine/Random.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Text;
class Image;
}  // namespace Veldane::Engine

namespace Veldane::Game::UI {
class LevelMaker;
class UIWrapScrollView;
}  // namespace Veldane::Game::UI

namespace Veldane::Game::Scenes {

// The level map ("LevelScene"): the winding path of levels, the play button for the next one, the
// stars with the star box, the daily gift, the rating request, the all-cleared notice, the video
// coin button, the no-ads button, settings, achievements, the studio's page and quitting, and a
// ship's wheel that turns at random.
class LevelScene : public Core::BaseScene {
public:
    // Frames a second the map needs at rest, when only its scenery moves.
    static constexpr int CALM_FRAMES_PER_SECOND = 30;
    // --- set when the scene is built ----------------------------------------------------------
    Engine::GameObject* rewardedAdButton = nullptr;
    Engine::Text* starCountText = nullptr;  // "{stars}/{price}"
    Engine::Text* nextLevelText = nullptr;  // "Level {n}"
    UI::LevelMaker* levelMaker = nullptr;
    UI::UIWrapScrollView* levelList = nullptr;
    Engine::GameObject* noAdsButton = nullptr;
    Engine::Image* loginImage = nullptr;
    std::string googleImg = "button_login";
    std::string gameCenterImg = "button_login";
    Engine::GameObject* disabledStarBox = nullptr;
    Engine::Text* starBoxHint = nullptr;  // under the chest: how many stars it still wants
    Engine::GameObject* enabledStarBox = nullptr;
    Engine::GameObject* steeringTm = nullptr;
    float rotateAccelSpped = 90.0f;  // degrees per second squared
    float minDuration = 1.5f;
    float maxDuration = 5.0f;
    float minTargetRotateSpeed = 20.0f;
    float maxTargetRotateSpeed = 120.0f;
    Engine::Random* randomSource = nullptr;  // the game's random source; none: the map's own
    Engine::Text* coinCountText = nullptr;   // the coins, thousands grouped

    // --- running state ------------------------------------------------------------------------
    bool canOpenStarBox = false;
    float rotateDuration = 0.0f;
    float targetRotateSpeed = 0.0f;
    float rotateTime = 0.0f;
    float rotateSpeed = 0.0f;
    float rotateDirection = 1.0f;
    bool dailyGiftGiven = false;  // this visit handed out the daily gift

    bool isLevelButtonPressed() const { return levelButtonPressed; }

    // --- controls -----------------------------------------------------------------------------
    void OnGameStartButtonPressed();
    // Starts level `numLevel`: the music fades, the level is handed over and the wave rises to
    // "GameScene". Only the first press counts; a level without its file opens the alert instead.
    void OnLevelButtonPressed(int numLevel);
    void OnSettingsButtonPressed();
    void OnStarBoxButtonPressed();
    // "6 more stars": what a locked chest tells the player.
    static std::string StarsMissingText(int stars, int price);
    void OnAchieveButtonPressed();
    void OnSocialButtonPressed();
    void OnQuitButtonPressed();
    void OnCoinBarPressed();
    void OnStarsChanged(int numStars, int numStarPrice);

    // Hands out the daily gift when it is due: true when it did.
    bool CheckDailyGift();
    // The gift is due when none was taken yet, when the last was taken in an earlier year, or when
    // its stamp plus one day (10000) lies before `stamp`.
    static bool IsGiftDue(bool hasGift, int giftStamp, int giftYear, int stamp, int year);
    // month x 1000000 + day x 10000 + hour x 100 + minute.
    static int GiftStamp(const Engine::LocalDateTime& time);
    Engine::LocalDateTime GetNetworkDateTime() const;
    void SetScrollCurrentLevel();
    void CheckCanOpenStarBox();
    void SetActiveNoAdsButton(bool setActive);
    // The level the play button starts: "next_level" (at least 1), at most the last level.
    int NextPlayableLevel() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Builds the map scene into `world`.
    static void BuildScene(Engine::World& world);

protected:
    void OnBackWithoutPopup() override { OnQuitButtonPressed(); }

private:
    void TurnWheel(float dt);
    Engine::Random& random() { return randomSource ? *randomSource : ownRandom; }

    Engine::Random ownRandom{0x5EA};
    bool levelButtonPressed = false;
    int starToken = 0;
    int coinToken = 0;
};

}  // namespace Veldane::Game::Scenes
