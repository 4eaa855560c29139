#pragma once
// Builders the fleet and ammunition screens share: figure bars and price tags.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"

#include <string>

namespace ui::fleetkit {

/// A gold bar for a figure, `width` long, pinned at the top-centre of `parent` `offset` away.
engine::ui::ProgressBar* FigureBar(engine::GameObject* parent, const std::string& name, engine::Vector2 offset,
                                   float width);
/// A coin (gold and silver, one shown at a time) and its price label, centred on `at` of `parent`.
engine::ui::Label* PriceTag(engine::GameObject* parent, engine::Vector2 at, engine::Vector2 offset,
                            engine::Handle<engine::GameObject>& gold, engine::Handle<engine::GameObject>& money,
                            float size);

} // namespace ui::fleetkit
