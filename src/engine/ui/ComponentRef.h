#pragma once
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Engine {

// A non-owning link to a component on another object that reads null once that object or the
// component has been destroyed (or its destruction requested), so a control never touches a freed
// graphic or content node.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component) { Set(component); }  // NOLINT: links are assigned like pointers
    ComponentRef& operator=(T* component) {
        Set(component);
        return *this;
    }

    void Set(T* component) {
        target = component;
        objectId = component ? component->gameObject().id() : 0;
        owner = component ? &component->world() : nullptr;
    }
    T* get() const {
        if (!target) return nullptr;
        const GameObject* object = owner->FindById(objectId);
        if (!object) return nullptr;
        for (const auto& c : object->GetComponents())
            if (c.get() == target) return target;
        return nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* target = nullptr;
    uint64_t objectId = 0;
    World* owner = nullptr;
};

}  // namespace Veldane::Engine
