/*
 * Provides the default shell, which touches no desktop: it writes each request to the trace and
 * answers as if it had succeeded. One static slot owns the shell in use; Current hands out a
 * reference to it and Install swaps it.
 */
#include "engine/Shell.h"

#include "engine/Log.h"
#include "engine/Screen.h"

#include <sys/utsname.h>

namespace engine {

namespace {
// Starts out with the default shell, so Current works before any Install.
std::unique_ptr<Shell>& Slot() {
    static std::unique_ptr<Shell> shell = std::make_unique<Shell>();
    return shell;
}
} // namespace

int Shell::ShowMessageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                          int defaultButton, bool isError) {
    std::string line = std::string(isError ? "error box: " : "message box: ") + title + " | " + text + " |";
    // Brackets mark the default button, as in "message box: Quit | Sure? | [Yes] No".
    for (size_t i = 0; i < buttons.size(); ++i)
        line += (static_cast<int>(i) == defaultButton ? " [" : " ") + buttons[i] +
                (static_cast<int>(i) == defaultButton ? "]" : "");
    Trace::Print("shell", line);
    return defaultButton;
}

bool Shell::OpenURL(const std::string& url) {
    Trace::Print("shell", "open " + url);
    return true;
}

bool Shell::SetClipboardText(const std::string& text) {
    Trace::Print("shell", "clipboard " + text);
    return true;
}

std::string Shell::DeviceDescription() {
    struct utsname u {};
    std::string os = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release + " " + u.machine : "unknown system";
    return os + "; " + std::to_string(Screen::width) + "x" + std::to_string(Screen::height);
}

Shell& Shell::Current() { return *Slot(); }

void Shell::Install(std::unique_ptr<Shell> shell) {
    // A null argument is ignored, which keeps the slot filled. The replaced shell is destroyed
    // here, so references taken from Current earlier become invalid.
    if (shell) Slot() = std::move(shell);
}

} // namespace engine
