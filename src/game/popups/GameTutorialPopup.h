#pragma once
#include <cstddef>

#include "core/Popup.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/popups/TutorialFocus.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Image;
class Text;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

class LevelTutorial;

// "Popups/GameTutorialPopUp": the board of the level under a dark veil with the cells that matter
// left bright, a hand showing the move (or pointing at what is new), the lesson's sentence, and a
// tap anywhere to play. The level's lesson (a LevelTutorial) is placed in `content` when it opens.
class GameTutorialPopup final : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/GameTutorialPopUp";
    static constexpr float VEIL_ALPHA = 0.7f;
    static constexpr std::size_t SENTENCE_LINES = 4;

    Engine::GameObject* content = nullptr;  // holds the level's lesson
    Engine::GameObject* veil = nullptr;     // the dark pieces around the bright cells
    Engine::GameObject* hand = nullptr;
    Engine::GameObject* sentencePanel = nullptr;
    Engine::Text* sentenceLines[SENTENCE_LINES] = {};
    TutorialFocus focus;  // what was lit, once laid out

    GameTutorialPopup() { SetReceivesUpdates(true); }

    void Start() override;
    // A keyboard or pad player closes it with the key that presses buttons.
    void Update() override;
    void LateUpdate() override;
    // Lights the cells of the lesson placed in `content`, dims the rest and places the sentence
    // and the hand; again after a new lesson is placed there.
    void Layout();
    static void RegisterTemplate(Engine::World& world);

private:
    LevelTutorial* FindLesson() const;
    void AddVeil(float left, float right, float bottom, float top);
    Engine::Routine AnimateHand(Engine::Vec2 from, Engine::Vec2 to, bool drags);
    Engine::RoutineHandle handRoutine;
};

}  // namespace Veldane::Game::Popups
