/*
 * Turns pointer, wheel and code input into one clamped scroll distance, m_offset, and keeps a
 * linked bar in step. Drags, wheel steps, coasting and bar moves go through SetOffset, which
 * clamps and then calls SyncBar to refresh the bar and notify listeners. OnLayout is what moves
 * the content, by turning m_offset into its anchored position, and AfterChildrenLayout then
 * measures the children to size it. A bar drag travels the other way, from MoveTo to
 * SetScrollValue. Local y runs upwards here, so vertical positions are measured down from yMax.
 */
#include "engine/ui/ScrollView.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Atlas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/SpriteMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::ui {

// ---------------------------------------------------------------- ScrollBar

ScrollBar::ScrollBar() {
    raycastTarget = true;
    sizeDelta = {14, 300};
}

Rect ScrollBar::ThumbRect() const {
    const Rect& r = localRect();
    // The floor of 0.05 keeps a thumb large enough to grab however long the content is. With
    // height 300, size 0.25 and value 0.5, the thumb is 75 high and starts 112.5 below the top,
    // halfway along the 225 units it can travel.
    const float s = std::clamp(size, 0.05f, 1.0f), v = std::clamp(value, 0.0f, 1.0f);
    if (vertical) {
        float h = r.height * s;
        return Rect(r.x, r.yMax() - h - (r.height - h) * v, r.width, h);
    }
    float w = r.width * s;
    return Rect(r.x + (r.width - w) * v, r.y, w, r.height);
}

std::string ScrollBar::InspectText() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "value=%.3f size=%.3f", static_cast<double>(value), static_cast<double>(size));
    return buf;
}

void ScrollBar::Populate(DrawContext& dc) {
    SpriteLook sliced{SpriteType::Sliced, FillMethod::Horizontal, 1, false};
    if (const SpriteDef* b = Sprites::Find(backSprite)) DrawSprite(dc, b, localRect(), PackColor(color, dc.alpha), sliced);
    // With everything in view there is nowhere to scroll, so only the track is drawn.
    if (size >= 0.999f) return;
    if (const SpriteDef* t = Sprites::Find(thumbSprite)) DrawSprite(dc, t, ThumbRect(), PackColor(color, dc.alpha), sliced);
}

void ScrollBar::OnPointerDown(const PointerEvent& e) {
    Vector2 p = ScreenToLocal(e.position);
    Rect t = ThumbRect();
    // Grabbing the thumb keeps the grab point; elsewhere the thumb centres on the pointer.
    m_grab = t.Contains(p) ? (vertical ? p.y - t.center().y : p.x - t.center().x) : 0.0f;
    // Running the drag on the press makes a click on the track jump at once. On the thumb, m_grab
    // cancels the pointer's distance from the centre, so the thumb stays put.
    OnDrag(e);
}

void ScrollBar::OnDrag(const PointerEvent& e) {
    Vector2 p = ScreenToLocal(e.position);
    const Rect& r = localRect();
    const float s = std::clamp(size, 0.05f, 1.0f);
    float v;
    if (vertical) {
        float travel = r.height * (1 - s);
        // Inverts ThumbRect and must use the same size clamp. With height 300 and size 0.25 the
        // thumb's centre runs from 37.5 below the top over 225 units, so a centre 150 below the
        // top gives 112.5 / 225 = 0.5. A thumb as long as the track has no travel and gives 0
        // instead of dividing by zero.
        v = travel > 0 ? (r.yMax() - r.height * s * 0.5f - (p.y - m_grab)) / travel : 0;
    } else {
        float travel = r.width * (1 - s);
        v = travel > 0 ? ((p.x - m_grab) - r.x - r.width * s * 0.5f) / travel : 0;
    }
    MoveTo(v);
}

void ScrollBar::MoveTo(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // An unchanged value stops here, so holding the pointer still or dragging past an end raises
    // no repeated events.
    if (v == value) return;
    value = v;
    // The view's SyncBar writes back to this bar's fields directly, not through MoveTo, so the two
    // cannot call each other in a loop.
    if (ScrollView* sv = scrollView.Get()) sv->SetScrollValue(v);
    onValueChanged.Invoke(v);
}

// ---------------------------------------------------------------- ScrollView

ScrollView::ScrollView() {
    clipping = true;
    raycastTarget = true;
    sizeDelta = {400, 300};
}

// Links both directions: the view writes size and value to the bar, and the bar sends its drags to
// the view.
void ScrollView::SetScrollBar(ScrollBar* bar) {
    scrollBar = bar;
    if (bar) bar->scrollView = this;
}

float ScrollView::ViewLength() const { return vertical ? localRect().height : localRect().width; }

float ScrollView::ContentLength() const {
    Widget* c = content.Get();
    if (!c) return 0;
    // sizeDelta is the real length along the scroll axis because OnLayout puts both anchors on the
    // same edge of that axis.
    return vertical ? c->sizeDelta.y : c->sizeDelta.x;
}

// Content shorter than the view gives 0, not a negative number, which keeps the clamps to
// 0..maxOffset valid.
float ScrollView::maxOffset() const { return std::max(0.0f, ContentLength() - ViewLength()); }

float ScrollView::scrollValue() const {
    float m = maxOffset();
    return m > 0 ? std::clamp(m_offset / m, 0.0f, 1.0f) : 0.0f;
}

void ScrollView::SetScrollValue(float value) {
    m_velocity = 0;
    // NaN is replaced first because clamp's comparisons would let it through and it would then
    // stick in m_offset.
    value = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    // Before the first layout the sizes are unknown: apply it then.
    if (!laidOut()) {
        m_pendingValue = value;
        return;
    }
    SetOffset(value * maxOffset());
}

