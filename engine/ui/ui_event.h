#pragma once
// A list of listeners bound in scene code with lambdas (a button's click, a slider's change).
// Listeners added or removed while it is invoked take effect from the next invocation.
#include <functional>
#include <vector>

template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }
    void Invoke(Args... args) const {
        auto copy = listeners;
        for (auto& l : copy) l(args...);
    }

private:
    std::vector<Listener> listeners;
};
