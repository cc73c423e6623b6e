/*
 * Keeps one object pool of flying goal icons per goal index and lends the icons out. CreatePool
 * registers the icon template when the world lacks it, adds pools up to the index and stores the
 * goal's sprite name; Take then fetches an icon and gives it that sprite. Pools and names are
 * separate lists sharing one index, so they must grow together, and ResetPools blanks the names
 * without shortening either list.
 */
#include "game/common/match/MissionPickPool.h"

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "game/common/match/MissionPick.h"

namespace Veldane::Game::Common {

namespace {
constexpr float kIconSize = 0.8f;  // world units: a little under one cell
}

void MissionPickPool::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        MISSION_PICK_TEMPLATE, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            Engine::GameObject& root = w.CreateObject("MissionPick", parent);
            auto& sprite = root.AddComponent<Engine::SpriteRenderer>();
            sprite.size = {kIconSize, kIconSize};
            sprite.sortingLayer = GameBoard::SORTING_LAYER;
            sprite.sortingOrder = GameBoard::SORT_MARKER + 1;  // above every piece and effect
            root.AddComponent<MissionPick>().spriteRenderer = &sprite;
            return root;
        });
}

bool MissionPickPool::HasGameSprite(const std::string& spriteName) {
    return !spriteName.empty() && Engine::Resources::Exists("Sprites/" + spriteName, {".svg", ".png"});
}

// Adds pools but never removes one, with a name slot for each. Asking for index 2 on an empty list
// makes pools 0, 1 and 2, and the first two have an empty sprite name until their own CreatePool.
void MissionPickPool::EnsurePools(int count) {
    while (poolCount() < count) {
        const std::string name = "MissionPickPool" + std::to_string(poolCount());
        Engine::GameObject& holder = world().CreateObject(name, &gameObject());
        missionPickPools.push_back(&holder.AddComponent<Core::ObjectPool>(MISSION_PICK_TEMPLATE, 0));
        spriteNames.emplace_back();
    }
}

void MissionPickPool::CreatePool(int index, const std::string& spriteName, int initialSize) {
    if (index < 0) return;
    if (!world().HasTemplate(MISSION_PICK_TEMPLATE)) RegisterTemplate(world());
    EnsurePools(index + 1);
    if (!HasGameSprite(spriteName)) return;
    spriteNames[static_cast<size_t>(index)] = spriteName;
    Core::ObjectPool* pool = missionPickPools[static_cast<size_t>(index)];
    // The first non-zero size given to a pool stays; later calls for the same index leave it
    // alone.
    if (pool->initialSize == 0) pool->initialSize = initialSize;
    pool->Initialize();
}

MissionPick* MissionPickPool::Take(int index) {
    if (index < 0 || index >= poolCount()) return nullptr;
    Engine::GameObject* o = missionPickPools[static_cast<size_t>(index)]->GetObject();
    auto* pick = o ? o->GetComponent<MissionPick>() : nullptr;
    if (!pick) return nullptr;
    pick->random = random;
    // Set on each take, because a pool kept through ResetPools may now serve a different sprite.
    if (pick->spriteRenderer) pick->spriteRenderer->sprite = spriteNames[static_cast<size_t>(index)];
    return pick;
}

void MissionPickPool::ResetPools() {
    for (Core::ObjectPool* pool : missionPickPools) pool->Reset();
    for (std::string& name : spriteNames) name.clear();
}

}  // namespace Veldane::Game::Common
