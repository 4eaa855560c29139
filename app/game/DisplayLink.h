#pragma once
// Connects the game's window settings (engine::Display) to the window backend,
// so settings screens change the window without knowing what draws it.
namespace platform {
class SdlPlatform;
}

namespace app {
/// Routes full screen, window size, frame cap and the touch and tilt questions to `window`.
void ConnectDisplay(platform::SdlPlatform& window);
/// Forgets the window (before it closes).
void DisconnectDisplay();
} // namespace app
