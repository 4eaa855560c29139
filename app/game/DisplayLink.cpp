/*
 * Fills the function slots of engine::Display with lambdas that forward to one window, until
 * DisconnectDisplay lets go of them.
 */
#include "app/game/DisplayLink.h"

#include "engine/Display.h"
#include "platform/sdl/SdlPlatform.h"

namespace app {

void ConnectDisplay(platform::SdlPlatform& window) {
    // The lambdas copy this pointer and own nothing, so the window must outlive the connection.
    platform::SdlPlatform* w = &window;
    engine::Display::SetFullscreen = [w](bool on) { w->SetFullscreen(on); };
    engine::Display::SetWindowSize = [w](int width, int height) { w->SetWindowSize(width, height); };
    engine::Display::SetFrameCap = [w](int fps) { w->SetFrameCap(fps); };
    engine::Display::HasTouch = [w] { return w->HasTouch(); };
    engine::Display::HasTilt = [w] { return w->HasTilt(); };
}

void DisconnectDisplay() { engine::Display::Disconnect(); }

} // namespace app
