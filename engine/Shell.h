#pragma once
// What the game asks of the operating system beyond the window: native message
// boxes, opening an address in the browser, the clipboard, a device description.
// The SDL backend installs a desktop shell; headless runs keep the default one,
// which answers at once with the default button and reports what it did in the
// "shell" trace.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Shell {
public:
    virtual ~Shell() = default;

    /// Shows a modal message box; returns the index of the pressed button
    /// (`defaultButton` when there is no screen to show it on).
    virtual int ShowMessageBox(const std::string& title, const std::string& text,
                               const std::vector<std::string>& buttons, int defaultButton, bool isError);
    /// Opens the address in the system browser; false when that failed.
    virtual bool OpenURL(const std::string& url);
    virtual bool SetClipboardText(const std::string& text);
    /// A short description of this device (system, display).
    virtual std::string DeviceDescription();

    /// The shell in use (never null).
    static Shell& Current();
    static void Install(std::unique_ptr<Shell> shell);
};

} // namespace engine
