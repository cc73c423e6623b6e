/*
 * Builds the shared shell of a popup in two halves. Begin makes an inactive root with a board and
 * optional backdrop and ribbon, the caller adds its popup component and content, and Finish
 * attaches the open and close tweens and activates the root. AddCloseButton belongs between the
 * two, since it needs the board that Begin stored in the frame.
 */
#include "game/popups/PopupFrame.h"

#include "core/Popup.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/TweenAlphaCanvas.h"
#include "presentation/TweenScaler.h"

namespace Veldane::Game::Popups {

using Core::UiKit;
using Engine::GameObject;

PopupFrame PopupFrame::Begin(Engine::World& world, GameObject* parent, const std::string& name,
                             Engine::Vec2 panelSize, const std::string& title, bool ownBackdrop) {
    PopupFrame frame;
    GameObject& root = parent ? UiKit::MakeStretch(world, *parent, name) : world.CreateObject(name);
    // MakeStretch is used only when there is a parent, so a root created straight in the world
    // gets its stretched rect here.
    if (!parent) root.AddComponent<Engine::RectTransform>().Stretch();
    root.SetActive(false);
    root.AddComponent<Engine::CanvasGroup>();
    frame.root = &root;
    if (ownBackdrop)
        UiKit::AddImage(UiKit::MakeStretch(world, root, "Backdrop"), "", Engine::Color::Hex(0x000000, 0.6f));
    GameObject& panel = UiKit::MakeCentered(world, root, "Panel", {0, 0}, panelSize);
    UiKit::AddImage(panel, "panel_popup");
    frame.panel = &panel;
    // With an empty title no ribbon is made and `frame.title` stays null. The ribbon straddles the
    // board's top edge: on a 300 high board its centre is at y 144, so it spans 84 to 204 while
    // the edge is at 150.
    if (!title.empty()) {
        GameObject& ribbon = UiKit::MakeCentered(world, panel, "Ribbon", {0, panelSize.y * 0.5f - 6.0f},
                                                 {panelSize.x + 60.0f, 120.0f});
        UiKit::AddImage(ribbon, "panel_ribbon").raycastTarget = false;
        GameObject& label = UiKit::MakeLabel(world, ribbon, "Title", title, {0, 6}, {panelSize.x - 80.0f, 70},
                                             46, UiKit::CREAM, true);
        frame.title = label.GetComponent<Engine::Text>();
    }
    return frame;
}

void PopupFrame::AddCloseButton(Engine::World& world, Core::Popup& popup) const {
    // The size is read back from the board, so the button follows the size given to Begin: a 620
    // by 540 board puts it at (290, 280).
    const Engine::Vec2 size = panel->GetComponent<Engine::RectTransform>()->sizeDelta;
    Engine::ComponentRef<Core::Popup> target(&popup);
    UiKit::MakeIconButton(world, *panel, "CloseButton", "button_close",
                          {size.x * 0.5f - 20.0f, size.y * 0.5f + 10.0f}, {90, 90}, [target] {
                              if (Core::Popup* p = target.get()) p->Close();
                          });
}

GameObject& PopupFrame::Finish(Core::Popup& popup) const {
    auto& grow = panel->AddComponent<Presentation::TweenScaler>();
    grow.isEnableRun = true;
    grow.startScale() = {0.7f, 0.7f};
    grow.target() = {1.0f, 1.0f};
    grow.tweenTime = 0.3f;
    grow.tweenType = Engine::Ease::OutBack;
    auto& fadeIn = root->AddComponent<Presentation::TweenAlphaCanvas>();
    fadeIn.isEnableRun = true;
    fadeIn.startAlpha() = 0.0f;
    fadeIn.toAlpha() = 1.0f;
    fadeIn.tweenTime = 0.15f;

    // The closing pair leaves `isEnableRun` unset, unlike the opening pair, and is handed over
    // through `onCloseTweenHandlers`.
    auto& shrink = panel->AddComponent<Presentation::TweenScaler>();
    shrink.startScale() = {1.0f, 1.0f};
    shrink.target() = {0.6f, 0.6f};
    shrink.tweenTime = 0.18f;
    shrink.tweenType = Engine::Ease::InBack;
    auto& fadeOut = root->AddComponent<Presentation::TweenAlphaCanvas>();
    fadeOut.startAlpha() = 1.0f;
    fadeOut.toAlpha() = 0.0f;
    fadeOut.tweenTime = 0.18f;

    popup.onOpenTweenHandlers = {&grow, &fadeIn};
    popup.onCloseTweenHandlers = {&shrink, &fadeOut};
    popup.destroyDelay = 0.25f;  // just past the close steps
    // Activation comes last, after the handler lists and delay are filled in.
    root->SetActive(true);
    return *root;
}

}  // namespace Veldane::Game::Popups
