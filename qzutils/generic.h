#pragma once
// Small shortcuts: time texts, layers and children of a transform, enumeration values, frame time.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "qzutils/editor_debug.h"
#include "qzutils/type_name.h"

namespace QZUtils {

// The values of an enumeration in declaration order. C++ cannot list them by itself: an
// enumeration either ends with a Count enumerator (values 0 .. Count - 1) or specialises this.
template <typename T>
struct EnumValues {
    static std::vector<T> Get() requires requires { T::Count; }
    {
        std::vector<T> out;
        for (int i = 0; i < static_cast<int>(T::Count); ++i) out.push_back(static_cast<T>(i));
        return out;
    }
};

class Generic {
public:
    enum class DeltaTimeMode { Normal = 0, Physics = 1, Unscaled = 2 };

    // "01h02m05s" for 3725; the hours wrap at a day.
    static std::string SecondsToTimeFormat(double time);
    static void SetLayer(Transform* transform, int layer);
    static void DestroyChildren(Transform* transform);
    static int Platform() { return 0; }
    static std::string FixURL(std::string url);
    template <typename T>
    static std::vector<T> GetEnumValues() {
        return EnumValues<T>::Get();
    }

    template <typename T>
    static T* GetComponentOfType(const Component& item, T*& member) {
        if (!member) member = item.GetComponent<T>();
        return member;
    }

    static float GetDT(int mode);
    static float GetDT(DeltaTimeMode mode) { return GetDT(static_cast<int>(mode)); }

    // Logs each field of a record described with QZ_RECORD.
    template <typename T>
    static void PrintObject(const T& givenObject) {
        EditorDebug::Log("Contents of type {0}:\n", ShortTypeName<T>());
        nlohmann::ordered_json fields = givenObject;
        if (!fields.is_object()) return;
        for (auto& [name, value] : fields.items())
            EditorDebug::Log("{0}: {1}", name, value.is_string() ? value.template get<std::string>() : value.dump());
    }
};

}  // namespace QZUtils
