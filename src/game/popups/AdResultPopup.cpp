/*
 * Shows a short subject and explanation with an OK button that closes the popup. The template
 * creates both labels empty and stores them in the popup; the caller then supplies the wording
 * through SetTexts.
 */
#include "game/popups/AdResultPopup.h"

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupFrame.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

// Works once the template has set the label pointers. Before that the text is dropped without
// notice, as neither string is kept.
void AdResultPopup::SetTexts(const std::string& subject, const std::string& content) {
    if (subjectText) subjectText->text = subject;
    if (contentText) contentText->text = content;
}

void AdResultPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            // No overlay comes with this popup, so it brings its own dimmed backdrop.
            PopupFrame frame = PopupFrame::Begin(w, parent, "LoadAdsFailPopUp", {560, 420}, "", true);
            auto& popup = frame.root->AddComponent<AdResultPopup>();
            popup.subjectText =
                UiKit::MakeLabel(w, *frame.panel, "Subject", "", {0, 110}, {500, 70}, 48, UiKit::INK)
                    .GetComponent<Engine::Text>();
            popup.contentText =
                UiKit::MakeLabel(w, *frame.panel, "Content", "", {0, 20}, {500, 60}, 32, UiKit::INK)
                    .GetComponent<Engine::Text>();
            // The callback checks this reference before use, so a press does nothing once get()
            // yields null.
            Engine::ComponentRef<AdResultPopup> self(&popup);
            UiKit::MakeTextButton(w, *frame.panel, "OkButton", "button_green", "OK", {0, -115}, {260, 100},
                                  [self] {
                                      if (AdResultPopup* p = self.get()) p->Close();
                                  });
            // No corner close button is added here, which leaves OK as the button that dismisses
            // the popup.
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
