#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Veldane::Engine {

class RenderList;

// Takes the frame's pointer events before any component runs, so the UI can claim them first.
class InputModule {
public:
    virtual ~InputModule() = default;
    virtual void Process(Input& input) = 0;
};

// The running game: objects, the frame loop, scenes, templates, time, routines, tweens and input.
//
// A frame (`Step`) runs these phases, applying deferred changes at the end of each:
//   0. the input module (the UI event system), when one is set
//   1. Start for components that have not started yet
//   2. Update
//   3. routines (RoutineScheduler::ResumeAll)
//   4. tweens
//   5. LateUpdate
//   6. end of frame: a requested scene load
// Deferred changes are destroys, SetActive and SetEnabled made while a phase walks its list: the
// flags read back at once and updates and routines follow them at once; the callbacks (Awake,
// OnEnable, OnDisable, OnDestroy) follow at the end of the phase. Start always precedes Update.
class World {
public:
    explicit World(int tweenCapacity = TweenManager::kDefaultCapacity);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The world of the running game; set by the constructor, cleared by the destructor.
    static World* Current();

    Time& time() { return clock; }
    const Time& time() const { return clock; }
    RoutineScheduler& routines() { return scheduler; }
    TweenManager& tweens() { return tweenManager; }
    Input& input() { return inputState; }
    // Frames a second enough for what the scene on show does when left alone (the map's wheel
    // and ship), set by the scene; 0: as many as the display shows. The window keeps to it only
    // while nobody touches the game.
    int calmFramesPerSecond = 0;
    // The module that sees input first each frame (non-owning; the module clears it when it goes).
    void SetInputModule(InputModule* module) { inputModule = module; }
    InputModule* currentInputModule() const { return inputModule; }
    // Whether effects are shown: a world nobody ever looks at (a bot's on the instant clock)
    // makes no particles and takes no board effects from their pools. No rule of the game reads
    // an effect, and taking and returning one costs as much as a cascade's own work.
    void SetEffectsShown(bool shown) { showEffects = shown; }
    bool effectsShown() const { return showEffects; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Find(const std::string& name) const;   // first active object with that name
    GameObject* FindById(uint64_t id) const;
    size_t objectCount() const { return objects.size(); }
    // Components the frame walks for Update and LateUpdate: the started, updating ones that were
    // active when last looked at. Inactive and update-free components are not in it.
    size_t updatingCount() const { return updating.size(); }

    // Scenes by name: loading destroys every object that does not survive scene loads, at the end
    // of the frame (at once outside a frame), and runs the new scene's builder.
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    bool LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return sceneName; }
    int sceneLoadCount() const { return loadedScenes; }
    void AddSceneLoadedListener(std::function<void(const std::string&)> listener);

    // Templates by resource path; Instantiate builds a fresh object from one.
    using TemplateBuilder = std::function<GameObject&(World&, GameObject* parent)>;
    void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    bool HasTemplate(const std::string& path) const;
    std::vector<std::string> TemplatePaths() const;  // every registered path, sorted
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    // Advances one frame of `unscaledStep` seconds.
    void Step(float unscaledStep = Time::kDefaultStep);
    // Submits every active drawable to the render list (the backends call it after Step).
    void Render(RenderList& list);
    bool inFrame() const { return phaseDepth > 0; }
    // Applies destroys that lifecycle callbacks asked for between frames (a duplicate singleton
    // removing itself from its Awake): they wait until the callback and its caller are done, so
    // a component being added is never freed under AddComponent. Also done at the start of each
    // frame and after a scene is built.
    void FlushDeferred();

    // Called by GameObject and Component; applied now outside a frame, else at the end of the phase.
    void RequestActive(GameObject& object);
    void RequestEnabled(Component& component);
    void OnComponentAdded(Component& component);

private:
    // Marks lifecycle callbacks in progress, during which destroys are deferred.
    struct CallbackScope {
        explicit CallbackScope(World& w) : world(w) { ++world.callbackDepth; }
        ~CallbackScope() { --world.callbackDepth; }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
        World& world;
    };
    bool DeferStructural() const { return phaseDepth > 0 || callbackDepth > 0; }
    template <class Body>
    void RunPhase(Body body);
    void PhaseInput();
    void PhaseStart();
    void PhaseUpdate();
    void PhaseRoutines();
    void PhaseTweens();
    void PhaseLateUpdate();
    void ApplyDeferred();
    bool DeferredPending() const {
        return !pendingActive.empty() || !pendingEnabled.empty() || !pendingDestroy.empty() || !pendingComponentDestroy.empty();
    }
    void ApplyActivation(GameObject& object);
    void RefreshHierarchy(GameObject& object, bool parentActive);
    void PropagateActiveNow(GameObject& object, bool parentActive);
    void ApplyComponentState(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void PerformSceneLoad();
    void RemoveDead();
    // Lists a started, updating component that is active now in the frame walk, in creation order.
    void MarkUpdating(Component& component);
    void MarkSubtreeComponents(GameObject& object);
    // The hook is a constant, so each walk calls it as a plain virtual call.
    template <void (Component::*Hook)()>
    void WalkUpdating();
    void DropIdleUpdating();

    Time clock;
    RoutineScheduler scheduler;
    TweenManager tweenManager;
    Input inputState;
    InputModule* inputModule = nullptr;
    bool showEffects = true;

    std::vector<std::unique_ptr<GameObject>> objects;  // creation order
    // Started components with Update/LateUpdate that may be active, creation order. Entries are
    // added whenever one is started, enabled or activated, and dropped after a walk found them
    // idle, so a frame costs only what is active, however large the pools.
    std::vector<Component*> updating;
    // The entries' creation orders, side by side: finding a newcomer's place reads this array
    // rather than every entry it passes.
    std::vector<uint64_t> updatingOrder;
    // Drops the entries `drop` answers true for from both lists, keeping the order.
    template <class Drop>
    void DropUpdating(Drop drop);
    size_t walkIndex = 0;  // the entry being visited while a walk runs
    bool walking = false;
    bool updatingIdle = false;  // a walk passed over an idle entry
    std::vector<Component*> drawables;                 // components that are also Drawable
    std::vector<Component*> pendingStart;
    std::vector<GameObject*> pendingActive;
    std::vector<Component*> pendingEnabled;
    std::vector<GameObject*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    // The batches being applied; kept between frames so a frame's bookkeeping allocates nothing.
    std::vector<Component*> startBatch;
    std::vector<GameObject*> activeBatch, destroyBatch;
    std::vector<Component*> enableBatch, componentDestroyBatch;
    bool applyingDeferred = false;
    bool needsCleanup = false;

    std::map<std::string, SceneBuilder> scenes;
    std::map<std::string, TemplateBuilder> templates;
    std::vector<std::function<void(const std::string&)>> sceneLoadedListeners;
    std::string sceneName;
    std::string requestedScene;
    int loadedScenes = 0;
    int phaseDepth = 0;
    int callbackDepth = 0;
    uint64_t nextObjectId = 1;
    uint64_t nextComponentOrder = 1;
};

}  // namespace Veldane::Engine
