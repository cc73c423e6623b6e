#include "engine/GameObject.h"

#include <algorithm>

#include "engine/World.h"

namespace Veldane::Engine {

// --- Transform -----------------------------------------------------------------------------

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parentTransform) return;
    for (Transform* p = newParent; p; p = p->parentTransform)
        if (p == this) return;  // never a cycle
    const Vec2 worldPos = position();
    const Vec2 worldScale = lossyScale();
    const float worldRot = rotation();
    if (parentTransform) {
        auto& siblings = parentTransform->childList;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentTransform = newParent;
    if (newParent) newParent->childList.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec2 ps = parentTransform ? parentTransform->lossyScale() : Vec2{1, 1};
        localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    }
    object.world().RequestActive(object);  // the hierarchy's active state may have changed
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    Vec2 p = local;
    // A plain step adds 0, which changes only -0; a second one in a row changes nothing more,
    // so a run of them adds 0 once, before the next real step or at the end.
    bool plain = false;
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t->IsIdentity()) {
            plain = true;
            continue;
        }
        if (plain) p = {p.x + 0.0f, p.y + 0.0f};
        plain = false;
        p = Vec2::Rotate({p.x * t->localScale.x, p.y * t->localScale.y}, t->localRotation) + t->localPosition;
    }
    if (plain) p = {p.x + 0.0f, p.y + 0.0f};
    return p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    // From the root down, each step undoing one transform; every piece placed on the board comes
    // through here, and most of its parents are plain holders.
    constexpr int kMaxDepth = 16;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t->IsIdentity()) continue;
        if (depth == kMaxDepth) {
            // Deeper than the buffer: the rest of the way up first, by recursion.
            Vec2 p = t->InverseTransformPoint(world);
            while (depth > 0) p = chain[--depth]->UndoLocal(p);
            return p;
        }
        chain[depth++] = t;
    }
    Vec2 p = world;
    while (depth > 0) p = chain[--depth]->UndoLocal(p);
    return p;
}

Vec2 Transform::UndoLocal(Vec2 p) const {
    p = Vec2::Rotate(p - localPosition, -localRotation);
    return {localScale.x != 0 ? p.x / localScale.x : p.x, localScale.y != 0 ? p.y / localScale.y : p.y};
}

Vec2 Transform::position() const { return parentTransform ? parentTransform->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec2 world) {
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

Vec2 Transform::lossyScale() const {
    Vec2 s = localScale;
    for (const Transform* t = parentTransform; t; t = t->parentTransform) s = {s.x * t->localScale.x, s.y * t->localScale.y};
    return s;
}

float Transform::rotation() const {
    float r = localRotation;
    for (const Transform* t = parentTransform; t; t = t->parentTransform) r += t->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parentTransform ? parentTransform->rotation() : 0.0f);
}

// --- GameObject ----------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name)
    : owningWorld(world), objectName(std::move(name)), objectTransform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeFlag == value) return;
    activeFlag = value;
    owningWorld.RequestActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component& c = *component;
    components.push_back(std::move(component));
    ForgetLookups();
    owningWorld.OnComponentAdded(c);
}

// --- Component -----------------------------------------------------------------------------

void Component::SetEnabled(bool value) {
    if (enabledSelf == value) return;
    enabledSelf = value;
    owner->world().RequestEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) return {};  // as on a phone engine: inactive objects run no routines
    return owner->world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    owner->world().routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { owner->world().routines().StopOwnedBy(this); }

}  // namespace Veldane::Engine
