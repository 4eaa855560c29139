/*
 * Gives the base shell the text first, then hands it to SDL; an SDL failure becomes a logged
 * warning and false.
 */
#include "platform/sdl/SdlShell.h"

#include "engine/Log.h"

#include <SDL2/SDL.h>

namespace platform {

bool SdlShell::SetClipboardText(const std::string& text) {
    engine::Shell::SetClipboardText(text);
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::Log::Warning(std::string("KTV## Unable to Copy to the clipboard : ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace platform
