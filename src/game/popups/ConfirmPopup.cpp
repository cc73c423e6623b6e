/*
 * Asks a yes-or-no question and reports the answer through a callback. Ask fills the texts and
 * stores the callback; the buttons and the onClose listener added in Start all lead to Answer,
 * which empties the stored callback before calling it. The first route to reach Answer decides,
 * and later ones find nothing to call.
 */
#include "game/popups/ConfirmPopup.h"

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupFrame.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

namespace {
constexpr float kBodyWidth = 500.0f;
constexpr float kBodyFont = 32.0f;
}  // namespace

// A second Ask replaces the stored callback without calling the earlier one.
void ConfirmPopup::Ask(const std::string& title, const std::string& question, const std::string& yesLabel,
                       std::function<void(bool yes)> answer) {
    if (titleText) titleText->text = title;
    if (yesText) yesText->text = yesLabel;
    const std::vector<std::string> lines = UiKit::WrapText(question, kBodyWidth, kBodyFont, 3);
    // All three labels are written even for a shorter question, so no line of an earlier one stays
    // on screen.
    for (size_t i = 0; i < 3; ++i)
        if (bodyLines[i]) bodyLines[i]->text = i < lines.size() ? lines[i] : std::string();
    onAnswer = std::move(answer);
}

void ConfirmPopup::Start() {
    Popup::Start();
    // The close button and the back key say no.
    onClose.AddListener([this] { Answer(false); });
}

// The answer must come before Close: the onClose listener answers no, and would get in first if
// the order were turned round.
void ConfirmPopup::OnYesPressed() {
    Answer(true);
    Close();
}

void ConfirmPopup::OnNoPressed() {
    Answer(false);
    Close();
}

// Swapping before the call also means that a callback which itself closes the popup cannot be
// entered again.
void ConfirmPopup::Answer(bool yes) {
    std::function<void(bool)> answer;
    answer.swap(onAnswer);  // once only, whatever closes the popup afterwards
    if (answer) answer(yes);
}

void ConfirmPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "ConfirmPopup", {600, 480}, "Confirm");
            auto& popup = frame.root->AddComponent<ConfirmPopup>();
            // The frame's own title label is reused, so Ask overwrites "Confirm".
            popup.titleText = frame.title;
            // The lines sit at y = 90, 46 and 2, one label height of 44 apart.
            for (int i = 0; i < 3; ++i)
                popup.bodyLines[i] =
                    UiKit::MakeLabel(w, *frame.panel, "Body" + std::to_string(i), "",
                                     {0, 90.0f - 44.0f * static_cast<float>(i)}, {kBodyWidth, 44}, kBodyFont,
                                     UiKit::INK)
                        .GetComponent<Engine::Text>();
            Engine::ComponentRef<ConfirmPopup> self(&popup);
            Engine::GameObject& yes = UiKit::MakeTextButton(w, *frame.panel, "YesButton", "button_green", "Buy",
                                                            {-135, -130}, {240, 100}, [self] {
                                                                if (ConfirmPopup* p = self.get()) p->OnYesPressed();
                                                            });
            // The label was made inside the button, so it is fetched from there to let Ask replace
            // "Buy".
            popup.yesText = yes.GetComponentInChildren<Engine::Text>();
            UiKit::MakeTextButton(w, *frame.panel, "NoButton", "button_red", "Cancel", {135, -130}, {240, 100},
                                  [self] {
                                      if (ConfirmPopup* p = self.get()) p->OnNoPressed();
                                  });
            frame.AddCloseButton(w, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
