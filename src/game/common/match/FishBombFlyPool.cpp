/*
 * Sets up one object pool for each jewel colour's flying fish and hands them out by colour. Awake
 * registers each colour's template, makes a child object that holds the pool, and then fills the
 * lookup array; until it has run, every lookup gives null.
 */
#include "game/common/match/FishBombFlyPool.h"

#include <string>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "game/common/match/FishMove.h"

namespace Veldane::Game::Common {

namespace {
// The order must match byColor in Awake. Each index is one below the pool's slot in
// fishBombFlyPools: Cyan is 2 here and sits in slot 3.
constexpr const char* kColorNames[] = {"Blue", "Green", "Cyan", "Purple", "Red", "Yellow"};

std::string TemplatePath(int colorIndex) {
    return std::string("FishFly/") + kColorNames[colorIndex] + "Fish";
}

void RegisterFishTemplate(Engine::World& world, int colorIndex) {
    const std::string path = TemplatePath(colorIndex);
    // The fish wears its bomb's picture; the sprite sits on a child so the flight moves the root.
    const std::string sprite = std::string(kColorNames[colorIndex]) + "FishBomb";
    // The strings are captured by value, because the factory can be called after this function's
    // locals are gone.
    world.RegisterTemplate(
        path, [path, sprite](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            Engine::GameObject& root = w.CreateObject(path, parent);
            Engine::GameObject& child = w.CreateObject("Sprite", &root);
            auto& r = child.AddComponent<Engine::SpriteRenderer>();
            r.sprite = sprite;
            r.size = {0.9f, 0.9f};
            r.sortingLayer = GameBoard::SORTING_LAYER;
            r.sortingOrder = GameBoard::SORT_EFFECT;
            root.AddComponent<FishMove>().spriteRenderer = &r;
            return root;
        });
}
}  // namespace

void FishBombFlyPool::Awake() {
    // This follows kColorNames, not the order in which the header declares the members; a mismatch
    // would put one colour's fish into another colour's pool.
    Core::ObjectPool** byColor[] = {&blueFishFlyPool,   &greenFishFlyPool, &cyanFishFlyPool,
                                    &purpleFishFlyPool, &redFishFlyPool,   &yellowFishFlyPool};
    for (int i = 0; i < 6; ++i) {
        RegisterFishTemplate(world(), i);
        const std::string path = TemplatePath(i);
        Engine::GameObject& holder = world().CreateObject(path, &gameObject());
        *byColor[i] = &holder.AddComponent<Core::ObjectPool>(path, 0);
    }
    fishBombFlyPools = {nullptr,           blueFishFlyPool, greenFishFlyPool, cyanFishFlyPool,
                        purpleFishFlyPool, redFishFlyPool,  yellowFishFlyPool};
}

// The range check also covers values cast from outside the enum, so the array is never read out of
// bounds.
Core::ObjectPool* FishBombFlyPool::GetFishFlyPoos(TileColor color) const {
    const int index = static_cast<int>(color);
    return index >= 1 && index <= 6 ? fishBombFlyPools[static_cast<size_t>(index)] : nullptr;
}

// Slot 0 is null by design, hence the test; before Awake this does nothing.
void FishBombFlyPool::ResetPools() {
    for (Core::ObjectPool* pool : fishBombFlyPools)
        if (pool) pool->Reset();
}

}  // namespace Veldane::Game::Common
