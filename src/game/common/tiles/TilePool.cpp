/*
 * Creates one object pool per tile template and hands the pools out by enumeration value. Awake
 * walks a table of member pointers, makes a child object with a pool for each row and stores the
 * pool in the named member, then copies those members into the lookup lists. The getters index a
 * list through one bounds-checked helper, so a value without a pool gives null instead of reading
 * past the end. Awake has to run first: until then the members and lists hold null, initialising
 * and resetting do nothing, and each lookup returns null.
 */
#include "game/common/tiles/TilePool.h"

#include <string>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Game::Common {

namespace {
// Each row ties a TilePool member to its template path and starting size. The length 58 is
// repeated in the declaration of Entries(), so a new pool needs the member, a row here and both
// counts changed together. With too few rows the array would still compile, but the leftover
// entries would hold a null member pointer that Awake would then write through.
const std::array<TilePool::Entry, 58> kEntries = {{
    {&TilePool::blueJewelPool, "Tiles/BlueJewel", TilePool::kJewelPoolSize},
    {&TilePool::greenJewelPool, "Tiles/GreenJewel", TilePool::kJewelPoolSize},
    {&TilePool::cyanJewelPool, "Tiles/CyanJewel", TilePool::kJewelPoolSize},
    {&TilePool::purpleJewelPool, "Tiles/PurpleJewel", TilePool::kJewelPoolSize},
    {&TilePool::redJewelPool, "Tiles/RedJewel", TilePool::kJewelPoolSize},
    {&TilePool::yellowJewelPool, "Tiles/YellowJewel", TilePool::kJewelPoolSize},
    {&TilePool::randomJewelPool, "Tiles/RandomJewel", TilePool::kRandomJewelPoolSize},
    {&TilePool::blueHorizontalPool, "Tiles/BlueHorizontal", TilePool::kSpecialJewelPoolSize},
    {&TilePool::greenHorizontalPool, "Tiles/GreenHorizontal", TilePool::kSpecialJewelPoolSize},
    {&TilePool::cyanHorizontalPool, "Tiles/CyanHorizontal", TilePool::kSpecialJewelPoolSize},
    {&TilePool::purpleHorizontalPool, "Tiles/PurpleHorizontal", TilePool::kSpecialJewelPoolSize},
    {&TilePool::redHorizontalPool, "Tiles/RedHorizontal", TilePool::kSpecialJewelPoolSize},
    {&TilePool::yellowHorizontalPool, "Tiles/YellowHorizontal", TilePool::kSpecialJewelPoolSize},
    {&TilePool::blueVerticalPool, "Tiles/BlueVertical", TilePool::kSpecialJewelPoolSize},
    {&TilePool::greenVerticalPool, "Tiles/GreenVertical", TilePool::kSpecialJewelPoolSize},
    {&TilePool::cyanVerticalPool, "Tiles/CyanVertical", TilePool::kSpecialJewelPoolSize},
    {&TilePool::purpleVerticalPool, "Tiles/PurpleVertical", TilePool::kSpecialJewelPoolSize},
    {&TilePool::redVerticalPool, "Tiles/RedVertical", TilePool::kSpecialJewelPoolSize},
    {&TilePool::yellowVerticalPool, "Tiles/YellowVertical", TilePool::kSpecialJewelPoolSize},
    {&TilePool::blueCrashPool, "Tiles/BlueCrash", TilePool::kSpecialJewelPoolSize},
    {&TilePool::greenCrashPool, "Tiles/GreenCrash", TilePool::kSpecialJewelPoolSize},
    {&TilePool::cyanCrashPool, "Tiles/CyanCrash", TilePool::kSpecialJewelPoolSize},
    {&TilePool::purpleCrashPool, "Tiles/PurpleCrash", TilePool::kSpecialJewelPoolSize},
    {&TilePool::redCrashPool, "Tiles/RedCrash", TilePool::kSpecialJewelPoolSize},
    {&TilePool::yellowCrashPool, "Tiles/YellowCrash", TilePool::kSpecialJewelPoolSize},
    {&TilePool::colorBombCandyPool, "Tiles/ColorBomb", TilePool::kSpecialJewelPoolSize},
    {&TilePool::blueFishBombPool, "Tiles/BlueFishBomb", TilePool::kSpecialJewelPoolSize},
    {&TilePool::greenFishBombPool, "Tiles/GreenFishBomb", TilePool::kSpecialJewelPoolSize},
    {&TilePool::cyanFishBombPool, "Tiles/CyanFishBomb", TilePool::kSpecialJewelPoolSize},
    {&TilePool::purpleFishBombPool, "Tiles/PurpleFishBomb", TilePool::kSpecialJewelPoolSize},
    {&TilePool::redFishBombPool, "Tiles/RedFishBomb", TilePool::kSpecialJewelPoolSize},
    {&TilePool::yellowFishBombPool, "Tiles/YellowFishBomb", TilePool::kSpecialJewelPoolSize},
    {&TilePool::honeyPool, "Tiles/Honey", TilePool::kLayerPoolSize},
    {&TilePool::ice1Pool, "Tiles/Ice1", TilePool::kLayerPoolSize},
    {&TilePool::ice2Pool, "Tiles/Ice2", TilePool::kLayerPoolSize},
    {&TilePool::chain1Pool, "Tiles/Chain1", TilePool::kLayerPoolSize},
    {&TilePool::chain2Pool, "Tiles/Chain2", TilePool::kLayerPoolSize},
    {&TilePool::syrup1Pool, "Tiles/Syrup1", TilePool::kLayerPoolSize},
    {&TilePool::syrup2Pool, "Tiles/Syrup2", TilePool::kLayerPoolSize},
    {&TilePool::dust1Pool, "Tiles/Dust1", TilePool::kLayerPoolSize},
    {&TilePool::dust2Pool, "Tiles/Dust2", TilePool::kLayerPoolSize},
    {&TilePool::barrel1Pool, "Tiles/Barrel1", TilePool::kBlockPoolSize},
    {&TilePool::barrel2Pool, "Tiles/Barrel2", TilePool::kBlockPoolSize},
    {&TilePool::orangePool, "Tiles/Orange", TilePool::kBlockPoolSize},
    {&TilePool::woodenBox1Pool, "Tiles/WoodenBox1", TilePool::kBlockPoolSize},
    {&TilePool::woodenBox2Pool, "Tiles/WoodenBox2", TilePool::kBlockPoolSize},
    {&TilePool::crystalOnPool, "Tiles/CrystalOn", TilePool::kBlockPoolSize},
    {&TilePool::crystalOffPool, "Tiles/CrystalOff", TilePool::kBlockPoolSize},
    {&TilePool::unbreakablePool, "Tiles/Unbreakable", TilePool::kBlockPoolSize},
    {&TilePool::lampOnPool, "Tiles/LampOn", TilePool::kBlockPoolSize},
    {&TilePool::lampOffPool, "Tiles/LampOff", TilePool::kBlockPoolSize},
    {&TilePool::seaShellOnPool, "Tiles/SeaShellOn", TilePool::kBlockPoolSize},
    {&TilePool::seaShellOffPool, "Tiles/SeaShellOff", TilePool::kBlockPoolSize},
    {&TilePool::silverCoinBoxPool, "Tiles/SilverCoinBox", TilePool::kBlockPoolSize},
    {&TilePool::anchor1Pool, "Tiles/Anchor1", TilePool::kCollectablePoolSize},
    {&TilePool::anchor2Pool, "Tiles/Anchor2", TilePool::kCollectablePoolSize},
    {&TilePool::lightBgTilePool, "Tiles/LightBgTile", TilePool::kBackgroundPoolSize},
    {&TilePool::darkBgTilePool, "Tiles/DarkBgTile", TilePool::kBackgroundPoolSize},
}};

// N comes from the list passed in, so the bounds test follows the length of each list without a
// separate constant.
template <size_t N, class E>
Core::ObjectPool* At(const std::array<Core::ObjectPool*, N>& list, E value) {
    // The enumeration value is the position in the list. With the eight-slot candies list, 7 gives
    // the random jewel pool; with a seven-slot list such as fishBombs, the same 7 is out of range
    // and gives null. Value 0 is in range but finds the empty first slot, so it gives null as
    // well.
    const int index = static_cast<int>(value);
    return index >= 0 && index < static_cast<int>(N) ? list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

// The table is local to this source file, so the ForEachPool template in the header reaches it
// through this accessor.
const std::array<TilePool::Entry, 58>& TilePool::Entries() { return kEntries; }

void TilePool::Awake() {
    for (const Entry& e : kEntries) {
        // One string serves twice, as the name of the child object and as the template path given
        // to its pool.
        const std::string path(e.templatePath);
        Engine::GameObject& holder = world().CreateObject(path, &gameObject());
        // Writes through the row's member pointer, so the first row sets blueJewelPool. The member
        // is a plain pointer to a component attached to the child object; this class never deletes
        // it.
        this->*(e.field) = &holder.AddComponent<Core::ObjectPool>(path, e.initialSize);
    }
    // The lists copy pointer values, so they must be filled after the loop above; filled earlier
    // they would hold nulls for good. The order here has to match the numbers of TileColor: blue
    // is 1, yellow 6, random 7.
    candies = {nullptr, blueJewelPool, greenJewelPool, cyanJewelPool, purpleJewelPool, redJewelPool, yellowJewelPool,
               randomJewelPool};
    // The four lists from here to fishBombs use the same colour order as candies but stop at
    // yellow, as there is no random variant of these kinds.
    horizontalStripedCandies = {nullptr, blueHorizontalPool, greenHorizontalPool, cyanHorizontalPool,
                                purpleHorizontalPool, redHorizontalPool, yellowHorizontalPool};
    verticalStripedCandies = {nullptr, blueVerticalPool, greenVerticalPool, cyanVerticalPool,
                              purpleVerticalPool, redVerticalPool, yellowVerticalPool};
    wrappedCandies = {nullptr, blueCrashPool, greenCrashPool, cyanCrashPool, purpleCrashPool, redCrashPool,
                      yellowCrashPool};
    fishBombs = {nullptr, blueFishBombPool, greenFishBombPool, cyanFishBombPool, purpleFishBombPool,
                 redFishBombPool, yellowFishBombPool};
    // Positions follow the numbers of SpecialBlockType, so value 4 finds woodenBox1Pool and 13
    // finds silverCoinBoxPool. Inserting a block in the middle shifts the later ones, and the
    // enumeration must shift with them.
    specialBlocks = {nullptr,        barrel1Pool,    barrel2Pool,     orangePool,      woodenBox1Pool,
                     woodenBox2Pool, crystalOnPool,  crystalOffPool,  unbreakablePool, lampOnPool,
                     lampOffPool,    seaShellOnPool, seaShellOffPool, silverCoinBoxPool};
    collectables = {nullptr, anchor1Pool, anchor2Pool};
}

// Goes through the table rather than the lookup lists, so it also reaches the pools that are in no
// list, such as the layers and the colour bomb. ForEachPool skips null members, which makes a call
// before Awake do nothing.
void TilePool::InitializePools() { ForEachPool([](Core::ObjectPool& p) { p.Initialize(); }); }

void TilePool::ResetPools() {
    // A generic lambda, because the lists differ in length and std::array makes each length a
    // separate type.
    auto reset = [](const auto& list) {
        // The null test is needed even after Awake, since slot 0 is empty in each list.
        for (Core::ObjectPool* p : list)
            if (p) p->Reset();
    };
    reset(candies);
    reset(horizontalStripedCandies);
    reset(verticalStripedCandies);
    reset(wrappedCandies);
    reset(fishBombs);
    reset(specialBlocks);
    reset(collectables);
    // The two background pools belong to no lookup list, so they are reset by name.
    if (lightBgTilePool) lightBgTilePool->Reset();
    if (darkBgTilePool) darkBgTilePool->Reset();
}

Core::ObjectPool* TilePool::GetCandyPool(TileColor color) const { return At(candies, color); }

// Anything other than Vertical falls through to the horizontal list, so a further direction value
// would silently get horizontal pieces.
Core::ObjectPool* TilePool::GetStripedCandyPool(LineDirection direction, TileColor color) const {
    return direction == LineDirection::Vertical ? At(verticalStripedCandies, color)
                                                : At(horizontalStripedCandies, color);
}

Core::ObjectPool* TilePool::GetWrappedCandyPool(TileColor color) const { return At(wrappedCandies, color); }

Core::ObjectPool* TilePool::GetFishBombPool(TileColor color) const { return At(fishBombs, color); }

Core::ObjectPool* TilePool::GetSpecialBlockPool(SpecialBlockType type) const { return At(specialBlocks, type); }

Core::ObjectPool* TilePool::GetCollectablePool(CollectableType type) const { return At(collectables, type); }

Core::ObjectPool* TilePool::GetElementPool(ElementType type) const {
    // Built from the members on each call instead of being stored by Awake, so nothing else has to
    // be kept in step. Positions are the numbers of ElementType: 1 is honey, 3 is syrup2Pool, and
    // 6 or more gives null.
    const std::array<Core::ObjectPool*, 6> list = {nullptr, honeyPool, syrup1Pool, syrup2Pool, dust1Pool, dust2Pool};
    return At(list, type);
}

Core::ObjectPool* TilePool::GetForwardElementPool(ForwardElementType type) const {
    // Same scheme with the numbers of ForwardElementType: 2 gives ice2Pool, 3 gives chain1Pool,
    // and 5 is already out of range.
    const std::array<Core::ObjectPool*, 5> list = {nullptr, ice1Pool, ice2Pool, chain1Pool, chain2Pool};
    return At(list, type);
}

}  // namespace Veldane::Game::Common
