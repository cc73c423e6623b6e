/*
 * Changes scene through the nearest controller that can show a transition, looking up the parents
 * first, then among known scene names.
 */
#include "core/SceneTransition.h"

#include "core/BaseScene.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Core {

void SceneTransition::PerformTransition() {
    // The walk starts at this object itself, so a controller on the same object is found first.
    for (Engine::Transform* t = &transform(); t; t = t->parent())
        if (auto* owner = t->gameObject().GetComponent<BaseScene>()) {
            owner->CreateSceneTransition(scene);
            return;
        }
    // The controller usually sits beside the canvas rather than above the button.
    for (const char* name : {"HomeScene", "LevelScene", "GameScene"})
        if (Engine::GameObject* o = world().Find(name))
            if (auto* owner = o->GetComponent<BaseScene>()) {
                owner->CreateSceneTransition(scene);
                return;
            }
    // With no controller found, the scene loads without a wave.
    LoadLevel();
}

void SceneTransition::LoadLevel() {
    world().LoadScene(scene);
}

}  // namespace Veldane::Core
