/*
 * Builds a string by putting the arguments in place of each "{}" from left to right, using their
 * stream output.
 */
#pragma once
// A tiny "{}" formatter: g++ 12 has no <format>, and log lines want one.
#include <sstream>
#include <string>
#include <string_view>

namespace detail {
inline void FormatInto(std::ostringstream& out, std::string_view fmt) { out << fmt; }

template <typename T, typename... Rest>
void FormatInto(std::ostringstream& out, std::string_view fmt, const T& first, const Rest&... rest) {
    auto at = fmt.find("{}");
    // Arguments left over are dropped, and placeholders left over stay: Format("{} {}", 5) gives
    // "5 {}".
    if (at == std::string_view::npos) {
        out << fmt;
        return;
    }
    out << fmt.substr(0, at) << first;
    FormatInto(out, fmt.substr(at + 2), rest...);
}
}  // namespace detail

template <typename... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    std::ostringstream out;
    detail::FormatInto(out, fmt, args...);
    return out.str();
}
