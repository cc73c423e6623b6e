#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/ui/AnimationClip.h"

namespace Veldane::Engine {

enum class ConditionMode : uint8_t {
    Trigger,  // the trigger is set (and is used up by the transition)
    If,       // the bool is true
    IfNot,    // the bool is false
    Greater,  // the float or integer is above the threshold
    Less,
    Equals,
    NotEqual,
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0.0f;
};

// A jump between states: when every condition holds and, with an exit time, once the source state
// has played that far (normalized: 1 = its clip's end, counting loops). Taken at once, no blending.
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;

    AnimatorTransition& OnTrigger(std::string trigger) {
        conditions.push_back({std::move(trigger), ConditionMode::Trigger, 0.0f});
        return *this;
    }
    AnimatorTransition& When(std::string parameter, ConditionMode mode, float threshold = 0.0f) {
        conditions.push_back({std::move(parameter), mode, threshold});
        return *this;
    }
    AnimatorTransition& AtExitTime(float normalized = 1.0f) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
};

// Clips, states and transitions shared by every animator that plays them (one per template, so
// pooled objects share it). References returned by the Add calls stay valid as more are added.
class AnimatorController {
public:
    std::deque<AnimationClip> clips;
    std::deque<AnimatorState> states;
    std::deque<AnimatorTransition> transitions;
    std::string defaultState;  // the first state added when empty

    AnimationClip& AddClip(std::string name, float length, bool loop = false);
    AnimatorState& AddState(std::string name, std::string clip);
    AnimatorTransition& AddTransition(std::string from, std::string to);

    const AnimationClip* FindClip(const std::string& name) const;
    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorState* entryState() const;
};

}  // namespace Veldane::Engine
