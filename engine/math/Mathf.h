#pragma once

#include <cmath>
#include <limits>

namespace engine {

/// Scalar helpers used all over the game: clamping, interpolation, angles in degrees, rounding.
struct Mathf {
    Mathf() = delete;

    /// The ratio of a circle's circumference to its diameter.
    static constexpr float PI = 3.14159265358979323846f;
    /// Multiply degrees by this to get radians.
    static constexpr float Deg2Rad = PI / 180.0f;
    /// Multiply radians by this to get degrees.
    static constexpr float Rad2Deg = 180.0f / PI;
    /// Smallest positive float (a denormal), used as the floor of Approximately's tolerance.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    /// Positive infinity.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    /// Negative infinity.
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    /// Absolute value.
    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    /// Absolute value.
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    /// Smaller of two values.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    /// Smaller of two values.
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    /// Larger of two values.
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    /// Larger of two values.
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    /// Clamps value to [min, max].
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    /// Clamps value to [min, max].
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    /// Clamps value to [0, 1].
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    /// Interpolates from a to b with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// Interpolates from a to b without clamping t.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, as a fraction clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Moves current toward target by at most maxDelta; a negative maxDelta moves away.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    /// Hermite ease between from and to with t clamped to [0, 1].
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }
    /// Whether two floats are equal within a relative tolerance of about 1e-6.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    /// Wraps t into [0, length) for a positive length.
    static float Repeat(float t, float length);
    /// Moves t back and forth between 0 and length.
    static float PingPong(float t, float length);
    /// Shortest signed difference from current to target in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    /// Interpolates between two angles in degrees along the shortest way round, t clamped to [0, 1].
    static float LerpAngle(float a, float b, float t);
    /// Like MoveTowards but for angles in degrees, taking the shortest way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Critically damped spring toward target; updates currentVelocity.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

    /// Square root.
    static float Sqrt(float f) { return std::sqrt(f); }
    /// Sine of an angle in radians.
    static float Sin(float f) { return std::sin(f); }
    /// Cosine of an angle in radians.
    static float Cos(float f) { return std::cos(f); }
    /// Tangent of an angle in radians.
    static float Tan(float f) { return std::tan(f); }
    /// Arc-sine in radians.
    static float Asin(float f) { return std::asin(f); }
    /// Arc-cosine in radians.
    static float Acos(float f) { return std::acos(f); }
    /// Arc-tangent in radians.
    static float Atan(float f) { return std::atan(f); }
    /// Angle in radians of the point (x, y) from the +x axis.
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    /// f raised to the power p.
    static float Pow(float f, float p) { return std::pow(f, p); }
    /// e raised to the power f.
    static float Exp(float f) { return std::exp(f); }
    /// Natural logarithm.
    static float Log(float f) { return std::log(f); }
    /// Logarithm in the given base.
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    /// Base-10 logarithm.
    static float Log10(float f) { return std::log10(f); }
    /// Largest integer value not above f.
    static float Floor(float f) { return std::floor(f); }
    /// Smallest integer value not below f.
    static float Ceil(float f) { return std::ceil(f); }
    /// Nearest integer value; halves go to the even neighbour (0.5 -> 0, 1.5 -> 2).
    static float Round(float f);
    /// Floor as an int, saturating at the int range (NaN gives 0).
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
    /// Ceil as an int, saturating at the int range (NaN gives 0).
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }
    /// Round (halves to even) as an int, saturating at the int range (NaN gives 0).
    static int RoundToInt(float f) { return ToIntSaturated(Round(f)); }

private:
    static int ToIntSaturated(float integral);
};

} // namespace engine
