#pragma once
#include <string>

#include "core/Popup.h"

namespace Veldane::Engine {
class GameObject;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Game::Scenes {
class GameScene;
}

namespace Veldane::Game::Popups {

// What the win and the lose popup share: the level and score labels, the goal row, replay and share.
class EndGamePopup : public Core::Popup {
public:
    Engine::Text* levelText = nullptr;
    Engine::Text* scoreText = nullptr;
    Engine::GameObject* goalGroup = nullptr;

    void SetLevel(int level);  // "Level " and the number
    void SetScore(int score);
    // Plays the level again; only from the game scene.
    void OnReplayButtonPressed();
    // Shares the level and score, with the store page, through the device's share sheet.
    // What the share says it did: the desktop's share is the clipboard.
    static constexpr const char* SHARE_COPIED = "Copied to the clipboard, ready to paste";
    static constexpr const char* SHARE_UNAVAILABLE = "Sharing is not available here.";
    void ExecuteShare();
    std::string ShareSubject() const;

protected:
    // The parent scene when it is the game scene, else null.
    Scenes::GameScene* gameScene() const;
};

}  // namespace Veldane::Game::Popups
