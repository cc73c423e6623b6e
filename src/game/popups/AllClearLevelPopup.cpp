/*
 * Builds a fixed message panel and opens the games link when its blue button is pressed.
 * RegisterTemplate gives the world a builder that begins the frame, adds the popup component to
 * its root, fills the panel and finishes the frame; the button later calls back into that
 * component. The texts and picture are set in the builder, so nothing has to be filled in
 * afterwards.
 */
#include "game/popups/AllClearLevelPopup.h"

#include "core/UiKit.h"
#include "define/Links.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/popups/PopupFrame.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

void AllClearLevelPopup::OnButtonPressed() {
    Engine::Device::Current().OpenUrl(Define::Links::MORE_GAMES);
    Close();
}

void AllClearLevelPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "AllClearLevelsPopUp", {600, 600}, "All Clear!");
            auto& popup = frame.root->AddComponent<AllClearLevelPopup>();
            UiKit::MakeImage(w, *frame.panel, "Chest", "coin_chest", {0, 110}, {240, 210});
            UiKit::MakeLabel(w, *frame.panel, "Line1", "Every sea is charted!", {0, -30}, {540, 50}, 36,
                             UiKit::INK);
            UiKit::MakeLabel(w, *frame.panel, "Line2", "New waters are on their way.", {0, -80}, {540, 44},
                             30, UiKit::INK);
            // The button holds a ComponentRef, not a plain pointer, so a press that comes once the
            // popup is gone finds null and does nothing.
            Engine::ComponentRef<AllClearLevelPopup> self(&popup);
            UiKit::MakeTextButton(
                w, *frame.panel, "MoreGamesButton", "button_blue", "More Games", {0, -190}, {300, 100},
                [self] {
                    if (AllClearLevelPopup* p = self.get()) p->OnButtonPressed();
                },
                34);
            frame.AddCloseButton(w, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
