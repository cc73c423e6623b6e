#include "game/popups/SettingsSwitches.h"

#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "presentation/SpriteSwapper.h"

namespace Veldane::Game::Popups {

using Core::ProtectedSettingsStore;
using Core::UiKit;

namespace {

bool Stored(const char* key) {
    return ProtectedSettingsStore::GetInt(key) == 1;
}

void Show(Presentation::SpriteSwapper* trigger, bool on) {
    if (trigger) trigger->SetEnabled(on);
}

}  // namespace

void SettingsSwitchesPopup::OnSoundButtonPressed() {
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
    Core::SceneAudio::Current().SetMusicMuted(value == 0);
    Show(musicButtonTrigger, value == 1);
}

void SettingsSwitchesPopup::OnVibrateButtonPressed() {
    if (auto* manager = Common::PuzzleMatchManager::instance) {
        manager->ToggleVibrate();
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
}

void SettingsSwitchesPopup::BuildSwitchRow(Engine::World& world, Engine::GameObject& panel,
                                           SettingsSwitchesPopup& popup, Engine::Vec2 at) {
    Engine::ComponentRef<SettingsSwitchesPopup> self(&popup);
    auto make = [&](const char* name, const char* caption, const char* on, const char* off, float dx,
                    void (SettingsSwitchesPopup::*press)()) {
        Engine::GameObject& button =
            UiKit::MakeIconButton(world, panel, name, on, {at.x + dx, at.y}, {124, 124}, [self, press] {
                if (SettingsSwitchesPopup* p = self.get()) (p->*press)();
            });
        UiKit::MakeLabel(world, panel, std::string(name) + "Caption", caption, {at.x + dx, at.y - 88},
                         {170, 40}, 30, UiKit::INK);
        auto& swapper = button.AddComponent<Presentation::SpriteSwapper>();
        swapper.enabledSprite = on;
        swapper.disabledSprite = off;
        return &swapper;
    };
    popup.musicButtonTrigger = make("MusicButton", "Music", "button_music_on", "button_music_off", -170,
                                    &SettingsSwitchesPopup::OnMusicButtonPressed);
    popup.soundButtonTrigger = make("SoundButton", "Sound", "button_sound_on", "button_sound_off", 0,
                                    &SettingsSwitchesPopup::OnSoundButtonPressed);
    popup.vibrationButtonTrigger =
        make("VibrationButton", "Vibration", "button_vibrate_on", "button_vibrate_off", 170,
             &SettingsSwitchesPopup::OnVibrateButtonPressed);
}

}  // namespace Veldane::Game::Popups
