#pragma once
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/ComponentRef.h"

namespace Veldane::Engine {
class GameObject;
class Image;
class Text;
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace Veldane::Engine
namespace Veldane::Game::Scenes {
class LevelScene;
}

namespace Veldane::Game::UI {

// One level on the map: its number, its stars and whether it is the one to play next, played, or
// still locked (every level above "next_level").
class LevelButton : public Engine::Component {
public:
    enum class Look { Current, Played, Locked };

    int numLevel = 0;  // 1-based
    std::string currentButtonSprite = "level_button_current";
    std::string playedButtonSprite = "level_button_played";
    std::string lockedButtonSprite = "level_button_locked";
    std::string yellowStarSprite = "star_filled";
    std::string notYellowStarSprite = "star_empty";
    Engine::Image* buttonImage = nullptr;  // the links below are non-owning, into the button's own objects
    Engine::Text* currentLevelText = nullptr;
    Engine::Text* clearLevelText = nullptr;
    Engine::Text* lockedLevelText = nullptr;
    Engine::Image* star1 = nullptr;
    Engine::Image* star2 = nullptr;
    Engine::Image* star3 = nullptr;
    Engine::Button* pressTrigger = nullptr;
    Engine::CanvasGroup* cg = nullptr;
    Engine::RectTransform* rectTm = nullptr;
    Engine::GameObject* currentMarker = nullptr;  // the ship that waits at the level to play next
    std::array<Engine::RectTransform*, 6> pathDots{};
    Engine::ComponentRef<Scenes::LevelScene> levelScene;

    LevelButton() { SetReceivesUpdates(false); }

    // Shows item `index` (0-based): level index + 1.
    void Initialize(int index);
    // Ignored while locked or once a level has been started; a level without its file opens the
    // alert instead of starting.
    void OnButtonPressed();
    float positionY() const;
    Look look() const { return currentLook; }
    // The stars a played level shows for its stored best: 1 and 2 as stored, anything else 3.
    static int StarsShown(int storedStars);
    // Lays the path dots from this button toward the next level's button, `toNext` away.
    void SetPathTo(Engine::Vec2 toNext, bool visible);

private:
    Look currentLook = Look::Locked;
};

}  // namespace Veldane::Game::UI
