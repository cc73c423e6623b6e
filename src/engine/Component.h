#pragma once
#include <cstdint>

#include "engine/Routine.h"

namespace Veldane::Engine {

class GameObject;
class Transform;
class World;

// A behaviour attached to a game object. The world calls the lifecycle methods:
// Awake once when the object is first active, OnEnable/OnDisable when the component becomes
// (in)active, Start before its first Update, Update and LateUpdate once a frame, OnDestroy once.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabledSelf; }
    // Takes effect at the end of the current phase when called during a frame.
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first wait and then
    // once a frame after Update; it stops with StopRoutine, when this component is disabled or
    // destroyed, or when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    // Components that never need Update/LateUpdate say so, so the frame loop skips them.
    void SetReceivesUpdates(bool value) { receivesUpdates = value; }

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    GameObject* owner = nullptr;
    bool enabledSelf = true;
    bool awakened = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool receivesUpdates = true;
    bool destroyed = false;
    bool inUpdateList = false;  // listed in the world's walk of components that may update
    // Live routines this component owns: most components own none, and disabling one then
    // has no routine to look for.
    mutable uint32_t routinesOwned = 0;
    uint64_t order = 0;  // creation order, for stable update order
};

}  // namespace Veldane::Engine
