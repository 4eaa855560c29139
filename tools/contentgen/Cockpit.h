#pragma once
// Cockpit overlays: the canopy frame and the top of the instrument panel seen
// from the pilot's seat, drawn over the view with the middle left clear.
#include "engine/render/Texture2D.h"

namespace content {

/// The overlay of fighter `uid` (512 x 256, transparent where the pilot looks out).
engine::TexturePtr CockpitTexture(int uid);

} // namespace content
