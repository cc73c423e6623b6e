/*
 * Shows a short notice that animates its trailing dots and closes itself. Start launches two
 * independent routines: CountDots rewrites the label, and CloseLater alone decides when the popup
 * goes.
 */
#include "game/popups/RegenLevelPopup.h"

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupFrame.h"

namespace Veldane::Game::Popups {

namespace {
// The first entry is also the label's initial text, so the first step of CountDots causes no
// visible jump.
constexpr const char* kTexts[] = {"Regenerating level.", "Regenerating level..", "Regenerating level..."};
}  // namespace

void RegenLevelPopup::Start() {
    Popup::Start();
    StartRoutine(CountDots());
    StartRoutine(CloseLater());
}

Engine::Routine RegenLevelPopup::CountDots() {
    // Each round lasts three times DOT_SECONDS. The number of rounds is bounded, and once they run
    // out the label stays on the line with three dots.
    for (int round = 0; round < MAX_DOT_ROUNDS; ++round) {
        for (const char* line : kTexts) {
            if (text) text->text = line;
            co_await Engine::WaitSeconds{DOT_SECONDS};
        }
    }
}

Engine::Routine RegenLevelPopup::CloseLater() {
    co_await Engine::WaitSeconds{autoKillTime};
    Close();
}

void RegenLevelPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            // Opened without an overlay, so it brings its own dimmed backdrop.
            PopupFrame frame = PopupFrame::Begin(w, parent, "RegenLevelPopup", {560, 300}, "No Moves", true);
            auto& popup = frame.root->AddComponent<RegenLevelPopup>();
            Engine::GameObject& label = Core::UiKit::MakeLabel(w, *frame.panel, "Text", kTexts[0], {0, -20},
                                                               {500, 60}, 34, Core::UiKit::INK);
            popup.text = label.GetComponent<Engine::Text>();
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
