#pragma once
#include "core/Popup.h"
#include "engine/Math.h"

namespace Veldane::Engine {
class World;
class GameObject;
}  // namespace Veldane::Engine
namespace Veldane::Presentation {
class SpriteSwapper;
}

namespace Veldane::Game::Popups {

// What both settings popups share: the music, sound and vibration switches, each showing on or off
// from the stored "music_enabled", "sound_enabled" and "vibe_enabled".
class SettingsSwitchesPopup : public Core::Popup {
public:
    Presentation::SpriteSwapper* musicButtonTrigger = nullptr;
    Presentation::SpriteSwapper* soundButtonTrigger = nullptr;
    Presentation::SpriteSwapper* vibrationButtonTrigger = nullptr;

    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void OnVibrateButtonPressed();
    // Every switch shows its stored value; the vibration switch is hidden when nothing can vibrate.
    void ShowStoredSwitches();
    static constexpr float SWITCH_SPACING = 170.0f;  // between the row's switches

protected:
    void HideVibrationSwitch();
    // Lays the three switches out in a row centred on `at`, each captioned below.
    static void BuildSwitchRow(Engine::World& world, Engine::GameObject& panel, SettingsSwitchesPopup& popup,
                               Engine::Vec2 at);
    // The corner button, opposite the close button, that opens the accessibility choices.
    static void AddAccessibilityButton(Engine::World& world, Engine::GameObject& panel, SettingsSwitchesPopup& popup);
};

}  // namespace Veldane::Game::Popups
