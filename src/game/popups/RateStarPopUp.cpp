/*
 * Shows five star buttons and turns one press into a rating. The template wires each button to
 * OnStarPressed with its index; the first valid press locks the popup, lights the stars and starts
 * RateRoutine, which waits, may open the rating link, and closes the popup.
 */
#include "game/popups/RateStarPopUp.h"

#include "core/UiKit.h"
#include "define/Links.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "game/popups/PopupFrame.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

void RateStarPopUp::OnStarPressed(int starIndex) {
    // Indices run from 0 to 4, and anything outside is ignored, as is a press once the popup is
    // closing.
    if (isClose || rated || starIndex < 0 || starIndex >= static_cast<int>(stars.size())) return;
    rated = true;
    isCanBack = false;
    for (int i = 0; i <= starIndex; ++i)
        if (stars[static_cast<size_t>(i)]) stars[static_cast<size_t>(i)]->sprite = activeStarSprite;
    StartRoutine(RateRoutine(starIndex));
}

// `starIndex` is taken by value, so the coroutine keeps its own copy across the wait.
Engine::Routine RateStarPopUp::RateRoutine(int starIndex) {
    co_await Engine::WaitRealSeconds{0.5f};
    // The index is zero-based: 3 is the fourth star, so one to three stars just close the popup.
    if (starIndex > 2) Engine::Device::Current().OpenUrl(Define::Links::RATE_GAME);
    Close();
}

void RateStarPopUp::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "RateStarPopUp", {620, 540}, "Rate Us");
            auto& popup = frame.root->AddComponent<RateStarPopUp>();
            UiKit::MakeImage(w, *frame.panel, "Mascot", "pellara_cheer", {0, 105}, {180, 180});
            UiKit::MakeLabel(w, *frame.panel, "Ask", "Enjoying the voyage?", {0, -5}, {540, 50}, 36,
                             UiKit::INK);
            UiKit::MakeLabel(w, *frame.panel, "Hint", "Tap a star to rate Veldane", {0, -50}, {540, 40}, 28,
                             UiKit::INK);
            Engine::ComponentRef<RateStarPopUp> self(&popup);
            // The stars sit at x -200, -100, 0, 100 and 200; being 92 wide, they leave gaps of 8.
            // The callback copies `i`, so each button keeps its own index.
            for (int i = 0; i < 5; ++i) {
                Engine::GameObject& star =
                    UiKit::MakeIconButton(w, *frame.panel, "Star" + std::to_string(i + 1), "star_empty",
                                          {-200.0f + 100.0f * i, -150}, {92, 92}, [self, i] {
                                              if (RateStarPopUp* p = self.get()) p->OnStarPressed(i);
                                          });
                popup.stars[static_cast<size_t>(i)] = star.GetComponent<Engine::Image>();
            }
            frame.AddCloseButton(w, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
