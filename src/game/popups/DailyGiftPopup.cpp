/*
 * Shows a single booster and offers one of it for watching a video. Initialize sets both the
 * picture and the type that the video's reward will use, so it has to run before the orange button
 * is pressed. That button leaves its callbacks on the scene and starts the video; the result goes
 * to the scene, and the finished action adds the booster and closes the popup. The Get button
 * simply closes it.
 */
#include "game/popups/DailyGiftPopup.h"

#include "core/BaseScene.h"
#include "core/ResourceManager.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "game/popups/PopupFrame.h"
#include "game/ui/BuyBoosterButton.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

// The type is stored before the image check, so the reward is right even in a layout without an
// icon. Without a resource manager the sprite's plain name is used.
void DailyGiftPopup::Initialize(Common::BoosterType type) {
    boosterType = type;
    if (!boosterIconImage) return;
    const std::string name = UI::BuyBoosterButton::IconSprite(type);
    boosterIconImage->sprite =
        Core::ResourceManager::instance ? Core::ResourceManager::instance->GetCommonSprite(name) : name;
}

void DailyGiftPopup::OnGetButtonPressed() {
    Close();
}

void DailyGiftPopup::OnAdsButtonPressed() {
    Core::BaseScene* scene = parentScene.get();
    if (isClose || !scene) return;
    // Keeps the back key from closing the popup during the video; onReceiveAd turns it on again.
    isCanBack = false;
    Engine::ComponentRef<DailyGiftPopup> self(this);
    Engine::ComponentRef<Core::BaseScene> owner(scene);
    // Runs later from the scene, so the popup and the scene are both checked; if either is gone
    // nothing is added. The type is read at that moment, not copied when the button was pressed.
    scene->adFinishedAction = [self, owner] {
        DailyGiftPopup* p = self.get();
        Core::BaseScene* s = owner.get();
        if (!p || !s) return;
        s->SetBoosterAmount(p->boosterType, 1);
        p->Close();
    };
    scene->onReceiveAd = [self] {
        if (DailyGiftPopup* p = self.get()) p->isCanBack = true;
    };
    // Both callbacks are set before the video starts, so they are ready however soon its result
    // comes.
    Core::AdvertiseManager::StartAdvertiseReward([owner](Core::AdResult result) {
        if (Core::BaseScene* s = owner.get()) s->HandleAdResult(result);
    });
}

void DailyGiftPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "DailyGiftPopUp", {600, 640}, "Daily Gift");
            auto& popup = frame.root->AddComponent<DailyGiftPopup>();
            UiKit::MakeImage(w, *frame.panel, "Glow", "fx_glow", {0, 110}, {300, 300});
            UiKit::MakeImage(w, *frame.panel, "Gift", "daily_gift", {-150, 170}, {110, 110});
            // The icon's sprite is only a starting picture until Initialize puts in the real one.
            Engine::GameObject& icon =
                UiKit::MakeImage(w, *frame.panel, "BoosterIcon", "BoosterLollipop", {0, 110}, {190, 190});
            popup.boosterIconImage = icon.GetComponent<Engine::Image>();
            UiKit::MakeLabel(w, *frame.panel, "Message", "A gift from the harbour master!", {0, -40},
                             {540, 50}, 32, UiKit::INK);
            Engine::ComponentRef<DailyGiftPopup> self(&popup);
            UiKit::MakeTextButton(w, *frame.panel, "GetButton", "button_green", "Get", {-135, -180},
                                  {240, 100}, [self] {
                                      if (DailyGiftPopup* p = self.get()) p->OnGetButtonPressed();
                                  });
            // The spaces before "+1" leave room for the video icon laid over the button's left
            // side, and the 1 matches the amount added in OnAdsButtonPressed.
            Engine::GameObject& ads = UiKit::MakeTextButton(w, *frame.panel, "AdsButton", "button_orange",
                                                            "    +1", {135, -180}, {240, 100}, [self] {
                                                                if (DailyGiftPopup* p = self.get())
                                                                    p->OnAdsButtonPressed();
                                                            });
            UiKit::MakeImage(w, ads, "VideoIcon", "button_video", {-62, 4}, {70, 70});
            // No close button is added to this frame, so the Get button is the one that simply
            // dismisses the popup.
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
