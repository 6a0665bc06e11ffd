#pragma once
// The in-house logger every library class writes through: information, warning, error lines in
// the engine log. Each call takes a plain text, any printable object, or a format text with
// numbered placeholders ("{0}") and its arguments.
#include <concepts>
#include <string_view>

#include "engine/log.h"
#include "qzutils/text_format.h"

namespace QZUtils {

class EditorDebug {
public:
    template <typename... Args>
    static void Log(std::string_view text, const Args&... args) {
        Write(LogLevel::Info, text, args...);
    }
    template <typename... Args>
    static void LogWarning(std::string_view text, const Args&... args) {
        Write(LogLevel::Warning, text, args...);
    }
    template <typename... Args>
    static void LogError(std::string_view text, const Args&... args) {
        Write(LogLevel::Error, text, args...);
    }
    // Assertions are dropped on purpose.
    template <typename... Args>
    static void LogAssertion(std::string_view, const Args&...) {}

    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view>) static void Log(const T& value) {
        ::Log::Write(LogLevel::Info, ToFormatArg(value).text);
    }
    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view>) static void LogWarning(const T& value) {
        ::Log::Write(LogLevel::Warning, ToFormatArg(value).text);
    }
    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view>) static void LogError(const T& value) {
        ::Log::Write(LogLevel::Error, ToFormatArg(value).text);
    }
    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view>) static void LogAssertion(const T&) {}

private:
    template <typename... Args>
    static void Write(LogLevel level, std::string_view text, const Args&... args) {
        // A plain text is logged as it stands, braces and all.
        if constexpr (sizeof...(Args) == 0) ::Log::Write(level, std::string(text));
        else ::Log::Write(level, FormatText(text, args...));
    }
};

}  // namespace QZUtils
