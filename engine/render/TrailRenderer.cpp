#include "engine/render/TrailRenderer.h"

#include "engine/GameObject.h"
#include "engine/RunOptions.h"
#include "engine/Time.h"
#include "engine/render/Registry.h"

namespace engine {

TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Component(o), time(o.time), startWidth(o.startWidth), endWidth(o.endWidth), startColor(o.startColor),
      endColor(o.endColor), minVertexDistance(o.minVertexDistance), emitting(o.emitting), additive(o.additive) {}

TrailRenderer::~TrailRenderer() { Registry<TrailRenderer>::Remove(this); }

void TrailRenderer::Clear() {
    m_points.clear();
    m_head = false;
}

void TrailRenderer::OnEnable() {
    Registry<TrailRenderer>::Add(this);
    Clear();
}

void TrailRenderer::OnDisable() { Registry<TrailRenderer>::Remove(this); }

void TrailRenderer::LateUpdate() {
    // The points are only ever drawn: a headless run keeps none.
    if (RunOptions::headless) {
        if (!m_points.empty()) Clear();
        return;
    }
    const double now = Time::time;
    while (!m_points.empty() && now - m_points.front().time > time) m_points.pop_front();
    if (m_points.size() < 2) m_head = false;
    if (!emitting) return;
    Vector3 p = transform()->position();
    if (m_points.empty()) {
        m_points.push_back({p, now});
        return;
    }
    // The last point follows the transform (the head) until it is far enough
    // from the last fixed one to become fixed itself.
    const Point& lastFixed = m_head ? m_points[m_points.size() - 2] : m_points.back();
    const float moved = (p - lastFixed.position).sqrMagnitude();
    const bool farEnough = moved >= minVertexDistance * minVertexDistance;
    if (!m_head && moved < 1e-12f) {
        // Standing still: the one point stays current instead of ageing out.
        m_points.back().time = now;
        return;
    }
    if (m_head) m_points.back() = {p, now};
    else m_points.push_back({p, now});
    m_head = !farEnough;
}

} // namespace engine
