#pragma once
#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class GameObject;
}
namespace Veldane::Core {
class ObjectPool;
}

namespace Veldane::Game::Common {

// The board's effect pools, one per effect template ("Fx/" + the field name, capitalised), with
// lookup lists by enumeration value. Effects are not made up front: each pool makes its
// instances on first use, and an effect goes back by itself (AutoKillPooled on its template).
class FxPool final : public Engine::Component {
public:
    FxPool() { SetReceivesUpdates(false); }

    Core::ObjectPool* spawnParticles = nullptr;
    Core::ObjectPool* blueJewelExplosion = nullptr;
    Core::ObjectPool* greenJewelExplosion = nullptr;
    Core::ObjectPool* cyanJewelExplosion = nullptr;
    Core::ObjectPool* purpleJewelExplosion = nullptr;
    Core::ObjectPool* redJewelExplosion = nullptr;
    Core::ObjectPool* yellowJewelExplosion = nullptr;
    Core::ObjectPool* randomJewelParticle = nullptr;
    Core::ObjectPool* blueHorizontalExplosion = nullptr;
    Core::ObjectPool* blueVerticalExplosion = nullptr;
    Core::ObjectPool* cyanHorizontalExplosion = nullptr;
    Core::ObjectPool* cyanVerticalExplosion = nullptr;
    Core::ObjectPool* greenHorizontalExplosion = nullptr;
    Core::ObjectPool* greenVerticalExplosion = nullptr;
    Core::ObjectPool* purpleHorizontalExplosion = nullptr;
    Core::ObjectPool* purpleVerticalExplosion = nullptr;
    Core::ObjectPool* redHorizontalExplosion = nullptr;
    Core::ObjectPool* redVerticalExplosion = nullptr;
    Core::ObjectPool* yellowHorizontalExplosion = nullptr;
    Core::ObjectPool* yellowVerticalExplosion = nullptr;
    Core::ObjectPool* blueHorizontalCrashExplosion = nullptr;
    Core::ObjectPool* blueVerticalCrashExplosion = nullptr;
    Core::ObjectPool* cyanHorizontalCrashExplosion = nullptr;
    Core::ObjectPool* cyanVerticalCrashExplosion = nullptr;
    Core::ObjectPool* greenHorizontalCrashExplosion = nullptr;
    Core::ObjectPool* greenVerticalCrashExplosion = nullptr;
    Core::ObjectPool* purpleHorizontalCrashExplosion = nullptr;
    Core::ObjectPool* purpleVerticalCrashExplosion = nullptr;
    Core::ObjectPool* redHorizontalCrashExplosion = nullptr;
    Core::ObjectPool* redVerticalCrashExplosion = nullptr;
    Core::ObjectPool* yellowHorizontalCrashExplosion = nullptr;
    Core::ObjectPool* yellowVerticalCrashExplosion = nullptr;
    Core::ObjectPool* crashJewelExplosion = nullptr;
    Core::ObjectPool* crashCrashExplosion = nullptr;
    Core::ObjectPool* colorBombExplosion = nullptr;
    Core::ObjectPool* colorBombStartPool = nullptr;
    Core::ObjectPool* colorBombHitPool = nullptr;
    Core::ObjectPool* colorBombMergePool = nullptr;
    Core::ObjectPool* honeyExplosion = nullptr;
    Core::ObjectPool* iceExplosion = nullptr;
    Core::ObjectPool* chainExplosion = nullptr;
    Core::ObjectPool* syrupExplosion = nullptr;
    Core::ObjectPool* dustExplosion = nullptr;
    Core::ObjectPool* barrelExplosion = nullptr;
    Core::ObjectPool* orangeExplosion = nullptr;
    Core::ObjectPool* woodenBoxExplosion = nullptr;
    Core::ObjectPool* crystalExplosion = nullptr;
    Core::ObjectPool* pearlGetParticle = nullptr;
    Core::ObjectPool* silverCoinParticle = nullptr;
    Core::ObjectPool* collectableExplosion = nullptr;
    Core::ObjectPool* complimentTextPool = nullptr;
    Core::ObjectPool* missionCountParticle = nullptr;
    Core::ObjectPool* colorbombLaserParticle = nullptr;

    // Indexed by TileColor (1..6); index 0 empty.
    std::array<Core::ObjectPool*, 7> candyExplosions{};
    std::array<Core::ObjectPool*, 7> horizontalExplosions{};
    std::array<Core::ObjectPool*, 7> verticalExplosions{};
    std::array<Core::ObjectPool*, 7> horizontalCrashExplosions{};
    std::array<Core::ObjectPool*, 7> verticalCrashExplosions{};
    std::array<Core::ObjectPool*, 6> elementExplosions{};         // by ElementType
    std::array<Core::ObjectPool*, 5> forwardElementExplosions{};  // by ForwardElementType
    std::array<Core::ObjectPool*, 14> specialBlockExplosions{};   // by SpecialBlockType

    // The centres of the board's outermost cells, so line effects sweep to the board's edge.
    bool hasBoardBounds = false;
    Engine::Vec2 boardMin{};
    Engine::Vec2 boardMax{};
    void SetBoardBounds(Engine::Vec2 min, Engine::Vec2 max);

    // Makes the pools (children of this object) and the lookup lists.
    void Awake() override;
    void ResetPools();

    // Null for a value without an effect: the caller then shows nothing.
    Core::ObjectPool* GetCandyExplosionPool(TileColor color) const;
    Core::ObjectPool* GetLineExplosionPool(LineDirection direction, TileColor color) const;
    Core::ObjectPool* GetLineCrashExplosionPool(LineDirection direction, TileColor color) const;
    Core::ObjectPool* GetElementExplosion(ElementType type) const;
    Core::ObjectPool* GetForwardElementExplosion(ForwardElementType type) const;
    Core::ObjectPool* GetSpecialBlockExplosion(SpecialBlockType type) const;

    // Takes an effect from `pool` (null: nothing) and puts it at `position`; a world that shows no
    // effects takes none.
    static Engine::GameObject* Spawn(Core::ObjectPool* pool, Engine::Vec2 position);
    // Takes a beam effect and puts it at `target`, reaching back to `source`.
    static Engine::GameObject* SpawnBeam(Core::ObjectPool* pool, Engine::Vec2 source, Engine::Vec2 target);

    struct Entry {
        Core::ObjectPool* FxPool::*field;
        std::string_view templatePath;
    };
    // Every effect pool with its template path, in declaration order.
    static const std::array<Entry, 53>& Entries();
};

}  // namespace Veldane::Game::Common