void ScrollView::SetOffset(float offset) {
    m_offset = std::clamp(offset, 0.0f, maxOffset());
    SyncBar();
}

// Call after anything that changes the offset, the content length or the view length. Writing the
// bar's fields directly means the bar's own onValueChanged stays silent; the view's event fires
// instead.
void ScrollView::SyncBar() {
    float v = scrollValue();
    if (ScrollBar* bar = scrollBar.Get()) {
        float c = ContentLength(), view = ViewLength();
        // A view of 400 on content of 1000 gives 0.4. Empty content counts as fully visible, which
        // hides the thumb.
        bar->size = c > 0 ? std::clamp(view / c, 0.0f, 1.0f) : 1.0f;
        bar->value = v;
    }
    // m_lastNotified starts at -1, outside 0..1, so the first sync notifies even when the value is
    // 0.
    if (v != m_lastNotified) {
        m_lastNotified = v;
        onValueChanged.Invoke(v);
    }
}

std::string ScrollView::InspectText() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "value=%.3f offset=%.1f", static_cast<double>(scrollValue()),
                  static_cast<double>(m_offset));
    return buf;
}

void ScrollView::OnLayout(float) {
    Widget* c = content.Get();
    if (!c) return;
    // Pins the content to the view's starting edge and stretches it across the other axis, where a
    // zero sizeDelta means the same breadth as the view.
    if (vertical) {
        c->anchorMin = {0, 1};
        c->anchorMax = {1, 1};
        c->pivot = {0.5f, 1};
        c->sizeDelta.x = 0;
    } else {
        c->anchorMin = {0, 0};
        c->anchorMax = {0, 1};
        c->pivot = {0, 0.5f};
        c->sizeDelta.y = 0;
    }
    // A negative pending value means none is waiting. It is kept as a fraction because maxOffset
    // could not be trusted before layout.
    if (m_pendingValue >= 0) {
        m_offset = m_pendingValue * maxOffset();
        m_pendingValue = -1;
    }
    // The content or the view may have changed size since the offset was set, so it is clamped
    // again before use.
    m_offset = std::clamp(m_offset, 0.0f, maxOffset());
    c->anchoredPosition = vertical ? Vector2(0, m_offset) : Vector2(-m_offset, 0);
}

// Returns true only when it has changed the content's size, and false once the measured and stored
// lengths agree.
bool ScrollView::AfterChildrenLayout(float) {
    Widget* c = content.Get();
    if (!c || !autoContentSize || !c->laidOut()) {
        SyncBar();
        return false;
    }
    // Extent of the content's active children, from its top (or left) edge.
    const Rect cr = c->localRect();
    float extent = 0;
    // Taking the children's screen rectangles back into the content's space removes the scroll
    // position, so scrolling does not alter the measured extent.
    const Affine2 toContent = c->toScreen().Inverse();
    for (Transform* t : c->transform()->children()) {
        if (!t->gameObject()->activeInHierarchy()) continue;
        Widget* w = t->gameObject()->GetComponent<Widget>();
        if (!w || !w->laidOut()) continue;
        Rect b = toContent.Bounds(w->screenRect());
        // With the content's top at 0, a child whose lower edge is at -250 gives 250. The furthest
        // child decides, whatever the child order.
        extent = std::max(extent, vertical ? cr.yMax() - b.y : b.xMax() - cr.x);
    }
    extent += contentPadding;
    const float current = ContentLength();
    // The half-unit tolerance keeps rounding in the transforms from reporting a new size on pass
    // after pass.
    if (std::fabs(extent - current) < 0.5f) {
        SyncBar();
        return false;
    }
    if (vertical) c->sizeDelta.y = extent;
    else c->sizeDelta.x = extent;
    return true;
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    m_dragging = true;
    m_velocity = 0;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    // Both points go through the same current transform, so the difference is in local units
    // whatever the interface scale.
    const Vector2 now = ScreenToLocal(e.position), before = ScreenToLocal(e.position - e.delta);
    // Dragging up, or to the left, moves further into the content and so raises the offset.
    const float d = vertical ? now.y - before.y : before.x - now.x;
    const float old = m_offset;
    SetOffset(m_offset + d);
    const float dt = Time::unscaledDeltaTime;
    if (dt > 0) {
        // Uses the distance moved after clamping, so pushing against an end feeds in 0 and the
        // stored speed fades. From rest, 10 units in 0.02 s is 500, stored as 250.
        const float v = (m_offset - old) / dt;
        // Smooth the speed over the last few frames of the drag.
        m_velocity = m_velocity * 0.5f + v * 0.5f;
    }
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    m_dragging = false;
    if (!inertia) m_velocity = 0;
}

void ScrollView::OnScroll(const PointerEvent& e) {
    m_velocity = 0;
    // A positive wheel step goes back towards the start.
    SetOffset(m_offset - e.scroll * scrollSensitivity);
}

void ScrollView::Update() {
    if (m_dragging || m_velocity == 0) return;
    const float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    const float before = m_offset;
    SetOffset(m_offset + m_velocity * dt);
    // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000
    // falls to about 367 after half a second, in one step or in many.
    m_velocity *= std::pow(decelerationRate, dt);
    // Clamped at an end, or slow enough to stop.
    if (m_offset == before || std::fabs(m_velocity) < 1.0f) m_velocity = 0;
}

} // namespace engine::ui
