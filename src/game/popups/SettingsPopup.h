#pragma once
#include <string>

#include "game/popups/SettingsSwitches.h"

namespace Veldane::Engine {
class World;
class Text;
class Image;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/OutGameOptionPopUp": the level map's settings. The switches, signing in to the game
// service, the privacy policy and the studio's other games.
class SettingsPopup : public SettingsSwitchesPopup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/OutGameOptionPopUp";
    static constexpr const char* LOG_IN = "Log In";
    static constexpr const char* LOG_OUT = "Log Out";

    Presentation::SpriteSwapper* googleLoginButtonTrigger = nullptr;  // on while signed in
    Engine::Text* googleLoginText = nullptr;
    Engine::Image* loginImage = nullptr;  // the game service's mark
    std::string googleImg = "button_login";
    std::string gameCenterImg = "button_login";

    void OnGoogleLoginButtonPressed();
    void OnAchievementsButtonPressed();
    void OnPolicyButtonPressed();
    void OnMoreGamePressed();
    void OnCloseButtonPressed() { Close(); }

    void Start() override;

    static void RegisterTemplate(Engine::World& world);

private:
    // Opens a page of the game's own; says so when nothing could open it.
    void OpenLink(const char* url);
    void ShowSignedIn(bool signedIn);
};

}  // namespace Veldane::Game::Popups
