#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace Veldane::Engine {

class World;

// Instances of one template, kept inactive under the pool's root until asked for. Instances are
// never destroyed while the pool lives; a scene change discards them with the scene.
class ObjectPool {
public:
    // `root` holds the free instances; `templatePath` names a registered template.
    ObjectPool(World& world, std::string templatePath, GameObject& root, int initialSize = 0);

    // An active instance; a new one is built when none is free.
    GameObject* GetObject();
    // Deactivates the instance and keeps it for reuse; an instance of another pool is refused.
    bool ReturnObject(GameObject& instance);
    // Returns every instance in use.
    void ReturnAll();

    const std::string& templatePath() const { return path; }
    int activeCount() const { return static_cast<int>(inUse.size()); }
    int freeCount() const { return static_cast<int>(freeList.size()); }
    int totalCount() const { return activeCount() + freeCount(); }
    int highWater() const { return highWaterMark; }
    bool Owns(const GameObject& instance) const;

private:
    GameObject* Build();

    World& world;
    std::string path;
    GameObject& poolRoot;
    std::vector<GameObject*> freeList;
    std::vector<GameObject*> inUse;
    int highWaterMark = 0;
};

}  // namespace Veldane::Engine
