/*
 * Wraps the engine's pool as a component and builds it on first use. GetObject gives each instance
 * one PooledObject marker, through which the instance, or an AutoKillPooled on it, can go back
 * without knowing the pool. Until the engine pool exists, returning and resetting do nothing.
 */
#include "core/ObjectPool.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Core {

ObjectPool::ObjectPool(std::string path, int size) : templatePath(std::move(path)), initialSize(size) {
    SetReceivesUpdates(false);
}

Engine::ObjectPool& ObjectPool::Pool() {
    // The 0 leaves the filling to Initialize, so that early instances get their marker too.
    if (!pool) pool = std::make_unique<Engine::ObjectPool>(world(), templatePath, gameObject(), 0);
    return *pool;
}

void ObjectPool::Initialize() {
    Engine::ObjectPool& p = Pool();
    // Taking and giving back builds the instances through the one path that marks them.
    std::vector<Engine::GameObject*> made;
    made.reserve(static_cast<size_t>(initialSize > 0 ? initialSize : 0));
    // The objects are held until the loop ends: one given back at once would be handed out again,
    // and the total would never grow.
    while (p.totalCount() < initialSize) {
        Engine::GameObject* o = GetObject();
        if (!o) break;
        made.push_back(o);
    }
    for (Engine::GameObject* o : made) p.ReturnObject(*o);
}

Engine::GameObject* ObjectPool::GetObject() {
    Engine::GameObject* o = Pool().GetObject();
    if (o && !o->GetComponent<PooledObject>()) o->AddComponent<PooledObject>(*this);
    return o;
}

void ObjectPool::ReturnObject(Engine::GameObject& instance) {
    if (pool) pool->ReturnObject(instance);
}

void ObjectPool::ReturnObject(PooledObject& marker) { ReturnObject(marker.gameObject()); }

void ObjectPool::Reset() {
    if (pool) pool->ReturnAll();
}

void PooledObject::ReturnObject() {
    if (pool) pool->ReturnObject(gameObject());
}

void AutoKillPooled::Start() { pooledObject = gameObject().GetComponent<PooledObject>(); }

void AutoKillPooled::Update() {
    accTime += world().time().deltaTime;
    if (accTime < time) return;
    if (!pooledObject) pooledObject = gameObject().GetComponent<PooledObject>();
    if (pooledObject) pooledObject->ReturnObject();
}

}  // namespace Veldane::Core
