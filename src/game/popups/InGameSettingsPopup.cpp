/*
 * Runs the menu shown while a level is paused. The template builds the frame, the switches and two
 * buttons. Start then lifts the pause button above the popup and ties the native banner to the
 * popup's closing. Both buttons hand control to the parent scene: replay restarts the level there
 * and closes the popup, while quit asks the scene to load the map.
 */
#include "game/popups/InGameSettingsPopup.h"

#include "services/AdvertiseManager.h"

#include "core/BaseScene.h"
#include "core/UiKit.h"
#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/common/level/Level.h"
#include "game/popups/PopupFrame.h"
#include "game/scenes/GameScene.h"
#include "services/FirebaseManager.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

// Null when the parent scene is gone or is some other kind of scene, so callers check the result.
Scenes::GameScene* InGameSettingsPopup::gameScene() const {
    return dynamic_cast<Scenes::GameScene*>(parentScene.get());
}

void InGameSettingsPopup::Start() {
    SettingsSwitchesPopup::Start();
    RaisePauseButton();
    Engine::ComponentRef<Core::BaseScene> scene = parentScene;
    // The listener holds a ref to the scene and not to the popup, so it needs nothing from the
    // popup when closing fires.
    onClose.AddListener([scene] {
        if (Core::BaseScene* s = scene.get()) s->CloseNativeBanner();
    });
    ShowStoredSwitches();
}

void InGameSettingsPopup::RaisePauseButton() {
    Engine::GameObject* button = world().Find(PAUSE_BUTTON);
    Engine::GameObject* canvas = world().Find("Canvas");
    if (!button || !canvas) return;
    Engine::Transform& t = button->transform();
    // Already the last child of the canvas, so it has nothing in front of it there and needs no
    // move.
    if (t.parent() == &canvas->transform() && t.parent()->children().back() == &t) return;
    auto* rect = button->GetComponent<Engine::RectTransform>();
    // Measured before the move, because the new parent changes what the anchors refer to.
    const Engine::Vec2 before = rect ? rect->frame().ToCanvas({0, 0}) : Engine::Vec2{};
    t.SetParent(&canvas->transform());
    // Adds back the shift the new parent caused: an origin at (100, 50) before and (80, 50) after
    // moves the button by (20, 0).
    if (rect) rect->SetAnchoredPosition(rect->anchoredPosition() + (before - rect->frame().ToCanvas({0, 0})));
}

void InGameSettingsPopup::OnReplayButtonPressed() {
    if (isClose) return;
    Scenes::GameScene* scene = gameScene();
    if (!scene) return;
    scene->CloseNativeBanner();
    if (auto* ads = Core::AdvertiseManager::instance) ads->HideBanner(false);
    if (scene->level) Core::FirebaseManager::Instance().UpdateLevelReplay(scene->level->id);
    scene->RestartGame();
    Close();
}

void InGameSettingsPopup::OnQuitButtonPressed() {
    if (isClose) return;
    Core::BaseScene* scene = parentScene.get();
    if (!scene) return;
    scene->CloseNativeBanner();
    if (auto* ads = Core::AdvertiseManager::instance) ads->HideBanner(false);
    // No Close here, unlike replay: the popup stays up while the scene handles the interstitial
    // and the load.
    scene->LoadSceneAfterInterstitial(Define::SceneName::LEVEL);
}

void InGameSettingsPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "InGameSettingsPopup", {600, 600}, "Paused");
            auto& popup = frame.root->AddComponent<InGameSettingsPopup>();
            BuildSwitchRow(w, *frame.panel, popup, {0, 110});
            Engine::ComponentRef<InGameSettingsPopup> self(&popup);
            UiKit::MakeTextButton(w, *frame.panel, "ReplayButton", "button_green", "Replay", {0, -95},
                                  {360, 100}, [self] {
                                      if (InGameSettingsPopup* p = self.get()) p->OnReplayButtonPressed();
                                  });
            UiKit::MakeTextButton(w, *frame.panel, "QuitButton", "button_red", "Quit Level", {0, -210},
                                  {360, 100}, [self] {
                                      if (InGameSettingsPopup* p = self.get()) p->OnQuitButtonPressed();
                                  });
            frame.AddCloseButton(w, popup);
            AddAccessibilityButton(w, *frame.panel, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
