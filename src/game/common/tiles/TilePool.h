#pragma once
#include <array>
#include <string_view>

#include "engine/Component.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Core {
class ObjectPool;
}

namespace Veldane::Game::Common {

// The board's piece, layer and background pools, one per template ("Tiles/" + the template's
// name), with lookup lists by enumeration value (index 0 empty in each).
class TilePool final : public Engine::Component {
public:
    // Instances made up front: enough for a full 9 x 9 board of the usual mix without growing.
    static constexpr int kJewelPoolSize = 24;  // per colour
    static constexpr int kRandomJewelPoolSize = 6;
    static constexpr int kSpecialJewelPoolSize = 2;  // per colour and kind
    static constexpr int kLayerPoolSize = 12;        // per layer kind
    static constexpr int kBlockPoolSize = 6;         // per block type
    static constexpr int kCollectablePoolSize = 4;
    static constexpr int kBackgroundPoolSize = 41;  // each shade of the checkerboard of 81 cells

    TilePool() { SetReceivesUpdates(false); }

    Core::ObjectPool* blueJewelPool = nullptr;
    Core::ObjectPool* greenJewelPool = nullptr;
    Core::ObjectPool* cyanJewelPool = nullptr;
    Core::ObjectPool* purpleJewelPool = nullptr;
    Core::ObjectPool* redJewelPool = nullptr;
    Core::ObjectPool* yellowJewelPool = nullptr;
    Core::ObjectPool* randomJewelPool = nullptr;
    Core::ObjectPool* blueHorizontalPool = nullptr;
    Core::ObjectPool* greenHorizontalPool = nullptr;
    Core::ObjectPool* cyanHorizontalPool = nullptr;
    Core::ObjectPool* purpleHorizontalPool = nullptr;
    Core::ObjectPool* redHorizontalPool = nullptr;
    Core::ObjectPool* yellowHorizontalPool = nullptr;
    Core::ObjectPool* blueVerticalPool = nullptr;
    Core::ObjectPool* greenVerticalPool = nullptr;
    Core::ObjectPool* cyanVerticalPool = nullptr;
    Core::ObjectPool* purpleVerticalPool = nullptr;
    Core::ObjectPool* redVerticalPool = nullptr;
    Core::ObjectPool* yellowVerticalPool = nullptr;
    Core::ObjectPool* blueCrashPool = nullptr;
    Core::ObjectPool* greenCrashPool = nullptr;
    Core::ObjectPool* cyanCrashPool = nullptr;
    Core::ObjectPool* purpleCrashPool = nullptr;
    Core::ObjectPool* redCrashPool = nullptr;
    Core::ObjectPool* yellowCrashPool = nullptr;
    Core::ObjectPool* colorBombCandyPool = nullptr;
    Core::ObjectPool* blueFishBombPool = nullptr;
    Core::ObjectPool* greenFishBombPool = nullptr;
    Core::ObjectPool* cyanFishBombPool = nullptr;
    Core::ObjectPool* purpleFishBombPool = nullptr;
    Core::ObjectPool* redFishBombPool = nullptr;
    Core::ObjectPool* yellowFishBombPool = nullptr;
    Core::ObjectPool* honeyPool = nullptr;
    Core::ObjectPool* ice1Pool = nullptr;
    Core::ObjectPool* ice2Pool = nullptr;
    Core::ObjectPool* chain1Pool = nullptr;
    Core::ObjectPool* chain2Pool = nullptr;
    Core::ObjectPool* syrup1Pool = nullptr;
    Core::ObjectPool* syrup2Pool = nullptr;
    Core::ObjectPool* dust1Pool = nullptr;
    Core::ObjectPool* dust2Pool = nullptr;
    Core::ObjectPool* barrel1Pool = nullptr;
    Core::ObjectPool* barrel2Pool = nullptr;
    Core::ObjectPool* orangePool = nullptr;
    Core::ObjectPool* woodenBox1Pool = nullptr;
    Core::ObjectPool* woodenBox2Pool = nullptr;
    Core::ObjectPool* crystalOnPool = nullptr;
    Core::ObjectPool* crystalOffPool = nullptr;
    Core::ObjectPool* unbreakablePool = nullptr;
    Core::ObjectPool* lampOnPool = nullptr;
    Core::ObjectPool* lampOffPool = nullptr;
    Core::ObjectPool* seaShellOnPool = nullptr;
    Core::ObjectPool* seaShellOffPool = nullptr;
    Core::ObjectPool* silverCoinBoxPool = nullptr;
    Core::ObjectPool* anchor1Pool = nullptr;
    Core::ObjectPool* anchor2Pool = nullptr;
    Core::ObjectPool* lightBgTilePool = nullptr;
    Core::ObjectPool* darkBgTilePool = nullptr;

    std::array<Core::ObjectPool*, 8> candies{};  // by TileColor; 7 is the random jewel
    std::array<Core::ObjectPool*, 7> horizontalStripedCandies{};
    std::array<Core::ObjectPool*, 7> verticalStripedCandies{};
    std::array<Core::ObjectPool*, 7> wrappedCandies{};  // crash jewels
    std::array<Core::ObjectPool*, 7> fishBombs{};
    std::array<Core::ObjectPool*, 14> specialBlocks{};  // by SpecialBlockType
    std::array<Core::ObjectPool*, 3> collectables{};    // by CollectableType

    // Makes the pools (children of this object) and the lookup lists.
    void Awake() override;
    // Makes every pool's up-front instances; called before the first level is built.
    void InitializePools();
    // Returns every piece and background in use; the colour-bomb and layer pools are left alone
    // (the board returns layer objects itself when it clears a layer).
    void ResetPools();

    // Null for a value without a pool.
    Core::ObjectPool* GetCandyPool(TileColor color) const;
    Core::ObjectPool* GetStripedCandyPool(LineDirection direction, TileColor color) const;
    Core::ObjectPool* GetWrappedCandyPool(TileColor color) const;
    Core::ObjectPool* GetFishBombPool(TileColor color) const;
    Core::ObjectPool* GetSpecialBlockPool(SpecialBlockType type) const;
    Core::ObjectPool* GetCollectablePool(CollectableType type) const;
    Core::ObjectPool* GetElementPool(ElementType type) const;
    Core::ObjectPool* GetForwardElementPool(ForwardElementType type) const;

    struct Entry {
        Core::ObjectPool* TilePool::*field;
        std::string_view templatePath;
        int initialSize;
    };
    // Every pool with its template path and up-front size, in declaration order.
    static const std::array<Entry, 58>& Entries();
    // Every pool, in declaration order (null before Awake).
    template <class F>
    void ForEachPool(F&& f) const {
        for (const Entry& e : Entries())
            if (Core::ObjectPool* p = this->*(e.field)) f(*p);
    }
};

}  // namespace Veldane::Game::Common
