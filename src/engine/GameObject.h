#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Veldane::Engine {

class World;
class Transform;

// Position, rotation (degrees, counter-clockwise) and scale relative to the parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : object(owner) {}

    GameObject& gameObject() const { return object; }
    Transform* parent() const { return parentTransform; }
    const std::vector<Transform*>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int index) const { return childList.at(static_cast<size_t>(index)); }

    // Keeps the world position when `keepWorld` is set, like a drag in a scene editor would.
    void SetParent(Transform* newParent, bool keepWorld = false);

    Vec2 localPosition{};
    Vec2 localScale{1.0f, 1.0f};
    float localRotation = 0.0f;
    float z = 0.0f;  // carried for templates that stack sprites; drawing order comes from sorting

    Vec2 position() const;  // world position
    void SetPosition(Vec2 world);
    Vec2 lossyScale() const;
    float rotation() const;
    void SetRotation(float worldDegrees);
    // Maps a local point of this transform into world space.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

private:
    friend class GameObject;
    friend class World;
    friend class PlacementBatch;
    Vec2 UndoLocal(Vec2 parentPoint) const;  // parent space to this transform's space
    // No position, rotation or scale of its own: mapping a point through it is close to nothing
    // (x * 1, x - 0 and x / 1 give back the same float; x + 0 only turns -0 into +0), so such
    // steps are cut short.
    // Read as bits, the same answer as comparing each float with 0 or 1, in fewer steps: every
    // placed piece walks its chain of plain holders.
    bool IsIdentity() const {
        uint32_t px = 0, py = 0, r = 0;
        uint64_t scale = 0;
        std::memcpy(&px, &localPosition.x, sizeof px);
        std::memcpy(&py, &localPosition.y, sizeof py);
        std::memcpy(&r, &localRotation, sizeof r);
        std::memcpy(&scale, &localScale, sizeof scale);
        constexpr uint64_t kUnitScale = 0x3f8000003f800000ull;  // 1.0f twice
        return ((px | py | r) << 1) == 0 && scale == kUnitScale;  // +0 or -0, and exactly 1
    }
    GameObject& object;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
};

// A named object in a scene: a transform, an active flag and components.
class GameObject {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    Transform& transform() { return objectTransform; }
    const Transform& transform() const { return objectTransform; }
    World& world() const { return owningWorld; }
    uint64_t id() const { return objectId; }

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const { return activeInTree; }
    // Reads back at once; OnEnable/OnDisable and the update lists follow at the end of the phase.
    void SetActive(bool value);
    bool isDestroyed() const { return destroyPending; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        // Pooled pieces are asked for the same two or three components over and over; a type
        // search over every component compares class names on each miss. The last answers are
        // kept by type until the component list changes.
        const std::type_info* type = &typeid(T);
        for (const LookupEntry& e : lookups)
            if (e.type == type) return static_cast<T*>(e.found);
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                LookupEntry& slot = lookups[nextLookup];
                nextLookup = (nextLookup + 1) % kLookupSlots;
                slot = {type, static_cast<void*>(t)};
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return components; }

    // Tag and layer for lookups; free-form strings as the scene author sets them.
    std::string tag;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);

    World& owningWorld;
    std::string objectName;
    Transform objectTransform;
    std::vector<std::unique_ptr<Component>> components;
    struct LookupEntry {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };
    static constexpr unsigned kLookupSlots = 3;
    void ForgetLookups() const {
        for (LookupEntry& e : lookups) e = {};
    }
    mutable LookupEntry lookups[kLookupSlots];
    mutable unsigned nextLookup = 0;
    uint64_t objectId = 0;
    bool activeFlag = true;
    bool activeInTree = true;
    bool destroyPending = false;
    bool finalized = false;  // OnDestroy ran; freed at the next cleanup
    bool surviveSceneLoad = false;
};

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : objectTransform.children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>()) return t;
    return nullptr;
}

inline Transform& Component::transform() const { return owner->transform(); }
inline World& Component::world() const { return owner->world(); }
inline bool Component::isActiveAndEnabled() const {
    return enabledSelf && !destroyed && owner->activeInHierarchy() && !owner->isDestroyed();
}

}  // namespace Veldane::Engine
