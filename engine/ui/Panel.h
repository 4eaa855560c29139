#pragma once
// A container: its alpha fades everything under it, it may clip its children
// to its rectangle, and its depth orders it among its siblings.
#include "engine/ui/Widget.h"

namespace engine::ui {

class Panel : public Widget {
public:
    bool clipping = false;
    /// A fill behind the children (a dimmed backdrop); transparent by default.
    Color background = Color::clear;

    const char* Kind() const override { return "Panel"; }
    bool ClipsChildren() const override { return clipping; }
    void Populate(DrawContext& dc) override;
};

} // namespace engine::ui
