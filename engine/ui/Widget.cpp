/*
 * Turns placement requests into anchor, pivot and size values, and answers questions about the
 * last layout. The setters change only the inputs of layout, so width() or screenRect() do not
 * reflect them until the widget is laid out again.
 */
#include "engine/ui/Widget.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UiRoot.h"

namespace engine::ui {

// The copy takes no root, parent or pass, so laidOut() is false for it until it is laid out
// itself, while width() and height() already give the source's size.
Widget::Widget(const Widget& other)
    : Component(other), anchorMin(other.anchorMin), anchorMax(other.anchorMax), pivot(other.pivot),
      anchoredPosition(other.anchoredPosition), sizeDelta(other.sizeDelta), depth(other.depth), alpha(other.alpha),
      color(other.color), raycastTarget(other.raycastTarget), m_rect(other.m_rect), m_useFraction(other.m_useFraction),
      m_fraction(other.m_fraction) {}

// The pass number outdates a flag left from an earlier pass, so m_root and m_parent are not
// followed once they are stale.
bool Widget::laidOut() const { return m_laidOut && m_pass == UiRoot::CurrentPass() && m_root; }

void Widget::PinTo(Vector2 point, Vector2 offset) {
    anchorMin = anchorMax = pivot = point;
    anchoredPosition = offset;
}

void Widget::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 400 wide, the width is 400 - 40 = 360 and the centre
    // shifts by -10, giving edges at 10 and 370.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void Widget::SetSize(float width, float height) {
    SetWidth(width);
    SetHeight(height);
}

void Widget::SetWidth(float width) {
    // The span the anchors cover is known from the last layout of the parent.
    float span = 0;
    // Anchors at 0.25 and 0.75 of a parent 400 wide span 200, so SetWidth(250) stores 50.
    if (anchorMax.x != anchorMin.x)
        if (Widget* p = parentWidget()) span = p->width() * (anchorMax.x - anchorMin.x);
    sizeDelta.x = width - span;
}

void Widget::SetHeight(float height) {
    float span = 0;
    if (anchorMax.y != anchorMin.y)
        if (Widget* p = parentWidget()) span = p->height() * (anchorMax.y - anchorMin.y);
    sizeDelta.y = height - span;
}

void Widget::SetScreenFraction(Vector2 fraction) {
    m_useFraction = true;
    m_fraction = fraction;
}

Rect Widget::rootRect() const {
    UiRoot* r = root();
    float s = r ? r->scale() : 1.0f;
    Rect b = screenRect();
    return Rect(b.x / s, b.y / s, b.width / s, b.height / s);
}

Widget* Widget::parentWidget() const {
    if (laidOut()) return m_parent;
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (Widget* w = t->gameObject()->GetComponent<Widget>()) return w;
    return nullptr;
}

std::string Widget::Path() const {
    std::string path;
    for (const Transform* t = transform(); t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

bool Widget::ContainsScreenPoint(Vector2 screen) const {
    // The clip is tested in screen pixels, the rectangle in local space, so rotation and scale
    // count.
    if (!laidOut() || m_clippedOut || !m_clip.Contains(screen)) return false;
    return m_rect.Contains(ScreenToLocal(screen));
}

void Widget::OnDisable() { m_laidOut = false; }

} // namespace engine::ui
