#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Veldane::Engine {
class World;
class Random;
}  // namespace Veldane::Engine
namespace Veldane::Core {
class ObjectPool;
}

namespace Veldane::Game::Common {

class MissionPick;

// The goal icons, one pool per goal index. The pools are children of this object and are made as
// the level's goals need them.
class MissionPickPool final : public Engine::Component {
public:
    static constexpr const char* MISSION_PICK_TEMPLATE = "UI/MissionPick";

    MissionPickPool() { SetReceivesUpdates(false); }

    std::vector<Core::ObjectPool*> missionPickPools;  // non-owning: components of child objects
    std::vector<std::string> spriteNames;             // by goal index; empty: the icon shows nothing
    Engine::Random* random = nullptr;                 // non-owning; handed to every icon

    // Prepares the pool of goal `index` with the game sprite `spriteName` and `initialSize` icons
    // made up front. A sprite the game does not have leaves the pool as it is: its icons still
    // fly, unseen.
    void CreatePool(int index, const std::string& spriteName, int initialSize);
    // An icon of goal `index`, active and showing its goal's sprite; null for an index without a
    // pool.
    MissionPick* Take(int index);
    // Every icon back to its pool; the sprites are forgotten until the next CreatePool.
    void ResetPools();
    int poolCount() const { return static_cast<int>(missionPickPools.size()); }

    // The icon template: a sprite on the board's effect layer with the flight component.
    static void RegisterTemplate(Engine::World& world);
    static bool HasGameSprite(const std::string& spriteName);

private:
    void EnsurePools(int count);
};

}  // namespace Veldane::Game::Common
