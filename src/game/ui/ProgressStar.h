#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"

namespace Veldane::Engine {
class Image;
class Animator;
class AnimatorController;
}  // namespace Veldane::Engine

namespace Veldane::Game::UI {

// One star mark on the score bar: dim until its threshold is reached, then lit with a pop.
class ProgressStar : public Engine::Component {
public:
    ProgressStar() { SetReceivesUpdates(false); }

    Engine::Image* image = nullptr;  // non-owning, the mark's own image
    std::string onSprite = "score_bar_star_on";
    std::string offSprite = "score_bar_star_off";
    Engine::Animator* animator = nullptr;  // taken from the mark's object on creation

    void Awake() override;  // takes the animator and shows the dim star
    // Lights the star and fires the animator's "Pop".
    void Activate();
    // Dims the star again, for a bar filled anew.
    void Deactivate();
    bool isOn() const;

    // The states a star mark's animator plays: "Idle", and "Pop" on the trigger of that name.
    static std::shared_ptr<const Engine::AnimatorController> PopController();
};

}  // namespace Veldane::Game::UI
