/*
 * Shows a notice with a title, up to two lines of body text and an OK button. SetText wraps the
 * message and spreads it over two single-line labels that the template created.
 */
#include "game/popups/AlertPopup.h"

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupFrame.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

void AlertPopup::SetTitle(const std::string& text) {
    if (titleText) titleText->text = text;
}

namespace {
// Shared by the wrapping and the labels, so lines are broken for the same width and font size they
// are drawn with.
constexpr float kBodyWidth = 500.0f;
constexpr float kBodyFont = 34.0f;
}  // namespace

void AlertPopup::SetText(const std::string& text) {
    // The full text is kept here, even when the labels cannot show it all.
    message = text;
    const std::vector<std::string> lines = UiKit::WrapText(text, kBodyWidth, kBodyFont, 2);
    if (bodyText) bodyText->text = lines.empty() ? std::string() : lines[0];
    // Cleared for a one-line message, or the second line of an earlier one would remain.
    if (bodySecondLine) bodySecondLine->text = lines.size() > 1 ? lines[1] : std::string();
}

void AlertPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "AlertPopup", {580, 400}, "Notice");
            auto& popup = frame.root->AddComponent<AlertPopup>();
            // The frame's own title label is reused, so "Notice" stands until SetTitle replaces
            // it.
            popup.titleText = frame.title;
            popup.bodyText =
                UiKit::MakeLabel(w, *frame.panel, "Body", "", {0, 58}, {kBodyWidth, 50}, kBodyFont, UiKit::INK)
                    .GetComponent<Engine::Text>();
            // Sits 50 below the first line, equal to the label height, so the two lines stack
            // without overlapping.
            popup.bodySecondLine =
                UiKit::MakeLabel(w, *frame.panel, "Body2", "", {0, 8}, {kBodyWidth, 50}, kBodyFont, UiKit::INK)
                    .GetComponent<Engine::Text>();
            Engine::ComponentRef<AlertPopup> self(&popup);
            UiKit::MakeTextButton(w, *frame.panel, "OkButton", "button_green", "OK", {0, -100}, {260, 100},
                                  [self] {
                                      if (AlertPopup* p = self.get()) p->OnButtonPressed();
                                  });
            frame.AddCloseButton(w, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
