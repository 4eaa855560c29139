/*
 * Draws a bar whose fill covers a share of its inset rectangle, and lets a slider change that
 * share. Both draw through shownValue, which limits the value without altering it. Slider input
 * from pointer and keys ends in SetValue, the one place here that clamps, snaps and notifies; the
 * thumb is then placed at the moving end of FillRect.
 */
#include "engine/ui/ProgressBar.h"

#include "engine/ui/Atlas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/SpriteMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::ui {

ProgressBar::ProgressBar() { sizeDelta = {300, 28}; }

float ProgressBar::shownValue() const {
    // std::clamp would pass a NaN through, as both its comparisons are false.
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

Rect ProgressBar::FillRect() const {
    const Rect& r = localRect();
    // At the default 300 by 28 with an inset of 3 this is 294 by 22; the maximum keeps a bar
    // smaller than its insets from getting a negative size.
    Rect in(r.x + fillInset, r.y + fillInset, std::max(0.0f, r.width - 2 * fillInset),
            std::max(0.0f, r.height - 2 * fillInset));
    const float v = shownValue();
    switch (direction) {
    case BarDirection::LeftToRight:
        in.width *= v;
        break;
    case BarDirection::RightToLeft:
        // The left edge must move before the width shrinks, because xMax() uses the width. With x
        // 3, width 294 and a share of 0.25, x becomes 223.5 and the right edge stays at 297.
        in.x = in.xMax() - in.width * v;
        in.width *= v;
        break;
    case BarDirection::BottomToTop:
        in.height *= v;
        break;
    case BarDirection::TopToBottom:
        in.y = in.yMax() - in.height * v;
        in.height *= v;
        break;
    }
    return in;
}

std::string ProgressBar::InspectText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "value=%.3f", static_cast<double>(value));
    return buf;
}

void ProgressBar::Populate(DrawContext& dc) {
    // The widget's own colour multiplies both parts, so it tints or fades the whole bar.
    const Color back(backColor.r * color.r, backColor.g * color.g, backColor.b * color.b, backColor.a * color.a);
    const Color fill(fillColor.r * color.r, fillColor.g * color.g, fillColor.b * color.b, fillColor.a * color.a);
    SpriteLook sliced{SpriteType::Sliced, FillMethod::Horizontal, 1.0f, false};
    if (const SpriteDef* s = Sprites::Find(backSprite)) DrawSprite(dc, s, localRect(), PackColor(back, dc.alpha), sliced);
    const float v = shownValue();
    if (v <= 0.0f) return;
    const SpriteDef* f = Sprites::Find(fillSprite);
    if (!f) return;
    if (f->sliced()) {
        DrawSprite(dc, f, FillRect(), PackColor(fill, dc.alpha), sliced);
        return;
    }
    // A picture that does not stretch well is cut instead.
    const Rect& r = localRect();
    // Takes the full inner rectangle, not FillRect(): the cut look already carries the share,
    // which would otherwise be applied twice.
    Rect full(r.x + fillInset, r.y + fillInset, r.width - 2 * fillInset, r.height - 2 * fillInset);
    bool horizontal = direction == BarDirection::LeftToRight || direction == BarDirection::RightToLeft;
    SpriteLook cut{SpriteType::Filled, horizontal ? FillMethod::Horizontal : FillMethod::Vertical, v,
                   direction == BarDirection::RightToLeft || direction == BarDirection::TopToBottom};
    DrawSprite(dc, f, full, PackColor(fill, dc.alpha), cut);
}

Slider::Slider() {
    raycastTarget = true;
    sizeDelta = {320, 24};
}

void Slider::SetValue(float v, bool notify) {
    if (std::isnan(v)) v = 0;
    v = std::clamp(v, 0.0f, 1.0f);
    // The count includes both ends: 5 gives stops at 0, 0.25, 0.5, 0.75 and 1, and 0.6 becomes
    // round(2.4) / 4 = 0.5. A count of 1 does not snap, and would divide by zero here.
    if (numberOfSteps > 1) {
        float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    // Compared after snapping, so a drag that stays within one stop raises no event.
    if (v == value) return;
    value = v;
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetFromPointer(Vector2 screen) {
    Vector2 p = ScreenToLocal(screen);
    const Rect& r = localRect();
    float t = 0;
    switch (direction) {
    case BarDirection::LeftToRight:
        // The divisor is at least 1, so a bar of no width cannot divide by zero. A drag past
        // either end gives a share outside 0..1, which SetValue clamps.
        t = (p.x - r.x) / std::max(1.0f, r.width);
        break;
    case BarDirection::RightToLeft:
        t = (r.xMax() - p.x) / std::max(1.0f, r.width);
        break;
    case BarDirection::BottomToTop:
        t = (p.y - r.y) / std::max(1.0f, r.height);
        break;
    case BarDirection::TopToBottom:
        t = (r.yMax() - p.y) / std::max(1.0f, r.height);
        break;
    }
    SetValue(t);
}

bool Slider::OnNavigate(Vector2 d) {
    bool horizontal = direction == BarDirection::LeftToRight || direction == BarDirection::RightToLeft;
    float along = horizontal ? d.x : d.y;
    // A press across the bar is reported as not handled. One along it counts as handled even at
    // the end of the range.
    if (along == 0) return false;
    if (direction == BarDirection::RightToLeft || direction == BarDirection::TopToBottom) along = -along;
    // With snapping the step is one whole stop; a keyStep of 0.05 on 5 stops would round back to
    // the old value and never move.
    float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : keyStep;
    SetValue(value + (along > 0 ? step : -step));
    return true;
}

void Slider::Populate(DrawContext& dc) {
    // The bar goes first so that the thumb lies over it.
    ProgressBar::Populate(dc);
    const SpriteDef* t = Sprites::Find(thumbSprite);
    if (!t) return;
    // At value 0 the rectangle has no length but keeps its place, so the thumb rests at the
    // starting end.
    const Rect f = FillRect();
    Vector2 c = f.center();
    switch (direction) {
    case BarDirection::LeftToRight:
        c.x = f.xMax();
        break;
    case BarDirection::RightToLeft:
        c.x = f.x;
        break;
    case BarDirection::BottomToTop:
        c.y = f.yMax();
        break;
    case BarDirection::TopToBottom:
        c.y = f.y;
        break;
    }
    Rect thumb(c.x - thumbSize.x * 0.5f, c.y - thumbSize.y * 0.5f, thumbSize.x, thumbSize.y);
    Color tint = m_focused ? Color(0.85f, 0.95f, 1.0f, 1.0f) : Color::white;
    DrawSprite(dc, t, thumb, PackColor(tint, dc.alpha), SpriteLook{});
}

} // namespace engine::ui
