/*
 * Builds the quit dialog and hands its two buttons to the device: one quits, the other opens a
 * page of games. RegisterTemplate stores a builder under TEMPLATE_PATH; that builder makes the
 * frame first, because the mascot, the question and both buttons are children of its panel, and
 * finishes the frame last.
 */
#include "game/popups/GameQuitPopup.h"

#include "core/UiKit.h"
#include "define/Links.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/popups/PopupFrame.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

void GameQuitPopup::OnQuitButtonPressed() {
    Engine::Device::Current().Quit();
}

void GameQuitPopup::OnMoreGameButtonPressed() {
    Engine::Device::Current().OpenUrl(Define::Links::MORE_GAMES);
}

void GameQuitPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "GameQuitPopUp", {600, 520}, "Leave Port?");
            auto& popup = frame.root->AddComponent<GameQuitPopup>();
            UiKit::MakeImage(w, *frame.panel, "Mascot", "pellara_sad", {0, 80}, {200, 200});
            UiKit::MakeLabel(w, *frame.panel, "Question", "The treasure will wait for you.", {0, -45},
                             {540, 50}, 32, UiKit::INK);
            // The button callbacks hold this reference instead of a raw pointer: when it yields
            // null, the press does nothing.
            Engine::ComponentRef<GameQuitPopup> self(&popup);
            // Two 250-wide buttons centred at -135 and 135 leave a gap of 20 between them.
            UiKit::MakeTextButton(
                w, *frame.panel, "MoreGamesButton", "button_blue", "More Games", {-135, -160}, {250, 100},
                [self] {
                    if (GameQuitPopup* p = self.get()) p->OnMoreGameButtonPressed();
                },
                32);
            UiKit::MakeTextButton(w, *frame.panel, "QuitButton", "button_red", "Quit", {135, -160},
                                  {250, 100}, [self] {
                                      if (GameQuitPopup* p = self.get()) p->OnQuitButtonPressed();
                                  });
            frame.AddCloseButton(w, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
