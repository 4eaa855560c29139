#pragma once
// The desktop shell of a windowed run: the system clipboard through SDL. Every
// other request keeps the default shell's answer; what it did still goes to
// the "shell" trace.
#include "engine/Shell.h"

namespace platform {

class SdlShell : public engine::Shell {
public:
    /// Puts the text on the system clipboard; false (logged) when SDL cannot.
    bool SetClipboardText(const std::string& text) override;
};

} // namespace platform
