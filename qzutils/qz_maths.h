#pragma once
// Easing and clamping helpers. S(t) = t^3 (t (6t - 15) + 10), the smoother step.
#include "engine/math.h"

namespace QZUtils {

struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
};

class QZMaths {
public:
    static Vector2 Abs(Vector2 v);
    static Vector3 Abs(Vector3 v);
    static Vector2Int Abs(Vector2Int v);
    static Vector3Int Abs(Vector3Int v);

    static float SmootherStep(float t);
    static float SmootherStep(float a, float b, float t);
    static Vector3 SmootherStep(Vector3 a, Vector3 b, float t);
    // The curve applied count times (at least once) before interpolating.
    static float SmootherStep(float a, float b, float t, int count);

    static float PowerClamp(float t, float power);
    static float PowerClampMinus1(float t, float power);
    static bool RandomFiftyFifty();
};

}  // namespace QZUtils
