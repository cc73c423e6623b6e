/*
 * Builds a toast, holds it on screen and fades it out. Show clears earlier toasts from the canvas
 * and assembles the new one; Start launches Run, which waits, fades the whole group and destroys
 * the object.
 */
#include "core/Toast.h"

#include <vector>

#include "core/BaseScene.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Veldane::Core {

Toast* Toast::Show(BaseScene& scene, const std::string& text, float lift) {
    Engine::GameObject* parent = scene.canvasTm;
    if (!parent) return nullptr;
    Engine::World& world = scene.world();
    // Held by value, so the loop does not depend on the parent's own list while children are
    // destroyed.
    const std::vector<Engine::Transform*> children = parent->transform().children();
    for (Engine::Transform* child : children)
        if (child->gameObject().GetComponent<Toast>()) world.Destroy(child->gameObject());
    Engine::GameObject& root =
        UiKit::MakeRect(world, *parent, "Toast", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, lift}, {680, 84});
    // Inactive until the label is set, so the toast is only activated once complete.
    root.SetActive(false);
    auto& group = root.AddComponent<Engine::CanvasGroup>();
    group.blocksRaycasts = false;
    UiKit::AddImage(root, "panel_dark").raycastTarget = false;
    auto& toast = root.AddComponent<Toast>();
    Engine::GameObject& label = UiKit::MakeStretch(world, root, "Text", 12.0f);
    toast.label = &UiKit::AddText(label, text, 28, UiKit::CREAM);
    root.SetActive(true);
    return &toast;
}

void Toast::Start() {
    StartRoutine(Run());
}

Engine::Routine Toast::Run() {
    co_await Engine::WaitRealSeconds{SHOW_SECONDS};
    auto* group = gameObject().GetComponent<Engine::CanvasGroup>();
    // Unscaled time keeps the fade independent of the game's time scale; at t = 0.1 the alpha is 1
    // - 0.1 / 0.4 = 0.75.
    for (float t = 0.0f; t < FADE_SECONDS; t += world().time().unscaledDeltaTime) {
        if (group) group->alpha = 1.0f - t / FADE_SECONDS;
        co_await Engine::NextFrame{};
    }
    world().Destroy(gameObject());
}

}  // namespace Veldane::Core
