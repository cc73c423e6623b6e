#pragma once
#include "core/AccessibilitySettings.h"
#include "core/Popup.h"

namespace Veldane::Engine {
class World;
}
namespace Veldane::Presentation {
class SpriteSwapper;
}

namespace Veldane::Game::Popups {

// "Popups/AccessibilityPopup", opened from both settings popups: reduced motion, reduced flashes,
// larger text and high-contrast jewels, each a switch showing its stored value.
class AccessibilityPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/AccessibilityPopup";
    using Option = Core::AccessibilitySettings::Option;

    Presentation::SpriteSwapper* switches[4] = {};  // in the order of AccessibilitySettings::ALL

    void Start() override;
    void OnSwitchPressed(Option option);

    static void RegisterTemplate(Engine::World& world);
};

}  // namespace Veldane::Game::Popups
