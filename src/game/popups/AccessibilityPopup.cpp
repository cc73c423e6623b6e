/*
 * Shows four accessibility settings as on/off switches and flips the stored setting when one is
 * pressed. The template builds the captions and buttons and records a sprite swapper per setting;
 * Start then sets the swappers from the stored values. A press goes to OnSwitchPressed, which
 * changes the setting and updates the matching switch from it, so the settings stay the single
 * source of the state shown.
 */
#include "game/popups/AccessibilityPopup.h"

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/popups/PopupFrame.h"
#include "presentation/SpriteSwapper.h"

namespace Veldane::Game::Popups {

using Core::AccessibilitySettings;
using Core::UiKit;

namespace {
// Captions, button names, switches and AccessibilitySettings::ALL are joined by index alone, so
// their orders must agree.
constexpr const char* kCaptions[] = {"Reduced motion", "Reduced flashes", "Larger text", "High contrast"};
constexpr const char* kNames[] = {"ReducedMotionButton", "ReducedFlashesButton", "LargeTextButton",
                                  "HighContrastButton"};
}  // namespace

void AccessibilityPopup::Start() {
    Popup::Start();
    // The buttons are built showing the off sprite, so this is what makes a setting that is
    // already on look so.
    for (int i = 0; i < 4; ++i)
        if (switches[i]) switches[i]->SetEnabled(AccessibilitySettings::IsOn(AccessibilitySettings::ALL[i]));
}

void AccessibilityPopup::OnSwitchPressed(Option option) {
    // Toggle comes first because the loop reads the setting back to choose the sprite.
    AccessibilitySettings::Toggle(option);
    for (int i = 0; i < 4; ++i)
        if (AccessibilitySettings::ALL[i] == option && switches[i])
            switches[i]->SetEnabled(AccessibilitySettings::IsOn(option));
}

void AccessibilityPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "AccessibilityPopup", {620, 620}, "Accessibility");
            auto& popup = frame.root->AddComponent<AccessibilityPopup>();
            Engine::ComponentRef<AccessibilityPopup> self(&popup);
            for (int i = 0; i < 4; ++i) {
                // Rows go down in steps of 118: 165, 47, -71 and -189.
                const float y = 165.0f - 118.0f * static_cast<float>(i);
                UiKit::MakeLabel(w, *frame.panel, std::string(kNames[i]) + "Caption", kCaptions[i], {-95, y},
                                 {330, 60}, 36, UiKit::INK)
                    .GetComponent<Engine::Text>()
                    ->alignment = Engine::TextAlign::Left;
                // Copied into the callback, so each button keeps its own setting after the loop
                // and this builder have ended.
                const Option option = AccessibilitySettings::ALL[i];
                Engine::GameObject& button =
                    UiKit::MakeIconButton(w, *frame.panel, kNames[i], "switch_off", {180, y}, {132, 70}, [self, option] {
                        if (AccessibilityPopup* p = self.get()) p->OnSwitchPressed(option);
                    });
                auto& swapper = button.AddComponent<Presentation::SpriteSwapper>();
                swapper.enabledSprite = "switch_on";
                swapper.disabledSprite = "switch_off";
                popup.switches[i] = &swapper;
            }
            frame.AddCloseButton(w, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
