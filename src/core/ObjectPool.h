#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ObjectPool.h"

namespace Veldane::Core {

class PooledObject;

// A pool of one template's instances as a scene component: the instances are children of the
// pool's own object. A pool never runs dry; `initialSize` only decides how many exist up front.
class ObjectPool final : public Engine::Component {
public:
    ObjectPool(std::string templatePath, int initialSize);

    std::string templatePath;
    int initialSize = 0;

    // Makes the missing instances up to `initialSize`, inactive and queued. Safe to call again.
    void Initialize();
    // A free instance, or a new one; active, marked with its pool.
    Engine::GameObject* GetObject();
    // Deactivates and queues an instance; one already queued (or not ours) is left alone.
    void ReturnObject(Engine::GameObject& instance);
    void ReturnObject(PooledObject& marker);
    // Returns every instance in use.
    void Reset();

    int activeCount() const { return pool ? pool->activeCount() : 0; }
    int totalCount() const { return pool ? pool->totalCount() : 0; }
    int highWater() const { return pool ? pool->highWater() : 0; }
    bool Owns(const Engine::GameObject& instance) const { return pool && pool->Owns(instance); }

private:
    Engine::ObjectPool& Pool();

    std::unique_ptr<Engine::ObjectPool> pool;
};

// Marks an instance with the pool it belongs to.
class PooledObject final : public Engine::Component {
public:
    explicit PooledObject(ObjectPool& owner) : pool(&owner) { SetReceivesUpdates(false); }

    ObjectPool* pool;  // non-owning; the pool outlives its instances (they are its children)

    void ReturnObject();
};

// Sends its object back to its pool `time` seconds after each take; for effects that play once.
class AutoKillPooled final : public Engine::Component {
public:
    explicit AutoKillPooled(float seconds) : time(seconds) {}

    float time = 1.0f;
    PooledObject* pooledObject = nullptr;
    float accTime = 0.0f;

    void OnEnable() override { accTime = 0.0f; }
    void Start() override;
    void Update() override;
};

}  // namespace Veldane::Core
