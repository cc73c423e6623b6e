/*
 * Hands out instances of one template and takes them back for reuse. A pooled instance sits in one
 * of two lists: GetObject moves it from free to in use, ReturnObject moves it back, and Build adds
 * a new one when the free list has nothing usable.
 */
#include "engine/ObjectPool.h"

#include <algorithm>

#include "engine/World.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine {

ObjectPool::ObjectPool(World& w, std::string templatePath, GameObject& root, int initialSize)
    : world(w), path(std::move(templatePath)), poolRoot(root) {
    for (int i = 0; i < initialSize; ++i) {
        GameObject* o = Build();
        // The first failed build ends the prefill, so a bad template logs one error instead of
        // initialSize of them.
        if (!o) break;
        o->SetActive(false);
        freeList.push_back(o);
    }
}

GameObject* ObjectPool::Build() {
    GameObject* o = world.Instantiate(path, &poolRoot);
    if (!o) Logging::DebugLog::Error("pool: cannot build '" + path + "'");
    return o;
}

GameObject* ObjectPool::GetObject() {
    GameObject* o = nullptr;
    while (!freeList.empty() && !o) {
        o = freeList.back();
        freeList.pop_back();
        if (o->isDestroyed()) o = nullptr;  // destroyed behind the pool's back: forget it
    }
    if (!o) o = Build();
    if (!o) return nullptr;
    o->SetActive(true);
    inUse.push_back(o);
    // Measured after the push so the new instance counts: with three in use and a mark of 3, the
    // next request makes it 4.
    highWaterMark = std::max(highWaterMark, activeCount());
    return o;
}

bool ObjectPool::Owns(const GameObject& instance) const {
    return std::find(inUse.begin(), inUse.end(), &instance) != inUse.end() ||
           std::find(freeList.begin(), freeList.end(), &instance) != freeList.end();
}

bool ObjectPool::ReturnObject(GameObject& instance) {
    auto it = std::find(inUse.begin(), inUse.end(), &instance);
    if (it == inUse.end()) {
        // Returning twice, or into the wrong pool, would hand one object out twice later.
        if (std::find(freeList.begin(), freeList.end(), &instance) == freeList.end())
            Logging::DebugLog::Warning("pool '" + path + "': refused an object it does not own");
        return false;
    }
    // ReturnAll ends because of this erase: it keeps returning the last entry until the list is
    // empty.
    inUse.erase(it);
    instance.SetActive(false);
    if (instance.transform().parent() != &poolRoot.transform()) instance.transform().SetParent(&poolRoot.transform());
    freeList.push_back(&instance);
    return true;
}

void ObjectPool::ReturnAll() {
    while (!inUse.empty()) ReturnObject(*inUse.back());
}

}  // namespace Veldane::Engine
