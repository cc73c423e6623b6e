#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace Veldane::Engine {

// A list of callbacks fired together (a button's onClick, a slider's onValueChanged). A listener
// may add or remove listeners, even clear the list, while it runs: the call works on a copy.
template <class... Args>
class Event {
public:
    void AddListener(std::function<void(Args...)> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    size_t listenerCount() const { return listeners.size(); }
    void Invoke(Args... args) const {
        const auto snapshot = listeners;
        for (const auto& listener : snapshot)
            if (listener) listener(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners;
};

}  // namespace Veldane::Engine
