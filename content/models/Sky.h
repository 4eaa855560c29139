#pragma once
// What the sky shows over its colour gradient: fair-weather clouds, a low
// overcast for rain, and stars for night (longitude across, elevation up).
#include "engine/render/Texture2D.h"

namespace content {

enum class SkyKind { Clear = 0, Overcast = 1, Stars = 2, Studio = 3 };

engine::TexturePtr SkyTexture(SkyKind kind);

} // namespace content
