/*
 * Owns the game objects, steps them through each frame and holds structural changes back while the
 * lists are being walked. Step runs input, start, update, routines, tweens and late update in that
 * order, each through RunPhase, which raises phaseDepth and then has ApplyDeferred settle what was
 * queued. Requests made in a phase change flags at once, while the callbacks they owe come later.
 * Destruction runs in two stages: DestroyNow and DestroyComponentNow call the hooks and mark
 * things dead, and RemoveDead frees them afterwards, so raw pointers in the lists and batches can
 * still be read in between.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/RenderList.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine {

namespace {
// The world constructed last; a world being destroyed clears this only if no later one has taken
// it over.
World* currentWorld = nullptr;
constexpr int kMaxDeferredRounds = 64;  // callbacks that keep requesting changes cannot spin forever
}  // namespace

World::World(int tweenCapacity) : scheduler(clock), tweenManager(tweenCapacity) { currentWorld = this; }

World::~World() {
    // Raised as in a phase, so changes that OnDisable or OnDestroy ask for are queued instead of
    // altering objects during the walk.
    ++phaseDepth;
    scheduler.StopAll();
    // Tween slots hold raw pointers to their targets, so they are emptied while the targets still
    // exist.
    tweenManager.KillAll();
    // Destroy roots last-created first so OnDestroy sees the objects it was built with.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (!(*it)->finalized && !(*it)->objectTransform.parent()) DestroyNow(**it);
    --phaseDepth;
    // These three lists point into components that objects owns, so they go before it does.
    updating.clear();
    updatingOrder.clear();
    drawables.clear();
    objects.clear();
    if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() { return currentWorld; }

// --- objects -------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects.back();
    // Ids only grow, objects are appended, and RemoveDead keeps their order, so the list stays
    // sorted by id, which the binary search in FindById depends on.
    object.objectId = nextObjectId++;
    if (parent) {
        object.objectTransform.parentTransform = &parent->objectTransform;
        parent->objectTransform.childList.push_back(&object.objectTransform);
        // Under an inactive parent the new object starts inactive too, so its components do not
        // wake until the tree is activated.
        object.activeInTree = parent->activeInTree;
    }
    return object;
}

void World::OnComponentAdded(Component& component) {
    component.order = nextComponentOrder++;
    if (component.owner->finalized) {
        // Added to an object already destroyed (a template going on after its copy removed
        // itself): it never wakes and goes with the object.
        component.destroyed = true;
        needsCleanup = true;
        return;
    }
    // Only components that pass this cast enter the list, so Render can use its own cast without a
    // null test.
    if (dynamic_cast<Drawable*>(&component)) drawables.push_back(&component);
    // Awake may destroy its own object (a second copy of a single-instance service): that waits
    // for the next flush, so the component handed back by AddComponent is still alive.
    ApplyComponentState(component);
}

void World::RequestActive(GameObject& object) {
    if (inFrame()) {
        // The hierarchy flag changes now (updates and routines follow it at once); Awake, OnEnable
        // and OnDisable are owed until the end of the phase.
        const Transform* parent = object.objectTransform.parent();
        PropagateActiveNow(object, parent ? parent->gameObject().activeInTree : true);
        pendingActive.push_back(&object);
    }
    else
        ApplyActivation(object);
}

void World::RequestEnabled(Component& component) {
    // Update follows the flag at once, as isActiveAndEnabled does.
    if (component.enabledSelf) MarkUpdating(component);
    if (inFrame())
        pendingEnabled.push_back(&component);
    else
        ApplyComponentState(component);
}

void World::ApplyActivation(GameObject& object) {
    // A queued object may have been destroyed in an earlier round; its storage is still there, but
    // it gets no more callbacks.
    if (object.finalized) return;
    const Transform* parent = object.objectTransform.parent();
    RefreshHierarchy(object, parent ? parent->gameObject().activeInTree : true);
}

void World::RefreshHierarchy(GameObject& object, bool parentActive) {
    // Walks the whole subtree: a change made during a phase already set the flags, and only the
    // callbacks are still owed.
    object.activeInTree = parentActive && object.activeFlag && !object.destroyPending;
    for (auto& c : object.components) {
        ApplyComponentState(*c);
        MarkUpdating(*c);
    }
    for (Transform* child : object.objectTransform.children()) RefreshHierarchy(child->gameObject(), object.activeInTree);
}

// Sets the flags down the subtree without calling a hook. Components that have already started
// return to the update list here; those that have not are listed by PhaseStart.
void World::PropagateActiveNow(GameObject& object, bool parentActive) {
    object.activeInTree = parentActive && object.activeFlag && !object.destroyPending;
    if (object.activeInTree) MarkSubtreeComponents(object);
    for (Transform* child : object.objectTransform.children()) PropagateActiveNow(child->gameObject(), object.activeInTree);
}

// Brings one component's callbacks into line with its flags. awakened and enabledCalled record
// what has already been called, so a repeated call with nothing changed calls nothing, and the
// same component can be reached through both the activation and the enable queue.
void World::ApplyComponentState(Component& c) {
    if (c.destroyed) return;
    GameObject& owner = *c.owner;
    CallbackScope scope(*this);
    // An object waiting to be destroyed wakes nothing more (a template going on after its copy
    // removed itself).
    if (owner.activeInTree && !owner.destroyPending && !c.awakened) {
        c.awakened = true;
        c.Awake();
    }
    // Worked out after Awake, which may have disabled the component or asked for its object to be
    // destroyed; OnEnable is then skipped.
    const bool want = c.enabledSelf && owner.activeInTree && !owner.destroyPending && !c.destroyed;
    if (want && !c.enabledCalled) {
        // Recorded before the hook runs, so coming back here from inside OnEnable does not call it
        // a second time.
        c.enabledCalled = true;
        c.OnEnable();
        // Enabled, disabled and enabled again before its Start, a component is queued twice;
        // PhaseStart skips the second entry because started is set by then.
        if (!c.started) pendingStart.push_back(&c);
    } else if (!want && c.enabledCalled) {
        c.enabledCalled = false;
        c.OnDisable();
        if (c.routinesOwned) scheduler.StopOwnedBy(&c);
    }
}

void World::Destroy(GameObject& object) {
    // An object flagged through its parent also returns here, since the parent's destruction takes
    // it along.
    if (object.destroyPending) return;
    // Flag the whole subtree now so nothing in it updates for the rest of the phase.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending = true;
        for (Transform* child : o->objectTransform.children()) stack.push_back(&child->gameObject());
    }
    if (DeferStructural()) {
        pendingDestroy.push_back(&object);
    } else {
        DestroyNow(object);
        RemoveDead();
    }
}

// Unlike an object, a component gets no mark while it waits in the queue. Two calls in one phase
// therefore queue it twice, and DestroyComponentNow ignores the second.
void World::Destroy(Component& component) {
    if (component.destroyed) return;
    if (DeferStructural()) {
        pendingComponentDestroy.push_back(&component);
    } else {
        DestroyComponentNow(component);
        RemoveDead();
    }
}

void World::DestroyNow(GameObject& object) {
    // A scene load destroys roots before the queues are applied, so an object waiting in
    // pendingDestroy may already be finished.
    if (object.finalized) return;
    // Scene loads and the world's destructor come here without passing through Destroy, so the
    // flag that stops components waking is set here as well.
    object.destroyPending = true;
    CallbackScope scope(*this);
    // Each child erases itself from childList while being destroyed, so the walk needs a copy.
    const std::vector<Transform*> children = object.objectTransform.children();
    for (Transform* child : children) DestroyNow(child->gameObject());
    // By index: an OnDestroy may still add a component to its own object.
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component* c = object.components[i].get();
        if (c->destroyed) continue;
        if (c->enabledCalled) {
            c->enabledCalled = false;
            c->OnDisable();
        }
        scheduler.StopOwnedBy(c);
        if (c->awakened) c->OnDestroy();
        c->destroyed = true;
    }
    // Comes after the hooks, so tweens they started for this object are stopped too. Completion
    // callbacks are not called.
    tweenManager.KillTweensOf(object);
    if (Transform* parent = object.objectTransform.parentTransform) {
        auto& siblings = parent->childList;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.objectTransform), siblings.end());
        object.objectTransform.parentTransform = nullptr;
    }
    object.finalized = true;
    needsCleanup = true;
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed) return;
    CallbackScope scope(*this);
    if (c.enabledCalled) {
        c.enabledCalled = false;
        c.OnDisable();
    }
    scheduler.StopOwnedBy(&c);
    if (c.awakened) c.OnDestroy();
    c.destroyed = true;
    needsCleanup = true;
}

void World::RemoveDead() {
    if (!needsCleanup) return;
    needsCleanup = false;
    auto dead = [](Component* c) { return c->destroyed; };
    // The raw pointer lists are filtered before anything is freed, because the test reads the
    // component itself.
    DropUpdating(dead);
    drawables.erase(std::remove_if(drawables.begin(), drawables.end(), dead), drawables.end());
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(), dead), pendingStart.end());
    for (auto& o : objects) {
        if (o->finalized) continue;
        auto& list = o->components;
        o->ForgetLookups();
        list.erase(std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<Component>& c) { return c->destroyed; }),
                   list.end());
    }
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const std::unique_ptr<GameObject>& o) { return o->finalized; }),
                  objects.end());
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Only a root survives on its own: detach from a parent first, keeping the world placement.
    if (object.objectTransform.parent()) object.objectTransform.SetParent(nullptr, true);
    object.surviveSceneLoad = true;
}

// Searches in creation order, so among active objects sharing a name the oldest is returned.
GameObject* World::Find(const std::string& name) const {
    for (const auto& o : objects)
        if (!o->destroyPending && o->activeInTree && o->objectName == name) return o.get();
    return nullptr;
}

// Finds inactive objects too, unlike Find. With ids 3, 7 and 9, a search for 5 stops at 7, whose
// id differs, and gives null.
GameObject* World::FindById(uint64_t id) const {
    auto it = std::lower_bound(objects.begin(), objects.end(), id,
                               [](const std::unique_ptr<GameObject>& o, uint64_t v) { return o->objectId < v; });
    return (it != objects.end() && (*it)->objectId == id && !(*it)->destroyPending) ? it->get() : nullptr;
}

// --- scenes and templates -------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes[name] = std::move(builder); }

bool World::HasScene(const std::string& name) const { return scenes.count(name) != 0; }

// During a phase only the name is kept and the load runs at the end of Step. A second request in
// that frame replaces the first, so true means the scene is registered, not that it has been
// loaded.
bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Logging::DebugLog::Error("scene '" + name + "' is not registered");
        return false;
    }
    if (inFrame())
        requestedScene = name;
    else {
        requestedScene = name;
        PerformSceneLoad();
    }
    return true;
}

void World::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    sceneLoadedListeners.push_back(std::move(listener));
}

void World::PerformSceneLoad() {
    // Taken out before any hook runs, so a load requested by an OnDestroy below remains as a new
    // request.
    const std::string name = std::exchange(requestedScene, std::string());
    ++phaseDepth;
    // By index, because an OnDestroy may create an object and move the vector's storage. A root
    // created that way is reached and destroyed as well, unless it is marked to survive.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject& o = *objects[i];
        if (!o.finalized && !o.objectTransform.parent() && !o.surviveSceneLoad) DestroyNow(o);
    }
    --phaseDepth;
    ApplyDeferred();
    RemoveDead();
    sceneName = name;
    ++loadedScenes;
    // Components built on active objects wake at once, but their Start waits for the next Step.
    scenes[name](*this);
    for (auto& listener : sceneLoadedListeners) listener(name);
    FlushDeferred();
}

void World::RegisterTemplate(const std::string& path, TemplateBuilder builder) { templates[path] = std::move(builder); }

bool World::HasTemplate(const std::string& path) const { return templates.count(path) != 0; }

std::vector<std::string> World::TemplatePaths() const {
    std::vector<std::string> paths;
    paths.reserve(templates.size());
    for (const auto& entry : templates) paths.push_back(entry.first);
    return paths;
}

GameObject* World::Instantiate(const std::string& path, GameObject* parent) {
    auto it = templates.find(path);
    if (it == templates.end()) {
        Logging::DebugLog::Warning("no template at '" + path + "'");
        return nullptr;
    }
    return &it->second(*this, parent);
}

// --- the frame -------------------------------------------------------------------------------

void World::FlushDeferred() {
    // Waits while a callback is running too, so nothing is freed beneath it.
    if (!inFrame() && callbackDepth == 0 && (DeferredPending() || needsCleanup)) ApplyDeferred();
}

// Settling the queues after each phase lets the next one see the outcome: an object activated in
// Update gets its OnEnable before routines resume. Inside another phase the requests are still
// applied, but freeing waits for the outermost.
template <class Body>
void World::RunPhase(Body body) {
    ++phaseDepth;
    body();
    --phaseDepth;
    // Most phases ask for no change at all.
    if (DeferredPending() || (phaseDepth == 0 && needsCleanup)) ApplyDeferred();
}

// The clock moves before any phase, so all of them share one time. A component enabled during
// Update has missed PhaseStart and starts next frame. A requested scene loads last, so no phase
// runs across two scenes.
void World::Step(float unscaledStep) {
    FlushDeferred();  // destroys asked for by callbacks between frames
    clock.Advance(unscaledStep);
    inputState.BeginFrame();
    if (inputModule) RunPhase([this] { PhaseInput(); });
    RunPhase([this] { PhaseStart(); });
    RunPhase([this] { PhaseUpdate(); });
    RunPhase([this] { PhaseRoutines(); });
    RunPhase([this] { PhaseTweens(); });
    RunPhase([this] { PhaseLateUpdate(); });
    if (!requestedScene.empty()) PerformSceneLoad();
}

void World::PhaseInput() { inputModule->Process(inputState); }

void World::PhaseStart() {
    std::vector<Component*>& batch = startBatch;
    batch.clear();
    // Swapped out so that components enabled by a Start queue for the next frame and leave this
    // walk undisturbed.
    batch.swap(pendingStart);
    for (Component* c : batch) {
        // One disabled in the meantime is dropped; its next OnEnable queues it again, as started
        // is still false.
        if (c->started || !c->isActiveAndEnabled()) continue;
        c->started = true;
        c->Start();
        MarkUpdating(*c);
    }
}

// Inserts into two parallel vectors sorted by order. With orders 2, 5, 9 and a new 7, the index is
// 2 and the lists become 2, 5, 7, 9. If the walk stood on 9 at index 2, walkIndex moves to 3,
// otherwise 9 would be visited twice.
void World::MarkUpdating(Component& c) {
    if (c.inUpdateList || !c.started || !c.receivesUpdates || !c.isActiveAndEnabled()) return;
    c.inUpdateList = true;
    const auto at = std::upper_bound(updatingOrder.begin(), updatingOrder.end(), c.order);
    const size_t index = static_cast<size_t>(at - updatingOrder.begin());
    updatingOrder.insert(at, c.order);
    updating.insert(updating.begin() + static_cast<std::ptrdiff_t>(index), &c);
    // One listed before the entry being visited has had its turn this walk, as the walk over
    // every component would have passed it already.
    if (walking && index <= walkIndex) ++walkIndex;
}

// Compacts both vectors in one pass, so each component keeps its matching order number and the
// sorting holds.
template <class Drop>
void World::DropUpdating(Drop drop) {
    size_t kept = 0;
    for (size_t i = 0; i < updating.size(); ++i) {
        if (drop(updating[i])) continue;
        updating[kept] = updating[i];
        updatingOrder[kept] = updatingOrder[i];
        ++kept;
    }
    updating.resize(kept);
    updatingOrder.resize(kept);
}

void World::MarkSubtreeComponents(GameObject& object) {
    for (auto& c : object.components) MarkUpdating(*c);
}

// The size is read again at each turn, so a component inserted further on still gets its call in
// this walk. Idle entries are only noted, as removing them here would shift the indices.
template <void (Component::*Hook)()>
void World::WalkUpdating() {
    walking = true;
    for (walkIndex = 0; walkIndex < updating.size(); ++walkIndex) {
        Component* c = updating[walkIndex];
        if (c->started && c->isActiveAndEnabled())
            (c->*Hook)();
        else
            updatingIdle = true;
    }
    walking = false;
}

// Runs once late update is over, so a component switched off and on again within the frame keeps
// its place. Lowering inUpdateList lets MarkUpdating list a dropped one again.
void World::DropIdleUpdating() {
    if (!updatingIdle) return;
    updatingIdle = false;
    DropUpdating([](Component* c) {
        if (c->started && c->isActiveAndEnabled()) return false;
        c->inUpdateList = false;
        return true;
    });
}

void World::PhaseUpdate() { WalkUpdating<&Component::Update>(); }

void World::PhaseRoutines() { scheduler.ResumeAll(); }

// Coming before late update, this lets LateUpdate read where tweens have put things this frame.
// Both times are passed because each tween may ignore the time scale.
void World::PhaseTweens() { tweenManager.Step(clock.deltaTime, clock.unscaledDeltaTime); }

void World::PhaseLateUpdate() {
    WalkUpdating<&Component::LateUpdate>();
    DropIdleUpdating();
}

void World::ApplyDeferred() {
    ++phaseDepth;  // changes requested by the callbacks below queue up for the next round
    // Each round takes what is queued at its start, and requests its callbacks make wait for the
    // next. Anything left after the last round stays queued for a later flush.
    for (int round = 0; round < kMaxDeferredRounds; ++round) {
        if (!DeferredPending()) break;
        // The kept batches, unless a callback got here again while they are being walked.
        std::vector<GameObject*> ownActives, ownDestroys;
        std::vector<Component*> ownEnables, ownComponentDestroys;
        const bool reuse = !applyingDeferred;
        applyingDeferred = true;
        std::vector<GameObject*>& actives = reuse ? activeBatch : ownActives;
        std::vector<GameObject*>& destroys = reuse ? destroyBatch : ownDestroys;
        std::vector<Component*>& enables = reuse ? enableBatch : ownEnables;
        std::vector<Component*>& componentDestroys = reuse ? componentDestroyBatch : ownComponentDestroys;
        actives.clear();
        destroys.clear();
        enables.clear();
        componentDestroys.clear();
        actives.swap(pendingActive);
        enables.swap(pendingEnabled);
        destroys.swap(pendingDestroy);
        componentDestroys.swap(pendingComponentDestroy);
        // Objects are destroyed last, yet one both activated and destroyed in a phase does not
        // wake, because ApplyComponentState checks destroyPending.
        for (GameObject* o : actives) ApplyActivation(*o);
        for (Component* c : enables) ApplyComponentState(*c);
        for (Component* c : componentDestroys) DestroyComponentNow(*c);
        for (GameObject* o : destroys) DestroyNow(*o);
        if (reuse) applyingDeferred = false;
    }
    --phaseDepth;
    // An outer phase may still be walking raw pointers, so freeing waits until none is running.
    if (phaseDepth == 0) RemoveDead();
}

// Submits in the order the components were added; inactive ones are skipped but keep their place.
void World::Render(RenderList& list) {
    for (Component* c : drawables)
        if (c->isActiveAndEnabled()) dynamic_cast<Drawable*>(c)->Submit(list);
}

}  // namespace Veldane::Engine
