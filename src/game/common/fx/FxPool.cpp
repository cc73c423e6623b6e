/*
 * Creates one object pool per effect, hands out the right pool for a jewel colour, line direction
 * or block type, and spawns effects from it. Awake fills the pool fields from the kEntries table
 * and then copies them into arrays indexed by enum value, so it has to run before the getters are
 * of use. A getter returns null where a value has no effect, and Spawn accepts null and does
 * nothing, so callers can pass one straight to the other. The same table tells
 * RegisterEffectTemplates which templates to register.
 */
#include "game/common/fx/FxPool.h"

#include <string>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/fx/BoardFx.h"

namespace Veldane::Game::Common {

namespace {
// Each row ties a pool field to its template path. A new effect needs a field, a row here and a
// recipe under the same path. The size is part of the type: too many rows fail to compile, but too
// few leave blank ones at the end that Awake would still walk.
const std::array<FxPool::Entry, 53> kEntries = {{
    {&FxPool::spawnParticles, "Fx/SpawnParticles"},
    {&FxPool::blueJewelExplosion, "Fx/BlueJewelExplosion"},
    {&FxPool::greenJewelExplosion, "Fx/GreenJewelExplosion"},
    {&FxPool::cyanJewelExplosion, "Fx/CyanJewelExplosion"},
    {&FxPool::purpleJewelExplosion, "Fx/PurpleJewelExplosion"},
    {&FxPool::redJewelExplosion, "Fx/RedJewelExplosion"},
    {&FxPool::yellowJewelExplosion, "Fx/YellowJewelExplosion"},
    {&FxPool::randomJewelParticle, "Fx/RandomJewelParticle"},
    {&FxPool::blueHorizontalExplosion, "Fx/BlueHorizontalExplosion"},
    {&FxPool::blueVerticalExplosion, "Fx/BlueVerticalExplosion"},
    {&FxPool::cyanHorizontalExplosion, "Fx/CyanHorizontalExplosion"},
    {&FxPool::cyanVerticalExplosion, "Fx/CyanVerticalExplosion"},
    {&FxPool::greenHorizontalExplosion, "Fx/GreenHorizontalExplosion"},
    {&FxPool::greenVerticalExplosion, "Fx/GreenVerticalExplosion"},
    {&FxPool::purpleHorizontalExplosion, "Fx/PurpleHorizontalExplosion"},
    {&FxPool::purpleVerticalExplosion, "Fx/PurpleVerticalExplosion"},
    {&FxPool::redHorizontalExplosion, "Fx/RedHorizontalExplosion"},
    {&FxPool::redVerticalExplosion, "Fx/RedVerticalExplosion"},
    {&FxPool::yellowHorizontalExplosion, "Fx/YellowHorizontalExplosion"},
    {&FxPool::yellowVerticalExplosion, "Fx/YellowVerticalExplosion"},
    {&FxPool::blueHorizontalCrashExplosion, "Fx/BlueHorizontalCrashExplosion"},
    {&FxPool::blueVerticalCrashExplosion, "Fx/BlueVerticalCrashExplosion"},
    {&FxPool::cyanHorizontalCrashExplosion, "Fx/CyanHorizontalCrashExplosion"},
    {&FxPool::cyanVerticalCrashExplosion, "Fx/CyanVerticalCrashExplosion"},
    {&FxPool::greenHorizontalCrashExplosion, "Fx/GreenHorizontalCrashExplosion"},
    {&FxPool::greenVerticalCrashExplosion, "Fx/GreenVerticalCrashExplosion"},
    {&FxPool::purpleHorizontalCrashExplosion, "Fx/PurpleHorizontalCrashExplosion"},
    {&FxPool::purpleVerticalCrashExplosion, "Fx/PurpleVerticalCrashExplosion"},
    {&FxPool::redHorizontalCrashExplosion, "Fx/RedHorizontalCrashExplosion"},
    {&FxPool::redVerticalCrashExplosion, "Fx/RedVerticalCrashExplosion"},
    {&FxPool::yellowHorizontalCrashExplosion, "Fx/YellowHorizontalCrashExplosion"},
    {&FxPool::yellowVerticalCrashExplosion, "Fx/YellowVerticalCrashExplosion"},
    {&FxPool::crashJewelExplosion, "Fx/CrashJewelExplosion"},
    {&FxPool::crashCrashExplosion, "Fx/CrashCrashExplosion"},
    {&FxPool::colorBombExplosion, "Fx/ColorBombExplosion"},
    {&FxPool::colorBombStartPool, "Fx/ColorBombStartPool"},
    {&FxPool::colorBombHitPool, "Fx/ColorBombHitPool"},
    {&FxPool::colorBombMergePool, "Fx/ColorBombMergePool"},
    {&FxPool::honeyExplosion, "Fx/HoneyExplosion"},
    {&FxPool::iceExplosion, "Fx/IceExplosion"},
    {&FxPool::chainExplosion, "Fx/ChainExplosion"},
    {&FxPool::syrupExplosion, "Fx/SyrupExplosion"},
    {&FxPool::dustExplosion, "Fx/DustExplosion"},
    {&FxPool::barrelExplosion, "Fx/BarrelExplosion"},
    {&FxPool::orangeExplosion, "Fx/OrangeExplosion"},
    {&FxPool::woodenBoxExplosion, "Fx/WoodenBoxExplosion"},
    {&FxPool::crystalExplosion, "Fx/CrystalExplosion"},
    {&FxPool::pearlGetParticle, "Fx/PearlGetParticle"},
    {&FxPool::silverCoinParticle, "Fx/SilverCoinParticle"},
    {&FxPool::collectableExplosion, "Fx/CollectableExplosion"},
    {&FxPool::complimentTextPool, "Fx/ComplimentTextPool"},
    {&FxPool::missionCountParticle, "Fx/MissionCountParticle"},
    {&FxPool::colorbombLaserParticle, "Fx/ColorbombLaserParticle"},
}};

// Looks a pool up by the enum's numeric value. A value below 0 or past the end gives null instead
// of reading outside the array, so an enum that outgrows its list simply shows no effect.
template <size_t N, class E>
Core::ObjectPool* At(const std::array<Core::ObjectPool*, N>& list, E value) {
    const int index = static_cast<int>(value);
    return index >= 0 && index < static_cast<int>(N) ? list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

const std::array<FxPool::Entry, 53>& FxPool::Entries() { return kEntries; }

// The fields must be filled before the arrays below, which copy the pointers as they are at that
// moment.
void FxPool::Awake() {
    for (const Entry& e : kEntries) {
        const std::string path(e.templatePath);
        Engine::GameObject& holder = world().CreateObject(path, &gameObject());
        // Writes through the row's member pointer, so the loop needs no code of its own for each
        // effect.
        this->*(e.field) = &holder.AddComponent<Core::ObjectPool>(path, 0);
    }
    // A slot's position is the enum's value, with 0 meaning no effect: colour value 1 gives blue,
    // 2 green, 3 cyan. The line rows in kEntries run blue, cyan, green, so their order can't be
    // copied here.
    candyExplosions = {nullptr, blueJewelExplosion, greenJewelExplosion, cyanJewelExplosion,
                       purpleJewelExplosion, redJewelExplosion, yellowJewelExplosion};
    horizontalExplosions = {nullptr, blueHorizontalExplosion, greenHorizontalExplosion, cyanHorizontalExplosion,
                            purpleHorizontalExplosion, redHorizontalExplosion, yellowHorizontalExplosion};
    verticalExplosions = {nullptr, blueVerticalExplosion, greenVerticalExplosion, cyanVerticalExplosion,
                          purpleVerticalExplosion, redVerticalExplosion, yellowVerticalExplosion};
    horizontalCrashExplosions = {nullptr, blueHorizontalCrashExplosion, greenHorizontalCrashExplosion,
                                 cyanHorizontalCrashExplosion, purpleHorizontalCrashExplosion,
                                 redHorizontalCrashExplosion, yellowHorizontalCrashExplosion};
    verticalCrashExplosions = {nullptr, blueVerticalCrashExplosion, greenVerticalCrashExplosion,
                               cyanVerticalCrashExplosion, purpleVerticalCrashExplosion,
                               redVerticalCrashExplosion, yellowVerticalCrashExplosion};
    // Neighbouring values share a pool: 2 and 3 both break as syrup, 4 and 5 both as dust.
    elementExplosions = {nullptr, honeyExplosion, syrupExplosion, syrupExplosion, dustExplosion, dustExplosion};
    // Shared in pairs too: 1 and 2 are ice, 3 and 4 are chain.
    forwardElementExplosions = {nullptr, iceExplosion, iceExplosion, chainExplosion, chainExplosion};
    // Crystals show their effect only when switched off; lamps and the other states show none.
    specialBlockExplosions = {nullptr,           barrelExplosion, barrelExplosion,  orangeExplosion,
                              woodenBoxExplosion, woodenBoxExplosion, nullptr,        crystalExplosion,
                              nullptr,           nullptr,         nullptr,          pearlGetParticle,
                              nullptr,           silverCoinParticle};
}

// Resets the pools in place without replacing them, so the pointers in the lookup arrays still
// hold. A field with no pool is skipped.
void FxPool::ResetPools() {
    for (const Entry& e : kEntries)
        if (Core::ObjectPool* pool = this->*(e.field)) pool->Reset();
}

Core::ObjectPool* FxPool::GetCandyExplosionPool(TileColor color) const { return At(candyExplosions, color); }

// Any direction other than Vertical takes the horizontal list.
Core::ObjectPool* FxPool::GetLineExplosionPool(LineDirection direction, TileColor color) const {
    return direction == LineDirection::Vertical ? At(verticalExplosions, color) : At(horizontalExplosions, color);
}

Core::ObjectPool* FxPool::GetLineCrashExplosionPool(LineDirection direction, TileColor color) const {
    return direction == LineDirection::Vertical ? At(verticalCrashExplosions, color)
                                                : At(horizontalCrashExplosions, color);
}

Core::ObjectPool* FxPool::GetElementExplosion(ElementType type) const { return At(elementExplosions, type); }

Core::ObjectPool* FxPool::GetForwardElementExplosion(ForwardElementType type) const {
    return At(forwardElementExplosions, type);
}

// Null is an ordinary answer here: 0, 6, 8 to 10 and 12 have no effect, while 7 gives the crystal
// pool and 13 the silver coin.
Core::ObjectPool* FxPool::GetSpecialBlockExplosion(SpecialBlockType type) const {
    return At(specialBlockExplosions, type);
}

// Stores the corners as given, without sorting them, and raises the flag that tells set bounds
// from ones never given.
void FxPool::SetBoardBounds(Engine::Vec2 min, Engine::Vec2 max) {
    hasBoardBounds = true;
    boardMin = min;
    boardMax = max;
}

// The effect is placed at the target and then aimed from the source, which fits the laser recipe,
// whose beam spans the distance back. An effect without a BoardFx is still returned, placed but
// not aimed.
Engine::GameObject* FxPool::SpawnBeam(Core::ObjectPool* pool, Engine::Vec2 source, Engine::Vec2 target) {
    Engine::GameObject* effect = Spawn(pool, target);
    if (effect)
        if (auto* fx = effect->GetComponent<BoardFx>()) fx->AimFrom(source);
    return effect;
}

// Returns null for a null pool, while effects are hidden, or when the pool gives no object, so
// callers must check before using the result. The null test comes first because the pool is then
// asked for its world.
Engine::GameObject* FxPool::Spawn(Core::ObjectPool* pool, Engine::Vec2 position) {
    if (!pool || !pool->world().effectsShown()) return nullptr;  // nobody would see it
    Engine::GameObject* effect = pool->GetObject();
    if (effect) effect->transform().SetPosition(position);
    return effect;
}

}  // namespace Veldane::Game::Common
