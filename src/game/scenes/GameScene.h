#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/BaseScene.h"
#include "engine/Routine.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/board/GameSceneLink.h"
#include "game/common/board/ReshuffleHost.h"
#include "game/common/board/TurnHost.h"
#include "game/common/level/LevelHandOver.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class World;
class Camera;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class CanvasGroup;
}  // namespace Veldane::Engine
namespace Veldane::Game::Common {
class GameBoard;
class GameUiView;
class Level;
class PuzzleMatchManager;
}  // namespace Veldane::Game::Common

namespace Veldane::Presentation {
class PellaraAnimation;
}
namespace Veldane::Game::UI {
class BoosterBar;
class BuyBoosterButton;
}  // namespace Veldane::Game::UI

namespace Veldane::Game::Scenes {

class GameScenePopups;

// The level scene ("GameScene"): the board of the level chosen on the map (the persistent
// manager's lastSelectedLevel) under a bar with the level's number and the way back to the map.
// It starts the game after the start popup, routes input to the board, decides from the goals and
// the moves left when the level is won or lost, stores the result in the profile and opens the
// popups that close the level. GameScene.cpp holds the scene's life and input, GameSceneFlow.cpp
// the end of the level.
class GameScene final : public Core::BaseScene,
                        public Common::GameSceneLink,
                        public Common::TurnHost,
                        public Common::ReshuffleHost {
public:
    // The award's speed-up while the player holds on: growth per second and the top factor.
    static constexpr float SKIP_TIME_SPEED = 6.0f;
    static constexpr float MAX_TIME_SCALE = 5.0f;

    // How the current try stands, as the headless runner reports it.
    enum class Outcome { Playing, Won, Lost };

    // --- set when the scene is built (non-owning) ---------------------------------------------
    Common::BoardCamera tileCamera;  // what the board lays itself out for
    Common::LevelHandOver handOver;  // the level and the pre-level booster, from the manager
    Common::GameBoard* board = nullptr;
    Common::GameUiView* gameUi = nullptr;
    Engine::Camera* worldCamera = nullptr;
    Engine::SpriteRenderer* background = nullptr;
    Engine::Text* levelText = nullptr;
    // The popups that close a level; none: the start popup is skipped and a continue declined.
    GameScenePopups* popups = nullptr;
    Engine::GameObject* adBoosterButton = nullptr;  // the free-booster button; may be absent
    Engine::Image* adsBoosterIcon = nullptr;        // the special jewel that button offers
    Engine::GameObject* sceneContent = nullptr;     // the canvas content, where the shuffle wave runs
    Presentation::PellaraAnimation* mascot = nullptr;  // beside the board; may be absent
    UI::BoosterBar* boosterBar = nullptr;           // under the board; may be absent
    // The booster overlay: shown while a booster waits for its target (GameSceneBoosters.cpp).
    Engine::CanvasGroup* ingameBoosterCanvasGroup = nullptr;
    Engine::Text* ingameBoosterTitleText = nullptr;
    Engine::Text* ingameBoosterText = nullptr;   // the description's first line
    Engine::Text* ingameBoosterText2 = nullptr;  // and its second
    Engine::Image* ingameBoosterIcon = nullptr;
    std::unique_ptr<GameScenePopups> ownPopups;     // the window's, when the scene made them

    // --- state of the try -------------------------------------------------------------------
    bool levelLoaded = false;
    std::string loadError;
    const Common::Level* level = nullptr;  // the board's level, once loaded
    int adsBoosterTypeIndex = 0;  // the special jewel the ad grants: 0 line, 1 crash, 2 fish, 3 colour bomb
    bool gameStarted = false;
    bool boosterMode = false;
    UI::BuyBoosterButton* currentBoosterButton = nullptr;  // the button that armed booster mode
    int addMovesPlayCount = 0;  // continues taken in this level
    bool isWatchedBoosterAd = false;
    bool gameMissionFinished = false;  // the goal check has concluded
    bool gameGravityFinished = false;  // the turn-end check has concluded
    bool unlockedNextLevel = false;    // this win raised "next_level"
    // The result of the last win (GetGameData).
    int gameStars = 0;
    int addStar = 0;
    int gainGold = 0;

    bool gameFinished() const override { return finished; }
    Outcome outcome() const { return currentOutcome; }

    // --- the scene's life and input (GameScene.cpp) ------------------------------------------
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // The board has built its level: the hand-over values for this try are set.
    void OnLevelLoaded();
    // The entry transition is over: music, the start popup (and tutorial), then play.
    void OnStartGameScene();
    void StartGame();
    void EndGame() { finished = true; }
    // Loads the scene again for a replay; the next level first raises lastSelectedLevel.
    void RestartGame();
    void StartNextLevelGame();
    // Back to the level map, with a between-levels advert when one is due.
    void OnHomeButtonPressed();
    void OnPauseButtonPressed();
    void OnAdButtonPressed();
    // Draws the special jewel offered for a video (0..3) and names its sprite.
    int GetRandomBoosterSprite(std::string& spriteName);
    void AddMoveStart(int moveCount);

    // --- booster mode (GameSceneBoosters.cpp) ------------------------------------------------
    // Arms the button's booster: the next touch on the board picks its target. Nothing while the
    // board's input is locked.
    void EnableBoosterMode(UI::BuyBoosterButton* button);
    void DisableBoosterMode();
    void FadeInInGameBoosterOverlay();
    void FadeOutInGameBoosterOverlay();
    // The bar's button for a booster, or null.
    UI::BuyBoosterButton* BoosterButton(Common::BoosterType type) const;
    // The booster bar and the overlay, on the scene's canvas.
    void BuildBoosterUi(Engine::World& world, Engine::GameObject& content);
    // The name and words booster mode shows ("" for a booster without a button).
    static const char* BoosterTitle(Common::BoosterType type);
    static const char* BoosterDescription(Common::BoosterType type);
    // Breaks a text longer than `maxChars` at the space nearest its middle.
    static void SplitLines(const std::string& text, size_t maxChars, std::string& first, std::string& second);

    // --- Common::GameSceneLink --------------------------------------------------------------
    void SetBoosterBarData(const Common::Level& level) override;
    void SetAdsBoosterType() override;

    // --- Common::TurnHost -------------------------------------------------------------------
    void OpenLimitAlert() override;
    void ShowComplimentText(Common::ComplimentType type) override;
    void PlayCheers() override;
    void PlayClear() override;
    void CreateWinWave(std::function<void()> onEndWave) override;

    // --- Common::ReshuffleHost (GameSceneReshuffle.cpp) -------------------------------------
    void OpenRegenLevelPopup() override;
    void CreateShuffleWave(std::function<void()> onCovered) override;

    // --- the end of the level (GameSceneFlow.cpp) --------------------------------------------
    // The turn-end check, called by the board when a turn is over.
    void CheckEndGame() override;
    // The goal check, called by the board each time a goal icon lands.
    void CheckEndGameMission() override;
    // The award is over and the board is quiet.
    void StartOpenWinPopup() override;
    // Out of moves, to play on: the moves become the configuration's numExtraMoves.
    void Continue();
    // Computes the stars from the level score, stores them (only ever raised) and the best score,
    // and gives the stars and coins earned over what was stored before the win.
    void GetGameData(int& outGameStars, int& outAddStar, int& outGainGold);
    // Pays what of `newStars` and `coins` the win has not paid yet, then shows them.
    void OpenWinPopup(int stars, int newStars, int coins);
    void OpenNoMovesOrTimePopup();
    void OpenLosePopup();
    // Stars a score earns against the level's thresholds.
    static int StarsForScore(int score, int score1, int score2, int score3);

    // Builds the level scene into `world` and loads the selected level onto the board.
    static void BuildScene(Engine::World& world);

protected:
    void OnBackWithoutPopup() override { OnHomeButtonPressed(); }
    // A level left unattended pauses, when the pause button could be pressed now.
    void OnWindowFocusLost() override;

private:
    void LoadBoard();
    void FitWorldToBoard();
    void Win();
    void StartOutOfMoves();
    bool AllGoalsPreComplete() const;
    bool AllGoalsComplete() const;
    Common::PuzzleMatchManager* manager() const;
    void PlayMusic(const char* name);
    Engine::Routine OpenNoMovesOrTimePopupAsync();
    Engine::Routine StartOpenWinPopupAsync();

    // The result is stored the moment the level is won and raised when the award ends, so a
    // player who quits during the award keeps it; these say what was stored and paid.
    void StoreWinResult();
    void Pay(int stars, int coins);
    int starsBeforeWin = -1;  // the level's stored stars before this win; -1 until it is won
    int paidStars = 0;
    int paidGold = 0;

    bool finished = false;
    bool winPopupStarted = false;
    bool adBoosterGranted = false;
    Outcome currentOutcome = Outcome::Playing;
    Engine::RoutineHandle outOfMovesRoutine;
};

}  // namespace Veldane::Game::Scenes
