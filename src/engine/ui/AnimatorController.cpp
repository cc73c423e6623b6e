/*
 * Fills a controller and looks its parts up by name, in the order added: the first of two equal
 * names is found, and null means no match.
 */
#include "engine/ui/AnimatorController.h"

namespace Veldane::Engine {

AnimationClip& AnimatorController::AddClip(std::string name, float length, bool loop) {
    clips.push_back({std::move(name), length, loop, {}, {}});
    return clips.back();
}

AnimatorState& AnimatorController::AddState(std::string name, std::string clip) {
    // Has to copy the name before the next line moves it away; a default chosen earlier is kept.
    if (defaultState.empty()) defaultState = name;
    states.push_back({std::move(name), std::move(clip), 1.0f});
    return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    transitions.push_back({std::move(from), std::move(to), {}, false, 1.0f});
    return transitions.back();
}

const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// A default naming no state falls back to the first state; null means there are no states.
const AnimatorState* AnimatorController::entryState() const {
    if (const AnimatorState* s = FindState(defaultState)) return s;
    return states.empty() ? nullptr : &states.front();
}

}  // namespace Veldane::Engine
