#pragma once
// The top of an interface tree: it covers the whole screen and scales a
// reference resolution to it, so a layout made for 1280 x 720 holds on any
// screen from 4:3 to 21:9. Widgets anchored to an edge stay on that edge;
// the extra width of a wide screen goes between them.
#include "engine/ui/Widget.h"

#include <vector>

namespace engine::ui {

class DrawList;

class UiRoot : public Widget {
public:
    UiRoot();

    enum class ScaleMode {
        MatchWidthOrHeight, ///< blend of width and height scales by `matchWidthOrHeight`
        Expand,             ///< the whole reference rectangle always fits; extra room goes around it
    };
    Vector2 referenceResolution{1280.0f, 720.0f};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    /// 0 scales by width, 1 by height, between them a blend in log space.
    float matchWidthOrHeight = 1.0f;
    /// Roots draw in ascending order (the HUD under its marker layer, popups over both).
    int sortOrder = 0;

    const char* Kind() const override { return "Root"; }

    /// Screen pixels per interface unit for a screen of that size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    float scale() const { return m_scale; }
    Vector2 ScreenToUi(Vector2 screen) const { return {screen.x / m_scale, screen.y / m_scale}; }
    Vector2 UiToScreen(Vector2 ui) const { return {ui.x * m_scale, ui.y * m_scale}; }

    /// Lays out the whole tree for a screen of that size.
    void Layout(int screenWidth, int screenHeight);
    /// Adds every visible widget's geometry, in draw order.
    void PopulateTree(DrawList& list);
    /// Widgets of the last layout, in draw order (valid until the next layout).
    const std::vector<Widget*>& drawOrder() const { return m_order; }

    /// Enabled roots, by sort order.
    static std::vector<UiRoot*> All();
    /// Counts layout passes; a widget laid out in the current pass is current.
    static uint64_t CurrentPass();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LayoutNode(Transform* node, Widget* parentWidget, const Rect& parentRect, const Affine2& parentToScreen,
                    float parentAlpha, const Rect& parentClip);
    void LayoutWidget(Widget* w, Widget* parentWidget, const Rect& parentRect, const Affine2& parentToScreen,
                      float parentAlpha, const Rect& parentClip);
    void LayoutChildren(Widget* w, const Rect& childClip);
    float m_scale = 1.0f;
    int m_screenWidth = 0, m_screenHeight = 0;
    std::vector<Widget*> m_order;
};

} // namespace engine::ui
