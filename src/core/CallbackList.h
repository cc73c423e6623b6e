#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace Veldane::Core {

// A list of listeners with Subscribe/Unsubscribe pairs. Subscribe hands back a token that
// Unsubscribe takes, since callbacks themselves cannot be compared. Listeners removed while the
// list is being invoked are skipped; listeners added then wait for the next invocation.
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    int Subscribe(Callback callback) {
        const int token = nextToken++;
        entries.push_back({token, std::move(callback)});
        return token;
    }
    void Unsubscribe(int token) {
        for (auto& e : entries)
            if (e.token == token) e.callback = nullptr;
        if (depth == 0) Compact();
    }
    void Invoke(Args... args) {
        ++depth;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i)
            if (entries[i].callback) {
                Callback copy = entries[i].callback;  // the listener may unsubscribe itself
                copy(args...);
            }
        --depth;
        if (depth == 0) Compact();
    }
    size_t size() const {
        size_t n = 0;
        for (const auto& e : entries) n += e.callback ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        int token;
        Callback callback;
    };
    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return !e.callback; });
    }
    std::vector<Entry> entries;
    int nextToken = 1;
    int depth = 0;
};

}  // namespace Veldane::Core
