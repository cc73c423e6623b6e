#pragma once
#include <array>

#include "engine/Component.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Core {
class ObjectPool;
}

namespace Veldane::Game::Common {

// The flying fish, one pool per jewel colour ("FishFly/" + colour + "Fish"), each fish a sprite
// with its FishMove. The templates are registered when the component is created.
class FishBombFlyPool final : public Engine::Component {
public:
    FishBombFlyPool() { SetReceivesUpdates(false); }

    Core::ObjectPool* blueFishFlyPool = nullptr;
    Core::ObjectPool* cyanFishFlyPool = nullptr;
    Core::ObjectPool* greenFishFlyPool = nullptr;
    Core::ObjectPool* purpleFishFlyPool = nullptr;
    Core::ObjectPool* redFishFlyPool = nullptr;
    Core::ObjectPool* yellowFishFlyPool = nullptr;
    // Indexed by TileColor (1..6); index 0 empty.
    std::array<Core::ObjectPool*, 7> fishBombFlyPools{};

    void Awake() override;
    // The pool of a colour; null for None and Random.
    Core::ObjectPool* GetFishFlyPoos(TileColor color) const;
    // Every fish back, flights dropped.
    void ResetPools();
};

}  // namespace Veldane::Game::Common
