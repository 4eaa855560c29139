/*
 * Evaluates curves as cubic Hermite segments between keys. The constructors sort and AddKey
 * inserts in place, so the keys stay in time order, which the binary search in Evaluate needs.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order: with values 2 then 5 at an inner time
    // 1, the curve arrives at 2 and goes on from 5.
    std::stable_sort(m_keys.begin(), m_keys.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Flat tangents leave 3s² - 2s³ of the rise, so a curve from 0 to 10 has reached 1.5625 a
    // quarter of the way.
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, so a duplicate time would show up right
    // here.
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, EarlierKey);
    if (at != m_keys.end() && at->time == key.time) return -1;
    at = m_keys.insert(at, key);
    return static_cast<int>(at - m_keys.begin());
}

void AnimationCurve::RemoveKey(std::size_t index) {
    if (index < m_keys.size()) m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(index));
}

float AnimationCurve::Evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    const Keyframe& first = m_keys.front();
    const Keyframe& last = m_keys.back();
    if (!(t > first.time)) return first.value; // also catches NaN
    // This return also guarantees that the search below finds a key.
    if (t >= last.time) return last.value;

    // First key strictly after t; the one before it is at or before t, so the segment has length > 0.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                 [](float time, const Keyframe& key) { return time < key.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);

    // A step holds the earlier value until k1, as an infinite slope would leave the sum below
    // without a finite result.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    float span = k1.time - k0.time;
    float s = (t - k0.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // Cubic Hermite basis; the tangents are slopes per second, so scale them to the segment.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Keys (0, 0) and (2, 4) with slopes of 2 give, at t = 0.5, 0.5625 + 0.625 - 0.1875 = 1, which
    // is on the straight line.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

} // namespace engine
