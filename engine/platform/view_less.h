#pragma once
// Orders tuple keys element by element with each std::string read as a std::string_view, so a
// map keyed by a tuple holding a name is found by a tuple holding a view of it and a look-up
// copies no name. (std::less<> compares the two tuple types directly, which clang cannot.)
#include <string>
#include <string_view>
#include <tuple>

struct ViewLess {
    using is_transparent = void;
    template <class... A, class... B>
    bool operator()(const std::tuple<A...>& a, const std::tuple<B...>& b) const {
        return Viewed(a) < Viewed(b);
    }

private:
    static std::string_view View(const std::string& s) { return s; }
    template <class T>
    static const T& View(const T& t) {
        return t;
    }
    template <class... T>
    static auto Viewed(const std::tuple<T...>& t) {
        return std::apply([](const auto&... x) { return std::make_tuple(View(x)...); }, t);
    }
};
