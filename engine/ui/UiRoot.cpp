/*
 * Turns a tree of Transforms and widgets into screen rectangles and a flat draw order. Layout sets
 * the root's own scale, rectangle and clip, then LayoutChildren, LayoutNode and LayoutWidget
 * recurse downwards, handing on a rectangle, a matrix to the screen, an alpha and a clip. A widget
 * enters m_order before its children, so PopulateTree draws parents underneath. Enabled roots sit
 * in one shared list of handles, which All filters and sorts. m_order holds raw pointers, so
 * drawing has to follow a layout closely.
 */
#include "engine/ui/UiRoot.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
std::vector<Handle<UiRoot>>& Roots() {
    static std::vector<Handle<UiRoot>> roots;
    return roots;
}
// Shared by the roots: laying out three of them adds three, and a widget keeps the number of the
// pass that placed it.
uint64_t g_pass = 0;

// The rightmost factor acts first: scale, then rotation, then the move to the pivot. The z of
// position and scale is ignored.
Affine2 LocalMatrix(const Transform* t, Vector2 pivotPosition) {
    const Vector3& p = t->localPosition();
    const Vector3& s = t->localScale();
    Affine2 m = Affine2::Translate({pivotPosition.x + p.x, pivotPosition.y + p.y});
    const Quaternion& q = t->localRotation();
    // A quaternion with x, y and z at zero is no rotation, so the angle conversion is skipped.
    // Otherwise just the z angle counts.
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) m = m * Affine2::Rotate(t->localEulerAngles().z);
    if (s.x != 1.0f || s.y != 1.0f) m = m * Affine2::Scale({s.x, s.y});
    return m;
}
} // namespace

UiRoot::UiRoot() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0, 0};
    sizeDelta = {0, 0};
}

// For 2560 x 1080 against 1280 x 720 the scales are 2 and 1.5: Expand takes 1.5, a match of 1
// takes the height's 1.5. Sizes are raised to at least 1, so the logarithms stay finite and Layout
// never divides by zero.
float UiRoot::ScaleFor(int screenWidth, int screenHeight) const {
    float w = std::max(1, screenWidth), h = std::max(1, screenHeight);
    float sw = w / std::max(1.0f, referenceResolution.x);
    float sh = h / std::max(1.0f, referenceResolution.y);
    if (scaleMode == ScaleMode::Expand) return std::min(sw, sh);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Halfway between scales 2 and 0.5 this gives 1, where a plain average would give 1.25.
    return std::exp(std::log(sw) * (1 - t) + std::log(sh) * t);
}

void UiRoot::OnEnable() {
    auto& r = Roots();
    // A second entry would make All return this root twice, and it would be laid out and drawn
    // twice.
    for (auto& h : r)
        if (h.Get() == this) return;
    r.emplace_back(this);
}

void UiRoot::OnDisable() {
    Widget::OnDisable();
    auto& r = Roots();
    // Handles whose root is already gone are swept out along with this one.
    r.erase(std::remove_if(r.begin(), r.end(), [this](const Handle<UiRoot>& h) { return !h || h.Get() == this; }),
            r.end());
}

void UiRoot::OnDestroy() { OnDisable(); }

