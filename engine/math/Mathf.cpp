#include "engine/math/Mathf.h"

namespace engine {

float Mathf::Repeat(float t, float length) {
    float result = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // A tiny negative t rounds up to exactly length; that is the same place as 0.
    return result >= length ? 0.0f : result;
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Critically damped spring with the exponential replaced by a cheap rational fit.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float wanted = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never overshoot the wanted value.
    if ((wanted - current > 0.0f) == (output > wanted)) {
        output = wanted;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::Round(float f) {
    float lower = std::floor(f);
    float fraction = f - lower; // exact: lower and f are within one unit of each other
    if (fraction > 0.5f) return lower + 1.0f;
    if (fraction < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::ToIntSaturated(float integral) {
    // 2^31 is exactly representable; anything at or above it does not fit.
    constexpr float kTwoPow31 = 2147483648.0f;
    if (integral != integral) return 0;
    if (integral >= kTwoPow31) return std::numeric_limits<int>::max();
    if (integral < -kTwoPow31) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

} // namespace engine
