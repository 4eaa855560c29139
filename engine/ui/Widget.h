#pragma once
// The base of every interface element: a component on a game object whose
// rectangle is laid out from anchors in its parent's rectangle. The object's
// Transform adds a local offset (x, y), a scale and a z rotation on top, so
// slide-ins, pulsing labels and turning radar maps are plain Transform writes.
//
// Layout follows the usual anchor model: the anchors mark fractions of the
// parent's rectangle; `sizeDelta` is the size beyond the span they cover;
// `anchoredPosition` moves the pivot away from its anchored place.
#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Geometry.h"

#include <string>

namespace engine::ui {

class DrawList;
class UiRoot;

/// A pointer event: a touch, the mouse, or a scripted click.
struct PointerEvent {
    int fingerId = 0;
    Vector2 position;      ///< screen pixels, origin bottom left
    Vector2 delta;         ///< screen pixels moved since the last event of this pointer
    Vector2 pressPosition; ///< where the press began
    bool over = true;      ///< on release: still over the pressed widget (a click follows)
    float scroll = 0;      ///< wheel steps, positive away from the user
};

/// What a widget needs to add its geometry to the frame's draw list.
struct DrawContext {
    DrawList& list;
    Affine2 toScreen;   ///< the widget's local space to screen pixels
    Rect clip;          ///< screen pixels
    float alpha = 1;    ///< the product of the alphas down to this widget
    float scale = 1;    ///< screen pixels per interface unit of the root
};

class Widget : public Component {
public:
    Widget() = default;
    Widget(const Widget& other);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    /// Draw order among siblings: higher draws later (on top) and is hit first.
    int depth = 0;
    /// Multiplies down the tree: children draw with the product of their ancestors' alphas.
    float alpha = 1.0f;
    Color color = Color::white;
    /// Takes pointer events (buttons, scroll views and sliders turn it on).
    bool raycastTarget = false;

    // ---- setting the layout
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Pins the widget to a point of its parent given in fractions ((0, 1) the top-left
    /// corner, (0.5, 0.5) the centre), pivot included, `offset` units away from it.
    void PinTo(Vector2 point, Vector2 offset = {});
    /// Fills the parent, inset by the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Sets the size for the current anchor span (exact once laid out).
    void SetSize(float width, float height);
    /// The pixel width of the widget (a bar whose length is a value).
    void SetWidth(float width);
    void SetHeight(float height);
    /// Anchors the pivot at a fraction of the screen, whatever the parents do
    /// (markers over world points, arrows); fractions outside 0..1 are off screen.
    void SetScreenFraction(Vector2 fraction);
    void ClearScreenFraction() { m_useFraction = false; }
    bool hasScreenFraction() const { return m_useFraction; }
    Vector2 screenFraction() const { return m_fraction; }

    // ---- results of the last layout
    /// The rectangle in the widget's own space, relative to its pivot.
    const Rect& localRect() const { return m_rect; }
    Vector2 size() const { return m_rect.size(); }
    float width() const { return m_rect.width; }
    float height() const { return m_rect.height; }
    const Affine2& toScreen() const { return m_toScreen; }
    /// The axis-aligned bounds on screen, in pixels.
    Rect screenRect() const { return m_toScreen.Bounds(m_rect); }
    /// The rectangle in the root's interface units.
    Rect rootRect() const;
    float finalAlpha() const { return m_finalAlpha; }
    const Rect& clipRect() const { return m_clip; }
    /// Laid out in the last pass: active under an enabled root, not wholly clipped away.
    bool laidOut() const;
    bool visible() const { return laidOut() && m_finalAlpha > 0.002f && !m_clippedOut; }
    /// The root of the last layout (nullptr when not laid out in it).
    UiRoot* root() const { return laidOut() ? m_root : nullptr; }
    Widget* parentWidget() const;
    /// Names from the scene root down, joined by '/'.
    std::string Path() const;

    // ---- for widget kinds
    virtual const char* Kind() const { return "Widget"; }
    /// What --dump-ui shows after the kind (text, state, value).
    virtual std::string InspectText() const { return {}; }
    /// The size to lay out with, given the size the anchors give (labels that size to their text).
    virtual Vector2 ResolveSize(Vector2 anchoredSize, float /*scale*/) { return anchoredSize; }
    /// Called after the widget's rectangle is known and before its children are laid out.
    virtual void OnLayout(float /*scale*/) {}
    /// Called after the children are laid out; true asks for the subtree to be laid out once more.
    virtual bool AfterChildrenLayout(float /*scale*/) { return false; }
    virtual bool ClipsChildren() const { return false; }
    virtual void Populate(DrawContext& /*dc*/) {}

    /// Whether a press here should go to this widget now (a disabled button lets it through).
    virtual bool AcceptsPointer() const { return raycastTarget; }
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    /// Widgets that move with a drag (scroll views, sliders) take it over from a pressed child.
    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual bool WantsScroll() const { return false; }
    virtual void OnScroll(const PointerEvent&) {}

    /// Keyboard and game-pad focus.
    virtual bool IsSelectable() const { return false; }
    virtual void OnSelect(bool /*selected*/) {}
    virtual void OnSubmit() {}
    /// A direction press while focused; true when the widget used it (a slider moving).
    virtual bool OnNavigate(Vector2 /*direction*/) { return false; }

    /// Screen pixels to the widget's own space.
    Vector2 ScreenToLocal(Vector2 screen) const { return m_toScreen.Inverse().Apply(screen); }
    bool ContainsScreenPoint(Vector2 screen) const;

protected:
    void OnDisable() override;

private:
    friend class UiRoot;
    Affine2 m_toScreen;
    Rect m_rect;
    Rect m_clip;
    float m_finalAlpha = 1.0f;
    bool m_laidOut = false;
    bool m_clippedOut = false;
    bool m_useFraction = false;
    Vector2 m_fraction;
    UiRoot* m_root = nullptr;
    Widget* m_parent = nullptr;
    uint64_t m_pass = 0;
};

} // namespace engine::ui