std::vector<UiRoot*> UiRoot::All() {
    std::vector<UiRoot*> out;
    for (auto& h : Roots())
        if (UiRoot* r = h.Get(); r && r->isActiveAndEnabled()) out.push_back(r);
    // Roots with equal sortOrder stay in the order they were enabled.
    std::stable_sort(out.begin(), out.end(), [](UiRoot* a, UiRoot* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

uint64_t UiRoot::CurrentPass() { return g_pass; }

void UiRoot::Layout(int screenWidth, int screenHeight) {
    ++g_pass;
    m_order.clear();
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    m_scale = ScaleFor(screenWidth, screenHeight);
    // The rectangle is in interface units, while m_clip below is in screen pixels. With a scale of
    // 1.5, a 2400 x 1080 screen gives a rectangle of 1600 x 720.
    m_rect = Rect(0, 0, static_cast<float>(screenWidth) / m_scale, static_cast<float>(screenHeight) / m_scale);
    m_toScreen = Affine2::Scale({m_scale, m_scale});
    m_finalAlpha = alpha;
    m_clip = Rect(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    m_laidOut = true;
    m_clippedOut = false;
    m_root = this;
    m_parent = nullptr;
    m_pass = g_pass;
    m_order.push_back(this);
    OnLayout(m_scale);
    LayoutChildren(this, m_clip);
}

// Decides what a node means for layout. An inactive object ends its branch, and an enabled widget
// goes to LayoutWidget. An object whose widget is disabled counts as a plain one: its children are
// still placed, against the nearest enabled widget above.
void UiRoot::LayoutNode(Transform* node, Widget* parentWidget, const Rect& parentRect, const Affine2& parentToScreen,
                        float parentAlpha, const Rect& parentClip) {
    GameObject* go = node->gameObject();
    if (!go->activeInHierarchy()) return;
    Widget* w = go->GetComponent<Widget>();
    if (dynamic_cast<UiRoot*>(w)) return; // a root of its own
    if (w && w->enabled()) {
        LayoutWidget(w, parentWidget, parentRect, parentToScreen, parentAlpha, parentClip);
        return;
    }
    // A plain object between widgets groups its children and moves them with its Transform.
    Affine2 toScreen = parentToScreen * LocalMatrix(node, {});
    const auto& children = node->children();
    for (Transform* child : children) LayoutNode(child, parentWidget, parentRect, toScreen, parentAlpha, parentClip);
}

// Anchors span a part of the parent and sizeDelta is added to that span. In a parent 1280 wide,
// anchors 0 to 1 with a sizeDelta of -40 give a width of 1240; a pivot of 0.5 then lies at 640,
// and the widget covers 20 to 1260.
void UiRoot::LayoutWidget(Widget* w, Widget* parentWidget, const Rect& parentRect, const Affine2& parentToScreen,
                          float parentAlpha, const Rect& parentClip) {
    const Vector2 spanMin{parentRect.x + parentRect.width * w->anchorMin.x,
                          parentRect.y + parentRect.height * w->anchorMin.y};
    const Vector2 spanMax{parentRect.x + parentRect.width * w->anchorMax.x,
                          parentRect.y + parentRect.height * w->anchorMax.y};
    Vector2 size{spanMax.x - spanMin.x + w->sizeDelta.x, spanMax.y - spanMin.y + w->sizeDelta.y};
    size = w->ResolveSize(size, m_scale);
    size.x = std::max(0.0f, size.x);
    size.y = std::max(0.0f, size.y);
    Vector2 pivotPos{spanMin.x + (spanMax.x - spanMin.x) * w->pivot.x + w->anchoredPosition.x,
                     spanMin.y + (spanMax.y - spanMin.y) * w->pivot.y + w->anchoredPosition.y};
    // A screen fraction replaces the anchored position but not the size. The pixel is taken back
    // into the parent's space because the matrix below applies parentToScreen again.
    if (w->m_useFraction) {
        Vector2 screen{w->m_fraction.x * static_cast<float>(m_screenWidth),
                       w->m_fraction.y * static_cast<float>(m_screenHeight)};
        pivotPos = parentToScreen.Inverse().Apply(screen);
    }
    w->m_toScreen = parentToScreen * LocalMatrix(w->transform(), pivotPos);
    // The origin is the pivot, so rotation and scale turn and grow the widget around it.
    w->m_rect = Rect(-size.x * w->pivot.x, -size.y * w->pivot.y, size.x, size.y);
    w->m_finalAlpha = parentAlpha * w->alpha;
    w->m_root = this;
    w->m_parent = parentWidget;
    w->m_pass = g_pass;
    w->m_laidOut = true;
    const Rect bounds = w->m_toScreen.Bounds(w->m_rect);
    w->m_clip = parentClip;
    // A widget without area can still count as inside, if its point lies in the clip. The flag
    // removes nothing here: the widget and its children are laid out either way.
    w->m_clippedOut = !bounds.Overlaps(parentClip) && !(bounds.empty() && parentClip.Contains(bounds.min()));
    Rect childClip = parentClip;
    // Children are clipped to the upright box around the widget, even when the widget is rotated.
    if (w->ClipsChildren()) childClip = Rect::Intersect(parentClip, bounds);
    w->OnLayout(m_scale);
    const size_t orderMark = m_order.size();
    m_order.push_back(w);

    // AfterChildrenLayout can ask for one more round, for instance when a result depends on the
    // placed children. It is not asked after the second, so the loop ends.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LayoutChildren(w, childClip);
        if (attempt == 0 && w->AfterChildrenLayout(m_scale)) {
            // Drops the children of the first round but keeps the widget itself, which sits at
            // orderMark. Without this they would be drawn twice.
            m_order.resize(orderMark + 1);
            w->OnLayout(m_scale);
            continue;
        }
        break;
    }
}

// When no child has a depth, the hierarchy order is used without a copy. Otherwise depths 0, 2, 0,
// -1 are visited as -1, 0, 0, 2, and objects without a widget count as 0.
void UiRoot::LayoutChildren(Widget* w, const Rect& childClip) {
    const auto& children = w->transform()->children();
    bool sorted = true;
    for (Transform* c : children) {
        Widget* cw = c->gameObject()->GetComponent<Widget>();
        if (cw && cw->depth != 0) {
            sorted = false;
            break;
        }
    }
    if (sorted) {
        for (Transform* child : children) LayoutNode(child, w, w->m_rect, w->m_toScreen, w->m_finalAlpha, childClip);
        return;
    }
    // Depth orders siblings; equal depths keep the order of the hierarchy.
    std::vector<Transform*> ordered(children.begin(), children.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](Transform* a, Transform* b) {
        Widget* wa = a->gameObject()->GetComponent<Widget>();
        Widget* wb = b->gameObject()->GetComponent<Widget>();
        return (wa ? wa->depth : 0) < (wb ? wb->depth : 0);
    });
    for (Transform* child : ordered) LayoutNode(child, w, w->m_rect, w->m_toScreen, w->m_finalAlpha, childClip);
}

void UiRoot::PopulateTree(DrawList& list) {
    for (Widget* w : m_order) {
        // Asked per widget, since m_order is flat and skipping a parent here does not skip its
        // children.
        if (!w->visible()) continue;
        DrawContext dc{list, w->toScreen(), w->clipRect(), w->finalAlpha(), m_scale};
        w->Populate(dc);
    }
}

} // namespace engine::ui
