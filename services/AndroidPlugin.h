#pragma once
// The one way to the app's native side: dialogs, toasts, store pages, sharing,
// social channels and the installed-app check. Every call goes through
// CallPluginFunc with the native method's name and arguments. On Android the
// native activity answers; on the desktop a small native side of our own does
// (message boxes, the system browser, the clipboard), behind the same calls.
#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Handles the native method calls of the bridge (the Java side on Android).
class PluginSide {
public:
    virtual ~PluginSide() = default;
    /// Runs one native method; throws std::exception on failure (shown as a toast).
    virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
    /// A static method of the native class that returns text ("FP").
    virtual std::string CallStatic(const std::string& method) = 0;
};

class AndroidPlugin : public engine::Component {
public:
    static inline AndroidPlugin* Me = nullptr;

    /// The store's account id of the maker on CafeBazaar (for OurGames there).
    std::string CafeBazaarAccountId = "airfight";

    void Awake() override;
    void OnDestroy() override;

    // ---- calls (native method names and argument order as the native side expects) ----
    void ShowExitMessage(const std::string& title, const std::string& content);
    void ShowForceUpgradeMessage(const std::string& title, const std::string& content);
    void ShowOptionalUpgradeMessage(const std::string& title, const std::string& content);
    /// Asks whether the app is installed; the answer comes later through "onAppCheckedInstall".
    void CheckInstalledProgram(const std::string& bundleId, std::function<void(bool)> callBack);
    void InviteFriends(const std::string& content);
    void ShowTelegramChannel();
    void ShowInstagramChannel();
    void ShowSupport();
    void ShowApp(const std::string& bundleID);
    void RateUs();
    void OurGames();
    /// A short toast.
    void Log(const std::string& message);
    /// A static text method of the native class ("FP"); "" when there is no native side.
    std::string CallStatic(const std::string& method);

    /// Runs a native method; without a native side it does nothing, and a failure
    /// becomes a toast of the error text.
    void CallPluginFunc(const std::string& functionName, const std::vector<std::string>& args);

    /// Inbound messages from the native side, by handler name.
    void SendMessage(std::string_view handler, const std::string& text);
    void onAppCheckedInstall(const std::string& text);
    void MessageRecieved(const std::string& text);

    /// True when a native side is attached (the activity object exists).
    bool HasMainActivity() const { return static_cast<bool>(m_side); }
    void SetPluginSide(std::shared_ptr<PluginSide> side) { m_side = std::move(side); }

    // ---- what the bridge needs from the rest of the game, set at start-up ----
    /// The chosen store's name ("GooglePlay", "CafeBazaar", ...).
    static inline std::string StoreName = "GooglePlay";
    /// Localised text of a dictionary key (sys_ok, sys_upgrade, sys_continue).
    static inline std::function<std::string(std::string_view key)> Text;
    /// Shows a toast on screen (the navigator's toast); the log has it anyway.
    static inline std::function<void(const std::string&)> ShowToast;
    /// Increases a tag (Show_APP_...); the tag store is wired in at start-up.
    static inline std::function<void(const std::string& tag)> CountTag;

private:
    std::string Dic(std::string_view key, std::string_view fallback) const;
    std::shared_ptr<PluginSide> m_side;
    std::function<void(bool)> m_pendingInstallCheck;
};

/// The desktop's native side: message boxes whose buttons do what the Android
/// ones do, the system browser for store pages and channels, the clipboard for
/// sharing. Addresses come from the game settings "AndroidPlugin.*Url".
class DesktopPluginSide : public PluginSide {
public:
    explicit DesktopPluginSide(AndroidPlugin* bridge) : m_bridge(bridge) {}
    void Call(const std::string& method, const std::vector<std::string>& args) override;
    std::string CallStatic(const std::string& method) override;

private:
    void Open(const std::string& settingKey, const std::string& fallback, const std::vector<std::string>& fields);
    AndroidPlugin* m_bridge;
};
