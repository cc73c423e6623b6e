#pragma once
#include <array>
#include <cstddef>

#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

// Counts per member of an enumeration whose members run 0..N-1; every member always has an
// entry, so counting never meets a missing key.
template <typename E>
class EnumCounts {
public:
    static constexpr std::size_t kSize = EnumNames(E{}).size();
    int& operator[](E key) { return counts[Index(key)]; }
    int operator[](E key) const { return counts[Index(key)]; }
    void Clear() { counts.fill(0); }

private:
    // A value outside the enumeration counts in a spare slot rather than writing out of bounds.
    static std::size_t Index(E key) {
        const auto i = static_cast<std::size_t>(key);
        return i < kSize ? i : kSize;
    }
    std::array<int, kSize + 1> counts{};
};

// The score and the goal objects taken from the board in one level: a "pre" count when an object
// is taken and its icon starts flying, the final count when the icon lands.
class GameState {
public:
    int score = 0;
    EnumCounts<TileColor> collectedCandies;
    EnumCounts<ElementType> collectedElements;
    EnumCounts<ForwardElementType> collectedFwdElements;
    EnumCounts<SpecialBlockType> collectedSpecialBlocks;
    EnumCounts<CollectableType> collectedCollectables;
    int goldBarMissionCount = 0;
    int preGoldBarMissionCount = 0;
    EnumCounts<TileColor> preCollectedCandies;  // jewel goals are counted in two stages as well
    EnumCounts<ElementType> preCollectedElements;
    EnumCounts<ForwardElementType> preCollectedFwdElements;
    EnumCounts<SpecialBlockType> preCollectedSpecialBlocks;
    EnumCounts<CollectableType> preCollectedCollectables;

    void Reset();

    void AddCandy(TileColor color) { ++collectedCandies[color]; }
    void AddElement(ElementType type) { ++collectedElements[type]; }
    void AddForwardElement(ForwardElementType type) { ++collectedFwdElements[type]; }
    void AddSpecialBlock(SpecialBlockType type) { ++collectedSpecialBlocks[type]; }
    void AddCollectable(CollectableType type) { ++collectedCollectables[type]; }
    void AddPreCandy(TileColor color) { ++preCollectedCandies[color]; }
    void AddPreElement(ElementType type) { ++preCollectedElements[type]; }
    void AddPreForwardElement(ForwardElementType type) { ++preCollectedFwdElements[type]; }
    void AddPreSpecialBlock(SpecialBlockType type) { ++preCollectedSpecialBlocks[type]; }
    void AddPreCollectable(CollectableType type) { ++preCollectedCollectables[type]; }
};

}  // namespace Veldane::Game::Common
