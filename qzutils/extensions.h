#pragma once
// Extension helpers for colours, lists and transforms.
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "qzutils/editor_debug.h"

namespace QZUtils::Extensions {

class ColorExtension {
public:
    // "RRGGBB" or "RRGGBBAA" (no "#"); any other text logs why and gives white.
    static Color Hex(const std::string& hex);
    static Color Inverse(Color value) { return {1 - value.r, 1 - value.g, 1 - value.b, value.a}; }
    static Color Inverse(Color value, float alpha) { return {1 - value.r, 1 - value.g, 1 - value.b, alpha}; }
};

class IListExtension {
public:
    // Fisher-Yates from the end; a list of one draws no random number.
    template <typename List>
    static void Shuffle(List& list) {
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            int k = Random::Range(0, n);
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
        }
    }
    // An empty list has nothing to give: logged, and a default value comes back.
    template <typename List>
    static auto GetRandom(const List& list) -> std::decay_t<decltype(list[0])> {
        if (list.empty()) {
            EditorDebug::LogError("GetRandom: the list is empty");
            return {};
        }
        return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }
    template <typename T>
    static std::vector<T> CreateArrayWithDefault(int length, const T& defaultVal) {
        return std::vector<T>(static_cast<size_t>(length < 0 ? 0 : length), defaultVal);
    }
};

class TransformExtension {
public:
    // The direct children from the last to the first. With includeInactive set only the children
    // whose own active flag is on are listed (the library has always read the flag this way).
    static std::vector<Transform*> AllChildren(const Transform& transform, bool includeInactive);
    // The T components on the first n direct children in child order, n being the number of
    // children AllChildren lists; children without one are skipped.
    template <typename T>
    static std::vector<T*> AllChildrenOfType(const Transform& transform, bool includeInactive) {
        size_t n = AllChildren(transform, includeInactive).size();
        std::vector<T*> out;
        for (size_t i = 0; i < n && i < transform.Children().size(); ++i)
            if (T* c = transform.Children()[i]->sceneObject().template GetComponent<T>()) out.push_back(c);
        return out;
    }
};

}  // namespace QZUtils::Extensions
