#pragma once
// A clipped window onto a taller (or wider) content: dragged by touch or
// mouse with momentum after the release, scrolled by the wheel, clamped at
// both ends, and scrolled to a value from code (0 the top or start, 1 the end).
#include "engine/ui/Event.h"
#include "engine/ui/Panel.h"

namespace engine::ui {

class ScrollView;

/// The bar beside a scroll view: `size` is the visible share, `value` the position.
class ScrollBar : public Widget {
public:
    ScrollBar();

    std::string backSprite = "scroll back";
    std::string thumbSprite = "scroll thumb";
    bool vertical = true;
    /// 0 at the top (or left), 1 at the end.
    float value = 0;
    /// Share of the content in view, 0..1 (1: everything fits).
    float size = 1;
    Handle<ScrollView> scrollView;
    Event<float> onValueChanged;

    Rect ThumbRect() const;
    const char* Kind() const override { return "ScrollBar"; }
    std::string InspectText() const override;
    void Populate(DrawContext& dc) override;
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void MoveTo(float v);
    float m_grab = 0;
};

class ScrollView : public Panel {
public:
    ScrollView();

    /// The moving child; its children are laid out from its top-left corner.
    Handle<Widget> content;
    Handle<ScrollBar> scrollBar;
    bool vertical = true;
    bool horizontal = false;
    /// Share of the speed kept after one second of coasting.
    float decelerationRate = 0.135f;
    bool inertia = true;
    /// Interface units per wheel step.
    float scrollSensitivity = 60.0f;
    /// The content's size follows its active children (else set the content's size yourself).
    bool autoContentSize = true;
    /// Space after the last child when the size is automatic.
    float contentPadding = 0;
    Event<float> onValueChanged;

    /// 0 at the top (or left), 1 at the end; 0 when everything fits.
    float scrollValue() const;
    void SetScrollValue(float value);
    /// Distance scrolled from the top (or left), in interface units.
    float offset() const { return m_offset; }
    float maxOffset() const;
    float velocity() const { return m_velocity; }
    bool dragging() const { return m_dragging; }
    void StopMovement() { m_velocity = 0; }
    void SetScrollBar(ScrollBar* bar);

    const char* Kind() const override { return "ScrollView"; }
    std::string InspectText() const override;
    void OnLayout(float scale) override;
    bool AfterChildrenLayout(float scale) override;
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { m_velocity = 0; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool WantsScroll() const override { return true; }
    void OnScroll(const PointerEvent& e) override;
    void Update() override;

private:
    float ViewLength() const;
    float ContentLength() const;
    void SetOffset(float offset);
    void SyncBar();
    float m_offset = 0;
    float m_velocity = 0;
    bool m_dragging = false;
    float m_pendingValue = -1;
    float m_lastNotified = -1;
};

} // namespace engine::ui
