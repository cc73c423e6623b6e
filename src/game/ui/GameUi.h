#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/common/board/GameUiView.h"

namespace Veldane::Engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Game::Common {
struct BoardCamera;
}

namespace Veldane::Game::UI {

class GoalUiElement;
class ProgressBar;

// The game scene's HUD: moves left, score, level number, one goal element per goal that counts
// objects, and the score bar with its star marks. It also shows the short banners of a turn (the
// low-moves alert and the praise for long cascades).
class GameUi : public Engine::Component, public Common::GameUiView {
public:
    GameUi() { SetReceivesUpdates(false); }

    // Non-owning links into the HUD's own objects, set when it is built.
    Engine::GameObject* goalGroup = nullptr;  // holds the goal elements, centred in its rectangle
    Engine::Text* limitText = nullptr;
    Engine::Text* scoreText = nullptr;
    Engine::Text* levelText = nullptr;
    ProgressBar* progressBar = nullptr;
    // One goal element (GoalUiElement::Make) of this size in canvas units, `goalGap` apart.
    Engine::Vec2 goalTemplate{120.0f, 140.0f};
    float goalGap = 10.0f;
    std::vector<Engine::GameObject*> goalObjects;
    std::vector<Engine::RectTransform*> goalObjectTm;
    // Shown in place of the elements when the level's goals count no objects (a score goal).
    Engine::Text* goalSummaryText = nullptr;
    // The banners: a label in a fading group each, hidden while idle.
    Engine::GameObject* limitAlertBanner = nullptr;
    Engine::GameObject* complimentBanner = nullptr;
    Engine::Text* complimentLabel = nullptr;
    Engine::GameObject* winBanner = nullptr;
    Engine::GameObject* goalSummaryTick = nullptr;  // beside the summary, once the level is won
    // The cameras the board's world is drawn with: the world camera when set, else the board's.
    Engine::Camera* worldCamera = nullptr;
    const Common::BoardCamera* boardCamera = nullptr;

    // --- Common::GameUiView -----------------------------------------------------------------
    void SetLimit(int amount) override;
    void SetScore(int score) override;
    void SetLevel(int level) override;
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals, bool scaleImages) override;
    void InitializeProgressBar(int score1, int score2, int score3, int maxScore) override;
    void UpdateGoals(const Common::GameState& state) override;
    std::optional<Engine::Vec2> GetGoalPosition(int index) const override;
    Engine::GameObject* GetGoalObject(int index) const override;
    void ShowLimitAlert() override;
    void ShowCompliment(Common::ComplimentType type) override;
    void ShowWinBanner() override;

    void SetProgressBar(int score);
    // The shown goal at `index` (score goals skipped), or null.
    GoalUiElement* GoalElement(int index) const;
    int shownGoalCount() const;
    // The centre of the goal element's icon on the screen, in pixels; nothing past the shown goals.
    std::optional<Engine::Vec2> GoalScreenPosition(int index) const;
    // The words of a compliment.
    static const char* ComplimentWord(Common::ComplimentType type);

private:
    void PlayBanner(Engine::GameObject& banner, float holdSeconds);
};

}  // namespace Veldane::Game::UI
