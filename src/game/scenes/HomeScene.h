#pragma once
#include "core/BaseScene.h"

namespace Veldane::Engine {
class World;
}
namespace Veldane::Presentation {
class SpriteSwapper;
}

namespace Veldane::Game::Scenes {

// The title ("HomeScene"): the play button leads a new player straight into level 1 and everyone
// else to the level map; the sound and music switches; quitting.
class HomeScene : public Core::BaseScene {
public:
    Presentation::SpriteSwapper* soundButton = nullptr;  // non-owning; on the scene's canvas
    Presentation::SpriteSwapper* musicButton = nullptr;

    void LoginTitle();
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void UpdateButtons();
    void OnQuitButtonPressed();

    void Start() override;

    // Builds the title scene into `world`.
    static void BuildScene(Engine::World& world);

protected:
    void OnBackWithoutPopup() override { OnQuitButtonPressed(); }
};

}  // namespace Veldane::Game::Scenes
