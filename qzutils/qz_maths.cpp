/*
 * Stateless maths helpers; the interpolating overloads shape t with the one-argument SmootherStep
 * and then blend a and b.
 */
#include "qzutils/qz_maths.h"

#include <cmath>
#include <cstdlib>

#include "engine/random.h"

namespace QZUtils {

Vector2 QZMaths::Abs(Vector2 v) { return {std::abs(v.x), std::abs(v.y)}; }
Vector3 QZMaths::Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
Vector2Int QZMaths::Abs(Vector2Int v) { return {std::abs(v.x), std::abs(v.y)}; }
Vector3Int QZMaths::Abs(Vector3Int v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, with 0.25 giving about 0.104. t is not clamped, so callers
// keep it within 0 to 1.
float QZMaths::SmootherStep(float t) { return t * t * t * (t * (6 * t - 15) + 10); }
float QZMaths::SmootherStep(float a, float b, float t) { return a + (b - a) * SmootherStep(t); }
Vector3 QZMaths::SmootherStep(Vector3 a, Vector3 b, float t) { return a + (b - a) * SmootherStep(t); }

float QZMaths::SmootherStep(float a, float b, float t, int count) {
    int times = count < 1 ? 1 : count;
    for (int i = 0; i < times; ++i) t = SmootherStep(t);
    return a + (b - a) * t;
}

float QZMaths::PowerClamp(float t, float power) { return std::pow(Mathf::Clamp01(t), power); }
// With t 0.5 and power 2 this gives 1 - 0.25 = 0.75. The outer clamp matters for a negative power,
// where PowerClamp can exceed 1.
float QZMaths::PowerClampMinus1(float t, float power) { return Mathf::Clamp01(1 - PowerClamp(t, power)); }
bool QZMaths::RandomFiftyFifty() { return Random::Range(0, 2) == 0; }

}  // namespace QZUtils
