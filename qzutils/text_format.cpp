/*
 * Fills numbered placeholders in log texts and prints numbers with fixed decimals and optional
 * digit grouping. FormatIndexed() scans once from left to right and calls FormatNumber() for the
 * number patterns; inserted text is not scanned again, so braces inside an argument stay as they
 * are.
 */
#include "qzutils/text_format.h"

#include <cmath>
#include <cstdio>

namespace QZUtils {

std::string FormatNumber(double value, int decimals, bool grouping) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (!grouping) return text;
    size_t start = text[0] == '-' ? 1 : 0;
    size_t point = text.find('.');
    if (point == std::string::npos) point = text.size();
    std::string grouped = text.substr(0, start);
    for (size_t i = start; i < point; ++i) {
        // Counts digits back from the decimal point: in "-1234.50" start is 1 and point is 5, so
        // the comma goes before index 2, giving "-1,234.50".
        if (i > start && (point - i) % 3 == 0) grouped += ',';
        grouped += text[i];
    }
    grouped.append(text, point, std::string::npos);
    return grouped;
}

std::string FormatIndexed(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and uses no
        // argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = format.find('}', i);
        // A brace that is never closed ends the scan, with the rest copied as written.
        if (close == std::string_view::npos) {
            out += format.substr(i);
            break;
        }
        std::string_view inside = format.substr(i + 1, close - i - 1);
        std::string_view pattern;
        if (auto colon = inside.find(':'); colon != std::string_view::npos) {
            pattern = inside.substr(colon + 1);
            inside = inside.substr(0, colon);
        }
        size_t index = 0;
        bool numeric = !inside.empty();
        for (char d : inside) {
            if (d < '0' || d > '9') {
                numeric = false;
                break;
            }
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (!numeric || index >= args.size()) {
            // Not ours: keep it as written rather than lose text.
            out += format.substr(i, close - i + 1);
        } else {
            const FormatArg& arg = args[index];
            // Other patterns, and patterns on arguments without a number, fall through to the
            // plain text.
            if (arg.number && pattern == "0.00") out += FormatNumber(*arg.number, 2, false);
            else if (arg.number && pattern.size() == 2 && (pattern[0] == 'N' || pattern[0] == 'n') && pattern[1] >= '0' &&
                     pattern[1] <= '9')
                out += FormatNumber(*arg.number, pattern[1] - '0', true);
            else out += arg.text;
        }
        i = close;
    }
    return out;
}

}  // namespace QZUtils
