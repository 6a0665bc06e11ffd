#pragma once
// A parameterless (or typed) event: handlers subscribe with Add and get a token back for Remove.
// Raising works on a copy, so a handler may subscribe or unsubscribe while it runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace QZUtils {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler handler) {
        Token token = nextToken++;
        handlers.emplace_back(token, std::move(handler));
        return token;
    }
    void Remove(Token token) {
        std::erase_if(handlers, [token](auto& h) { return h.first == token; });
    }
    void Clear() { handlers.clear(); }
    int Count() const { return static_cast<int>(handlers.size()); }

    void Invoke(Args... args) const {
        auto copy = handlers;
        for (auto& [token, handler] : copy)
            if (handler) handler(args...);
    }

private:
    std::vector<std::pair<Token, Handler>> handlers;
    Token nextToken = 1;
};

// The two one-argument event kinds of the library.
using DoubleEvent = Event<double>;
using FloatEvent = Event<float>;

}  // namespace QZUtils
