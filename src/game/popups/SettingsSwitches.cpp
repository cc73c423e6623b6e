/*
 * Runs the row of music, sound and vibration switches and the accessibility button that a settings
 * popup places on its panel. A derived popup calls BuildSwitchRow while its template is built,
 * which fills the three trigger pointers, and ShowStoredSwitches once it starts. From then on each
 * press changes the stored value, applies it and redraws its own switch. The names given to the
 * buttons and captions matter beyond the building, since HideVibrationSwitch finds them again by
 * prefix.
 */
#include "game/popups/SettingsSwitches.h"

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "core/UiKit.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/popups/AccessibilityPopup.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "presentation/SpriteSwapper.h"

namespace Veldane::Game::Popups {

using Core::ProtectedSettingsStore;
using Core::UiKit;

namespace {

// Only exactly 1 counts as on; any other stored number shows as off.
bool Stored(const char* key) {
    return ProtectedSettingsStore::GetInt(key) == 1;
}

// A popup built without one of the switches leaves its pointer null, and the press or refresh then
// simply draws nothing.
void Show(Presentation::SpriteSwapper* trigger, bool on) {
    if (trigger) trigger->SetEnabled(on);
}

}  // namespace

void SettingsSwitchesPopup::OnSoundButtonPressed() {
    // Flips between 0 and 1: a stored 1 gives 0 and a stored 0 gives 1. This relies on the key
    // never holding another number.
    const int value = 1 - ProtectedSettingsStore::GetInt("sound_enabled");
    ProtectedSettingsStore::SetInt("sound_enabled", value);
    ProtectedSettingsStore::Save();
    Core::SceneAudio::Current().SetEffectsMuted(value == 0);
    Show(soundButtonTrigger, value == 1);
}

void SettingsSwitchesPopup::OnMusicButtonPressed() {
    const int value = 1 - ProtectedSettingsStore::GetInt("music_enabled");
    ProtectedSettingsStore::SetInt("music_enabled", value);
    ProtectedSettingsStore::Save();
    // Applied at once to the running audio, with the sense turned round: a value of 0 means muted.
    Core::SceneAudio::Current().SetMusicMuted(value == 0);
    Show(musicButtonTrigger, value == 1);
}

void SettingsSwitchesPopup::OnVibrateButtonPressed() {
    if (auto* manager = Common::PuzzleMatchManager::instance) {
        manager->ToggleVibrate();
        // The manager does the toggling, so the switch is drawn from its answer afterwards rather
        // than from a value worked out here.
        Show(vibrationButtonTrigger, manager->canVibrate());
        return;
    }
    // Without the persistent manager there is no one to buzz; the choice is still kept.
    ProtectedSettingsStore::SetInt("vibe_enabled", Stored("vibe_enabled") ? 0 : 1);
    Show(vibrationButtonTrigger, Stored("vibe_enabled"));
}

void SettingsSwitchesPopup::ShowStoredSwitches() {
    Show(musicButtonTrigger, Stored("music_enabled"));
    Show(soundButtonTrigger, Stored("sound_enabled"));
    Show(vibrationButtonTrigger, Stored("vibe_enabled"));
    // Comes after the three values are shown and checks the trigger first, because
    // HideVibrationSwitch uses the pointer without a test.
    if (vibrationButtonTrigger && !Engine::Device::Current().HasVibrator()) HideVibrationSwitch();
}

void SettingsSwitchesPopup::HideVibrationSwitch() {
    // Nothing here can buzz (no pad with rumble): the switch goes and the other two close up.
    Engine::GameObject& button = vibrationButtonTrigger->gameObject();
    Engine::Transform* row = button.transform().parent();
    // An inactive button means the row has already closed up. Without this check a second call
    // would push music and sound another 85 to the right.
    if (!row || !button.activeSelf()) return;
    for (Engine::Transform* child : row->children()) {
        Engine::GameObject& o = child->gameObject();
        const std::string& name = o.name();
        // Matching by prefix takes in the caption too, since "VibrationButtonCaption" begins with
        // the button's name. Other children of the panel must not begin with these three names, or
        // they would be hidden or moved as well.
        if (name.rfind("VibrationButton", 0) == 0) {
            o.SetActive(false);
        } else if (name.rfind("MusicButton", 0) == 0 || name.rfind("SoundButton", 0) == 0) {
            // Half a spacing to the right centres the remaining pair: music goes from -170 to -85
            // and sound from 0 to 85, still 170 apart.
            if (auto* rt = o.GetComponent<Engine::RectTransform>())
                rt->SetAnchoredPosition(rt->anchoredPosition() + Engine::Vec2{SWITCH_SPACING * 0.5f, 0.0f});
        }
    }
}

void SettingsSwitchesPopup::BuildSwitchRow(Engine::World& world, Engine::GameObject& panel,
                                           SettingsSwitchesPopup& popup, Engine::Vec2 at) {
    Engine::ComponentRef<SettingsSwitchesPopup> self(&popup);
    // Makes one switch and its caption and returns the swapper, which belongs to the button. The
    // button starts with its `on` sprite whatever is stored, so ShowStoredSwitches has to run
    // before the row can be believed.
    auto make = [&](const char* name, const char* caption, const char* on, const char* off, float dx,
                    void (SettingsSwitchesPopup::*press)()) {
        Engine::GameObject& button =
            UiKit::MakeIconButton(world, panel, name, on, {at.x + dx, at.y}, {124, 124}, [self, press] {
                if (SettingsSwitchesPopup* p = self.get()) (p->*press)();
            });
        // The caption is a sibling of the button, not its child, so hiding or moving the button
        // does not carry it along.
        UiKit::MakeLabel(world, panel, std::string(name) + "Caption", caption, {at.x + dx, at.y - 88},
                         {170, 40}, 30, UiKit::INK);
        auto& swapper = button.AddComponent<Presentation::SpriteSwapper>();
        swapper.enabledSprite = on;
        swapper.disabledSprite = off;
        return &swapper;
    };
    popup.musicButtonTrigger = make("MusicButton", "Music", "button_music_on", "button_music_off", -SWITCH_SPACING,
                                    &SettingsSwitchesPopup::OnMusicButtonPressed);
    popup.soundButtonTrigger = make("SoundButton", "Sound", "button_sound_on", "button_sound_off", 0,
                                    &SettingsSwitchesPopup::OnSoundButtonPressed);
    popup.vibrationButtonTrigger =
        make("VibrationButton", "Vibration", "button_vibrate_on", "button_vibrate_off", SWITCH_SPACING,
             &SettingsSwitchesPopup::OnVibrateButtonPressed);
}

void SettingsSwitchesPopup::AddAccessibilityButton(Engine::World& world, Engine::GameObject& panel,
                                                   SettingsSwitchesPopup& popup) {
    // The panel must have a RectTransform. For a 600 by 660 panel the button's centre lands at
    // (-280, 340), 20 in from the left edge and 10 above the top.
    const Engine::Vec2 size = panel.GetComponent<Engine::RectTransform>()->sizeDelta;
    Engine::ComponentRef<SettingsSwitchesPopup> self(&popup);
    UiKit::MakeIconButton(world, panel, "AccessibilityButton", "button_access",
                          {-size.x * 0.5f + 20.0f, size.y * 0.5f + 10.0f}, {90, 90}, [self] {
                              SettingsSwitchesPopup* p = self.get();
                              Core::BaseScene* scene = p ? p->parentScene.get() : nullptr;
                              if (scene) scene->OpenOverPopup<Core::Popup>(AccessibilityPopup::TEMPLATE_PATH);
                          });
}

}  // namespace Veldane::Game::Popups
