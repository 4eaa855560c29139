#pragma once
// Trails: a ribbon through the points a transform passed in the last `time`
// seconds, narrowing and fading towards its tail (wing-tip vapour, missile smoke).
// Headless runs keep no points: only the renderer reads them.
#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <deque>

namespace engine {

class TrailRenderer : public Component {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);
    ~TrailRenderer() override;

    /// Seconds a point stays in the trail.
    float time = 1.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// A new point is added once the transform moved this far from the last one.
    float minVertexDistance = 0.5f;
    /// Adds new points while true; the old ones still age out.
    bool emitting = true;
    /// Added to what is behind (glowing) rather than blended over it.
    bool additive = false;

    struct Point {
        Vector3 position;
        double time = 0.0;
    };

    /// Removes every point: the trail starts afresh from where the transform is.
    void Clear();
    int positionCount() const { return static_cast<int>(m_points.size()); }
    Vector3 GetPosition(int index) const { return m_points[static_cast<size_t>(index)].position; }
    const std::deque<Point>& points() const { return m_points; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::deque<Point> m_points;
    bool m_head = false;
};

} // namespace engine
