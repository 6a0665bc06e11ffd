/*
 * Parses colour text two digits at a time, falling back to white on bad input, and collects a
 * transform's direct children in reverse order.
 */
#include "qzutils/extensions.h"

#include <cctype>

namespace QZUtils::Extensions {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color ColorExtension::Hex(const std::string& hex) {
    size_t length = hex.size();
    if (length != 6 && length != 8) {
        EditorDebug::Log("hex length: " + std::to_string(length));
        EditorDebug::Log("hex % 2 == " + std::to_string(length % 2));
        return Color::White();
    }
    // Alpha starts at 1, so six-digit text gives an opaque colour.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < length / 2; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            EditorDebug::LogWarning("hex \"" + hex + "\" is not hexadecimal");
            return Color::White();
        }
        // "FF8000" gives 255, 128 and 0, so the channels become 1, about 0.502 and 0.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::vector<Transform*> TransformExtension::AllChildren(const Transform& transform, bool includeInactive) {
    std::vector<Transform*> out;
    // The filter below reads a child's own flag, so a child switched on under an inactive parent
    // still counts as active.
    const auto& children = transform.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!includeInactive || (*it)->sceneObject().activeSelf()) out.push_back(*it);
    return out;
}

}  // namespace QZUtils::Extensions
