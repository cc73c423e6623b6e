/*
 * A component without updates of its own: callers add actions to its event, ExecuteEvent fires
 * them on demand, and DestroySelf removes the whole game object, not only this component.
 */
#pragma once
#include <functional>
#include <utility>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Event.h"

namespace Veldane::Core {

// Carries what a transition does once its wave is up.
class ListenerHelper : public Engine::Component {
public:
    ListenerHelper() { SetReceivesUpdates(false); }

    Engine::Event<> listener;

    void AddListener(std::function<void()> action) { listener.AddListener(std::move(action)); }
    void RemoveAllListeners() { listener.RemoveAllListeners(); }
    void ExecuteEvent() { listener.Invoke(); }
    void DestroySelf() { world().Destroy(gameObject()); }
};

}  // namespace Veldane::Core
