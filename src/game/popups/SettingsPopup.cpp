/*
 * Builds the level map's settings panel and answers its buttons. RegisterTemplate lays out the
 * panel, binds the presses through a reference that turns null with the popup, and hands the popup
 * the pieces it changes later. Start then brings those pieces in line with the stored switches and
 * the game service. Signing in and signing out both end in ShowSignedIn, so the button's colour
 * and its label change together.
 */
#include "game/popups/SettingsPopup.h"

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/Toast.h"
#include "core/UiKit.h"
#include "define/Links.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupFrame.h"
#include "presentation/SpriteSwapper.h"
#include "services/GameServices.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

void SettingsPopup::Start() {
    SettingsSwitchesPopup::Start();
    // Set here as well as in the template, so a googleImg changed between building and Start is
    // the one shown.
    if (loginImage) loginImage->sprite = googleImg;
    ShowStoredSwitches();
    ShowSignedIn(Core::GameServices::Current().IsAuthenticated());
}

// The label names what a press would do, not the present state: signed in gives "Log Out" on the
// swapper's enabled sprite, signed out gives "Log In" on the disabled one.
void SettingsPopup::ShowSignedIn(bool signedIn) {
    if (googleLoginButtonTrigger) googleLoginButtonTrigger->SetEnabled(signedIn);
    if (googleLoginText) googleLoginText->text = signedIn ? LOG_OUT : LOG_IN;
}

void SettingsPopup::OnGoogleLoginButtonPressed() {
    Core::GameServices& services = Core::GameServices::Current();
    if (services.IsAuthenticated()) {
        // Signing out also stops the automatic sign-in at the next title.
        Core::ProtectedSettingsStore::SetInt("isAutoLogin", 0);
        Core::ProtectedSettingsStore::Save();
        services.SignOut();
        ShowSignedIn(false);
        return;
    }
    // The answer may come later; by then the popup or its scene may be gone.
    Engine::ComponentRef<SettingsPopup> self(this);
    // Captures only the reference, never `this`, because the answer may outlive the popup. A
    // failed sign-in leaves the stored isAutoLogin as it was.
    services.SignIn([self](bool success) {
        if (success) {
            Core::ProtectedSettingsStore::SetInt("isAutoLogin", 1);
            Core::ProtectedSettingsStore::Save();
        }
        // Looked up after the store is written, so a successful sign-in is remembered even if the
        // popup closed meanwhile.
        SettingsPopup* popup = self.get();
        if (!popup) return;
        popup->ShowSignedIn(success);
        if (Core::BaseScene* scene = popup->parentScene.get()) scene->CheckAchieve(success);
    });
}

void SettingsPopup::OnAchievementsButtonPressed() {
    // The same screen the map's trophy opens; it shows what is stored even when signed out.
    Core::GameServices::Current().ShowAchievementsUI();
}

void SettingsPopup::OnPolicyButtonPressed() {
    OpenLink(Define::Links::PRIVACY_POLICY);
}

void SettingsPopup::OnMoreGamePressed() {
    OpenLink(Define::Links::MORE_GAMES);
}

// The toast needs a live scene to appear on; without one a failed open passes silently.
void SettingsPopup::OpenLink(const char* url) {
    if (Engine::Device::Current().OpenUrl(url)) return;
    if (Core::BaseScene* scene = parentScene.get()) Core::Toast::Show(*scene, Core::Toast::NO_BROWSER);
}

void SettingsPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "OutGameOptionPopUp", {600, 660}, "Settings");
            auto& popup = frame.root->AddComponent<SettingsPopup>();
            BuildSwitchRow(w, *frame.panel, popup, {0, 170});
            Engine::ComponentRef<SettingsPopup> self(&popup);
            // Turns a member function into a press handler that does nothing once the popup is
            // gone.
            auto call = [self](void (SettingsPopup::*press)()) {
                return [self, press] {
                    if (SettingsPopup* p = self.get()) (p->*press)();
                };
            };

            popup.loginImage =
                UiKit::MakeImage(w, *frame.panel, "LoginImage", popup.googleImg, {-210, -40}, {104, 104})
                    .GetComponent<Engine::Image>();
            // The mark is only a picture beside the button, so it takes no presses itself.
            popup.loginImage->raycastTarget = false;
            Engine::GameObject& login =
                UiKit::MakeTextButton(w, *frame.panel, "LoginButton", "button_green", LOG_IN, {10, -40},
                                      {300, 100}, call(&SettingsPopup::OnGoogleLoginButtonPressed));
            UiKit::MakeIconButton(w, *frame.panel, "AchievementsButton", "button_achievements", {225, -40},
                                  {100, 100}, call(&SettingsPopup::OnAchievementsButtonPressed));
            // The button is built green with "Log In", the signed-out look; Start corrects it
            // through this swapper if the player is already signed in.
            auto& swapper = login.AddComponent<Presentation::SpriteSwapper>();
            swapper.enabledSprite = "button_blue";
            swapper.disabledSprite = "button_green";
            popup.googleLoginButtonTrigger = &swapper;
            // The label is found by its Text component rather than by name. If several children
            // had one, the last would be kept.
            for (Engine::Transform* child : login.transform().children())
                if (auto* text = child->gameObject().GetComponent<Engine::Text>())
                    popup.googleLoginText = text;

            // The two lower buttons are 250 wide and centred at -135 and 135, so they span -260 to
            // -10 and 10 to 260, leaving a gap of 20 inside the 600 wide panel.
            UiKit::MakeTextButton(w, *frame.panel, "PolicyButton", "button_grey", "Privacy", {-135, -190},
                                  {250, 90}, call(&SettingsPopup::OnPolicyButtonPressed), 32);
            UiKit::MakeTextButton(w, *frame.panel, "MoreGamesButton", "button_orange", "More Games",
                                  {135, -190}, {250, 90}, call(&SettingsPopup::OnMoreGamePressed), 32);
            frame.AddCloseButton(w, popup);
            AddAccessibilityButton(w, *frame.panel, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
