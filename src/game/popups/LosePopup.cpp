/*
 * Shows the goals of a failed level and offers three ways on: a retry, a retry with a special
 * jewel in return for a video, or the map. Start draws the jewel on offer and shows its icon. Its
 * index waits in boosterTypeIndex until the video finishes, then goes to PuzzleMatchManager, where
 * the next game scene can find it. The plain retry uses the handler inherited from EndGamePopup.
 */
#include "game/popups/LosePopup.h"

#include <string>

#include "core/BaseScene.h"
#include "core/ResourceManager.h"
#include "core/UiKit.h"
#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/level/GameState.h"
#include "game/common/level/Goal.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupWidgets.h"
#include "game/scenes/GameScene.h"
#include "game/ui/GoalUiElement.h"
#include "services/AdvertiseManager.h"
#include "services/FirebaseManager.h"

namespace Veldane::Game::Popups {

using Core::UiKit;
using Engine::GameObject;

void LosePopup::Start() {
    Popup::Start();
    Engine::ComponentRef<Core::BaseScene> owner(parentScene.get());
    // Captures the scene and not the popup, since the scene is what owns the banner being closed.
    onClose.AddListener([owner] {
        if (Core::BaseScene* s = owner.get()) s->CloseNativeBanner();
    });
    if (Scenes::GameScene* scene = gameScene()) {
        std::string sprite;
        // One call returns the index and fills in the sprite name, so the icon shown and the jewel
        // granted come from the same draw. In a scene that is not a GameScene, the index stays at
        // -1.
        boosterTypeIndex = scene->GetRandomBoosterSprite(sprite);
        if (adsBoosterIcon) {
            const auto* resources = Core::ResourceManager::instance;
            // Without a resource manager the plain name serves as the sprite.
            adsBoosterIcon->sprite = resources ? resources->GetCommonSprite(sprite) : sprite;
        }
    }
}

void LosePopup::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals,
                         const Common::GameState& gameState) {
    if (!goalGroup) return;
    // The elements are kept so that they can be reached after the layout.
    goalElements = PopupWidgets::LayoutGoalProgress(world(), *goalGroup, goals, gameState, goalTemplate);
}

void LosePopup::OnAdButtonPressed() {
    Core::BaseScene* scene = parentScene.get();
    if (isClose || !scene) return;
    // Holds the back key while the video is pending; onReceiveAd gives it back.
    isCanBack = false;
    Engine::ComponentRef<LosePopup> self(this);
    Engine::ComponentRef<Core::BaseScene> owner(scene);
    // Both the popup and the scene must still exist: one holds the drawn index, the other changes
    // the scene. The index is stored before the transition is requested, so it is there when the
    // new board is made. A drawn fish bomb, for example, passes on 2.
    scene->adFinishedAction = [self, owner] {
        LosePopup* p = self.get();
        Core::BaseScene* s = owner.get();
        if (!p || !s) return;
        Core::FirebaseManager::Instance().isPureRecordClear = false;
        // The next board turns one normal jewel into the special jewel offered.
        if (auto* manager = Common::PuzzleMatchManager::instance)
            manager->startBoosterTypeIndex = p->boosterTypeIndex;
        s->CreateSceneTransition(Define::SceneName::GAME);
        p->Close();
    };
    scene->onReceiveAd = [self] {
        if (LosePopup* p = self.get()) p->isCanBack = true;
    };
    // The result goes through the scene, which holds the callbacks set above, so they have to be
    // in place first.
    Core::AdvertiseManager::StartAdvertiseReward([owner](Core::AdResult result) {
        if (Core::BaseScene* s = owner.get()) s->HandleAdResult(result);
    });
}

// Serves the back key and the home button alike, so both are held while a video is pending.
void LosePopup::OnPushedBack() {
    // The scene change takes the popup with it.
    if (!isCanBack) return;
    if (Core::BaseScene* scene = parentScene.get())
        scene->LoadSceneAfterInterstitial(Define::SceneName::LEVEL);
}

void LosePopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, GameObject* parent) -> GameObject& {
        PopupFrame frame = PopupFrame::Begin(w, parent, "GameOverPopUp", {640, 860}, "Level Failed");
        auto& popup = frame.root->AddComponent<LosePopup>();
        GameObject& panel = *frame.panel;
        Engine::ComponentRef<LosePopup> self(&popup);
        // Wraps a handler in a callback that looks the popup up at each press and does nothing
        // once it is gone. It takes inherited handlers too, since a pointer to a base class method
        // converts to one of LosePopup.
        auto bind = [self](void (LosePopup::*action)()) {
            return [self, action] {
                if (LosePopup* p = self.get()) (p->*action)();
            };
        };
        const auto* manager = Common::PuzzleMatchManager::instance;
        // Without a manager the label falls back to level 1.
        const int level = manager ? manager->lastSelectedLevel : 1;
        UiKit::MakeImage(w, panel, "Mascot", "pellara_sad", {0, 250}, {210, 210});
        popup.levelText = UiKit::MakeLabel(w, panel, "Level", "Level " + std::to_string(level), {0, 122},
                                           {520, 56}, 42, UiKit::INK)
                              .GetComponent<Engine::Text>();
        UiKit::MakeLabel(w, panel, "Message", "The tide turned too soon!", {0, 76}, {560, 40}, 30,
                         UiKit::INK);
        GameObject& well = UiKit::MakeCentered(w, panel, "GoalWell", {0, -50}, {560, 180});
        // The backdrop takes no pointer input, so it cannot catch taps meant for something else.
        UiKit::AddImage(well, "panel_dark").raycastTarget = false;
        popup.goalGroup = &UiKit::MakeCentered(w, well, "GoalGroup", {0, 4}, {540, 160});

        // A new try with a special jewel already on the board.
        GameObject& offer = UiKit::MakeCentered(w, panel, "BoosterOffer", {0, -220}, {560, 120});
        UiKit::AddImage(offer, "panel_inner").raycastTarget = false;
        // This sprite is a placeholder: Start replaces it with the one drawn, if the parent is a
        // GameScene.
        GameObject& icon = UiKit::MakeImage(w, offer, "BoosterIcon", "LineBooster", {-212, 0}, {96, 96});
        popup.adsBoosterIcon = icon.GetComponent<Engine::Image>();
        UiKit::MakeLabel(w, offer, "Pitch", "Start with this", {-60, 0}, {200, 40}, 28, UiKit::INK);
        PopupWidgets::MakeVideoButton(w, offer, "AdsButton", "button_orange", "Try", {150, 0}, {210, 92},
                                      bind(&LosePopup::OnAdButtonPressed), 38);

        UiKit::MakeTextButton(w, panel, "ReplayButton", "button_green", "Retry", {60, -350}, {280, 112},
                              bind(&LosePopup::OnReplayButtonPressed), 46);
        UiKit::MakeIconButton(w, panel, "HomeButton", "button_home", {-170, -350}, {112, 112},
                              bind(&LosePopup::OnPushedBack));
        return frame.Finish(popup);
    });
}

}  // namespace Veldane::Game::Popups
