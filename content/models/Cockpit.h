#pragma once
// Cockpit overlays: the canopy frame and the top of the instrument panel seen
// from the pilot's seat, drawn over the view with the middle left clear.
#include "engine/GameObject.h"
#include "engine/render/Texture2D.h"

namespace content {

/// The overlay of fighter `uid` (512 x 256, transparent where the pilot looks out).
engine::TexturePtr CockpitTexture(int uid);

/// The overlay as a quad just in front of a camera of vertical field of view `fovDegrees`,
/// filling its view ("CockpitPlane", a child of `cameraObject`).
engine::GameObject* BuildCockpitPlane(engine::GameObject* cameraObject, float fovDegrees, float aspect, int uid);

} // namespace content
