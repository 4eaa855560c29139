#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

/// One point of an AnimationCurve: value at time, with the slopes (value per second) arriving and leaving.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    /// Key at time 0 with value 0 and flat tangents.
    constexpr Keyframe() = default;
    /// Key with flat tangents.
    constexpr Keyframe(float keyTime, float keyValue) : time(keyTime), value(keyValue) {}
    /// Key with the given slopes; an infinite slope on either side of a segment makes it a step.
    constexpr Keyframe(float keyTime, float keyValue, float in, float out)
        : time(keyTime), value(keyValue), inTangent(in), outTangent(out) {}
};

/// Curve through keyframes, cubic Hermite between neighbouring keys and held flat outside them.
class AnimationCurve {
public:
    /// Empty curve; evaluates to 0 everywhere.
    AnimationCurve() = default;
    /// Curve through the given keys, in any order (sorted by time; keys sharing a time make a jump).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    /// Curve through the given keys, in any order (sorted by time; keys sharing a time make a jump).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Smooth S-curve from (timeStart, valueStart) to (timeEnd, valueEnd), flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat value from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// Inserts a key in time order; returns its index, or -1 if a key already has that time.
    int AddKey(const Keyframe& key);
    /// Removes the key at index; does nothing for an index out of range.
    void RemoveKey(std::size_t index);
    /// The keys, sorted by time.
    const std::vector<Keyframe>& keys() const { return m_keys; }
    /// Number of keys.
    std::size_t length() const { return m_keys.size(); }

    /// Value at time t; the first or last key's value outside the keys (and for NaN, the first).
    float Evaluate(float t) const;

private:
    std::vector<Keyframe> m_keys;
};

} // namespace engine
