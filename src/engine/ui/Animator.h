#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/AnimatorController.h"

namespace Veldane::Engine {

class GameObject;

// Plays a controller's states on its object and the objects below it. Parameters (triggers,
// bools, floats, integers) drive the transitions; a trigger stays set until a transition uses it
// or it is reset. Clip events call the listeners registered under their name, once each time the
// playhead passes them (a looping clip calls them once per loop). Playing a clip name that is no
// state plays that clip alone, for effects that just run one animation.
// Enabling the object restarts the entry state with every parameter cleared, so pooled objects
// start fresh. Steps after the routines and tweens of the frame (LateUpdate).
class Animator : public Component {
public:
    float speed = 1.0f;  // never below 0
    bool useUnscaledTime = false;

    void SetController(std::shared_ptr<const AnimatorController> value);
    const AnimatorController* controller() const { return shared.get(); }

    // Jumps to a state (or a lone clip) at a normalized time; false, with a warning, when neither exists.
    bool Play(const std::string& stateOrClip, float normalizedTime = 0.0f);
    void SetTrigger(const std::string& name) { Parameter(name) = 1.0f; }
    void ResetTrigger(const std::string& name) { Parameter(name) = 0.0f; }
    void SetBool(const std::string& name, bool value) { Parameter(name) = value ? 1.0f : 0.0f; }
    void SetFloat(const std::string& name, float value) { Parameter(name) = value; }
    void SetInteger(const std::string& name, int value) { Parameter(name) = static_cast<float>(value); }
    bool GetBool(const std::string& name) const { return Value(name) != 0.0f; }
    float GetFloat(const std::string& name) const { return Value(name); }
    int GetInteger(const std::string& name) const { return static_cast<int>(Value(name)); }

    const std::string& currentStateName() const;
    bool IsInState(const std::string& name) const { return clip && currentStateName() == name; }
    const AnimationClip* currentClip() const { return clip; }
    // Time in the current state over its clip's length; counts loops (2.5 = half way through the third).
    float normalizedTime() const;
    // False once a clip that does not loop has reached its end (and nothing has moved on from it).
    bool isPlaying() const { return clip && !(atEnd && !clip->loop); }

    void AddEventListener(std::string eventName, std::function<void()> listener);
    void RemoveEventListeners(const std::string& eventName);
    void RemoveAllEventListeners() { listeners.clear(); }

    // Advances by `deltaTime` seconds of animation, as a frame does.
    void Advance(float deltaTime);

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Param {
        std::string name;
        float value = 0.0f;
    };
    float& Parameter(const std::string& name);
    float Value(const std::string& name) const;
    bool Conditions(const AnimatorTransition& t);
    void UseTriggers(const AnimatorTransition& t);
    bool TakeTransition(bool exitTimePassed);
    void Enter(const AnimatorState* state, const AnimationClip* playing, float normalizedTime);
    bool PlayForward(float step);  // false when an event listener changed the state
    bool FireEvents(float from, float to, bool includeFrom);
    void Apply() const;

    std::shared_ptr<const AnimatorController> shared;
    std::vector<Param> params;
    std::vector<std::pair<std::string, std::function<void()>>> listeners;
    const AnimatorState* state = nullptr;  // null while a lone clip plays
    const AnimationClip* clip = nullptr;
    float localTime = 0.0f;  // seconds into the current pass of the clip
    int loops = 0;
    bool startInclusive = false;  // the next step may fire events at the playhead itself
    bool atEnd = false;
    unsigned serial = 0;  // changes with every state entered
};

}  // namespace Veldane::Engine
