#pragma once
// The library's log texts use numbered placeholders: "{0}", "{1:0.00}" (two decimals) and
// "{1:N2}" (two decimals with digit grouping); "{{" and "}}" are literal braces.
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace QZUtils {

struct FormatArg {
    std::string text;
    std::optional<double> number;
};

template <typename T>
FormatArg ToFormatArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return {value ? "True" : "False", std::nullopt};
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::ostringstream out;
        out << value;
        return {out.str(), static_cast<double>(value)};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return {std::string(std::string_view(value)), std::nullopt};
    } else {
        std::ostringstream out;
        out << value;
        return {out.str(), std::nullopt};
    }
}

std::string FormatIndexed(std::string_view format, const std::vector<FormatArg>& args);

// "1,234.50" for FormatNumber(1234.5, 2, true).
std::string FormatNumber(double value, int decimals, bool grouping);

template <typename... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    return FormatIndexed(format, {ToFormatArg(args)...});
}

}  // namespace QZUtils
