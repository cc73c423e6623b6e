#include "game/scenes/HomeScene.h"

#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "core/SceneChanger.h"
#include "core/SceneServices.h"
#include "core/UiKit.h"
#include "define/SceneNames.h"
#include "define/Version.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/GameQuitPopup.h"
#include "game/popups/PopupTemplates.h"
#include "presentation/SpriteSwapper.h"
#include "presentation/TitleTwinkling.h"
#include "presentation/TweenButtonTrigger.h"
#include "services/GameServices.h"

namespace Veldane::Game::Scenes {

using Core::ProtectedSettingsStore;
using Core::UiKit;
using Engine::GameObject;

void HomeScene::Start() {
    BaseScene::Start();
    UpdateButtons();
}

void HomeScene::LoginTitle() {
    if (isSceneChanging()) return;
    if (ProtectedSettingsStore::GetInt("isAutoLogin") == 1) {
        Engine::ComponentRef<HomeScene> self(this);
        Core::GameServices::Current().SignIn([self](bool success) {
            if (HomeScene* s = self.get()) s->CheckAchieve(success);
        });
    }
    if (ProtectedSettingsStore::GetInt("next_level") < 2) {
        // A new player sails straight into the first level.
        if (auto* manager = Common::PuzzleMatchManager::instance) manager->lastSelectedLevel = 1;
        CreateSceneTransition(Define::SceneName::GAME);
    } else {
        CreateSceneTransition(Define::SceneName::LEVEL);
    }
}

void HomeScene::OnSoundButtonPressed() {
    const int value = 1 - ProtectedSettingsStore::GetInt("sound_enabled");
    ProtectedSettingsStore::SetInt("sound_enabled", value);
    ProtectedSettingsStore::Save();
    Core::SceneAudio::Current().SetEffectsMuted(value == 0);
    UpdateButtons();
}

void HomeScene::OnMusicButtonPressed() {
    const int value = 1 - ProtectedSettingsStore::GetInt("music_enabled");
    ProtectedSettingsStore::SetInt("music_enabled", value);
    ProtectedSettingsStore::Save();
    Core::SceneAudio::Current().SetMusicMuted(value == 0);
    UpdateButtons();
}

void HomeScene::UpdateButtons() {
    if (soundButton) soundButton->SetEnabled(ProtectedSettingsStore::GetInt("sound_enabled") == 1);
    if (musicButton) musicButton->SetEnabled(ProtectedSettingsStore::GetInt("music_enabled") == 1);
}

void HomeScene::OnQuitButtonPressed() {
    OpenPopup<Popups::GameQuitPopup>(Popups::GameQuitPopup::TEMPLATE_PATH);
}

void HomeScene::BuildScene(Engine::World& world) {
    world.CreateObject("Loader").AddComponent<Common::Loader>();
    Core::SceneServices::Ensure(world);
    Popups::RegisterPopupTemplates(world);
    Core::SceneCanvas canvas = BaseScene::BuildSceneCanvas(world);
    GameObject& ui = *canvas.content;

    UiKit::AddImage(UiKit::MakeStretch(world, ui, "Background"), "title_background").raycastTarget = false;

    GameObject& logo = UiKit::MakeCentered(world, ui, "Logo", {0, 390}, {620, 250});
    UiKit::AddImage(logo, "title_logo_plate").raycastTarget = false;
    UiKit::MakeLabel(world, logo, "Name", "VELDANE", {0, 8}, {560, 140}, 112, UiKit::CREAM, true);
    GameObject& ribbon = UiKit::MakeImage(world, ui, "Ribbon", "panel_ribbon", {0, 238}, {520, 110});
    UiKit::MakeLabel(world, ribbon, "Tagline", "Treasure of the Tides", {0, 6}, {420, 56}, 36, UiKit::CREAM,
                     true);
    // The name catches the light now and then.
    auto& twinkling = logo.AddComponent<Presentation::TitleTwinkling>();
    for (Engine::Vec2 at : {Engine::Vec2{-214, 52}, Engine::Vec2{38, 62}, Engine::Vec2{236, -34}}) {
        GameObject& glint = UiKit::MakeImage(world, logo, "Glint", "title_twinkle", at, {84, 84});
        glint.GetComponent<Engine::Image>()->raycastTarget = false;
        twinkling.glints.push_back(&glint);
    }

    GameObject& mascot = UiKit::MakeImage(world, ui, "Mascot", "pellara_idle", {0, -40}, {380, 380});
    world.tweens()
        .MoveLocal(mascot.transform(), {0, -16}, 1.3f, Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetIgnoreTimeScale();

    GameObject& controller = world.CreateObject("HomeScene");
    controller.SetActive(false);
    HomeScene& scene = controller.AddComponent<HomeScene>();
    scene.Attach(canvas);
    Engine::ComponentRef<HomeScene> self(&scene);

    GameObject& play = UiKit::MakeTextButton(
        world, ui, "PlayButton", "button_green", "PLAY", {0, -340}, {380, 130},
        [self] {
            if (HomeScene* s = self.get()) s->LoginTitle();
        },
        64);
    Presentation::TweenButtonTrigger::AddMotion(play, true);  // the way in, breathing

    auto toggle = [&](const char* name, const char* on, const char* off, float x,
                      void (HomeScene::*press)()) {
        GameObject& button = UiKit::MakeIconButton(world, ui, name, on, {x, -550}, {100, 100}, [self, press] {
            if (HomeScene* s = self.get()) (s->*press)();
        });
        auto& swapper = button.AddComponent<Presentation::SpriteSwapper>();
        swapper.enabledSprite = on;
        swapper.disabledSprite = off;
        return &swapper;
    };
    scene.soundButton =
        toggle("SoundButton", "button_sound_on", "button_sound_off", -285, &HomeScene::OnSoundButtonPressed);
    scene.musicButton =
        toggle("MusicButton", "button_music_on", "button_music_off", -170, &HomeScene::OnMusicButtonPressed);
    UiKit::MakeIconButton(world, ui, "QuitButton", "button_quit", {285, -550}, {100, 100}, [self] {
        if (HomeScene* s = self.get()) s->OnQuitButtonPressed();
    });
    UiKit::MakeLabel(world, ui, "Version", std::string("v") + Define::BuildVersion(), {0, -615}, {300, 34},
                     22, Engine::Color::Hex(0xFFFFFF, 0.7f));

    controller.SetActive(true);
    Core::SceneChanger::CreateReveal(world, *canvas.root);
}

}  // namespace Veldane::Game::Scenes
