/*
 * Turns requests of the game into a native method name plus a list of texts, and on the desktop
 * carries them out with message boxes, the browser and the clipboard. CallPluginFunc hands the
 * call to the attached side, which throws on failure; the bridge catches that and shows the error
 * text as a toast. Answers come back through SendMessage, by handler name. The position of each
 * argument is the contract between the two halves, so a list changed in a bridge method must be
 * changed in DesktopPluginSide::Call as well.
 */
#include "services/AndroidPlugin.h"

#include "core/CommonDB.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Overrides.h"
#include "engine/Routine.h"
#include "engine/Shell.h"

#include <exception>
#include <stdexcept>

namespace {
// The separator goes before each item but the first: {"a", "b"} gives "a, b", and an empty list
// gives "".
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out;
}

// A missing argument reads as empty text instead of indexing past the end. The fallback is static
// because the function returns a reference, which must outlive the call.
const std::string& ArgAt(const std::vector<std::string>& args, size_t i) {
    static const std::string empty;
    return i < args.size() ? args[i] : empty;
}

// Waits a frame so that CheckInstalledProgram has returned before its callback runs. The handler
// and text are taken by value because the coroutine goes on after its caller's arguments are gone.
engine::Routine AnswerNextFrame(AndroidPlugin* bridge, std::string handler, std::string text) {
    co_await engine::NextFrame();
    bridge->SendMessage(handler, text);
}
} // namespace

void AndroidPlugin::Awake() {
    if (Me && Me != this) {
        // One bridge per run: a second one (a scene loaded twice) removes itself.
        engine::Object::Destroy(gameObject());
        return;
    }
    Me = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // A side attached through SetPluginSide before Awake is kept; the desktop one only fills the
    // gap.
    if (!m_side) m_side = std::make_shared<DesktopPluginSide>(this);
}

void AndroidPlugin::OnDestroy() {
    // A duplicate that is being destroyed must not clear the pointer to the bridge that stays.
    if (Me == this) Me = nullptr;
}

// Falls back both when no dictionary is wired in and when the key has no text, so dialog buttons
// keep a readable label.
std::string AndroidPlugin::Dic(std::string_view key, std::string_view fallback) const {
    if (Text) {
        std::string t = Text(key);
        if (!t.empty()) return t;
    }
    return std::string(fallback);
}

void AndroidPlugin::CallPluginFunc(const std::string& functionName, const std::vector<std::string>& args) {
    if (engine::Trace::On("bridge")) engine::Trace::Print("bridge", functionName + "(" + Joined(args) + ")");
    if (!m_side) return;
    try {
        m_side->Call(functionName, args);
    } catch (const std::exception& e) {
        Log(e.what());
    }
}

void AndroidPlugin::ShowExitMessage(const std::string& title, const std::string& content) {
    CallPluginFunc("showExitMessage", {title, content, Dic("sys_ok", "OK")});
}

void AndroidPlugin::ShowForceUpgradeMessage(const std::string& title, const std::string& content) {
    // The desktop side reads the bundle id at 0 and the store name at 4 to fill in the store page
    // address; 1 to 3 are the dialog's texts.
    CallPluginFunc("showUpgradeMessage", {CommonDB::BundleID, title, content, Dic("sys_ok", "OK"), StoreName});
}

void AndroidPlugin::ShowOptionalUpgradeMessage(const std::string& title, const std::string& content) {
    // The second button label moves the store name from position 4 to 5, compared with the forced
    // upgrade.
    CallPluginFunc("showOptionalUpgradeMessage", {CommonDB::BundleID, title, content, Dic("sys_upgrade", "Upgrade"),
                                                  Dic("sys_continue", "Continue"), StoreName});
}

void AndroidPlugin::CheckInstalledProgram(const std::string& bundleId, std::function<void(bool)> callBack) {
    // A newer check replaces the pending one: only the newest is answered.
    m_pendingInstallCheck = std::move(callBack);
    // The callback is stored before this call so that a side answering from inside it would find
    // it. The object's name tells the native side where to reply; the desktop side ignores it and
    // uses its bridge pointer.
    CallPluginFunc("isAppAvailable", {gameObject()->name, bundleId});
}

void AndroidPlugin::InviteFriends(const std::string& content) { CallPluginFunc("inviteFriend", {content}); }
void AndroidPlugin::ShowTelegramChannel() { CallPluginFunc("showTelegramChannel", {CommonDB::TelegramChannelID}); }
void AndroidPlugin::ShowInstagramChannel() { CallPluginFunc("showInstagramChannel", {CommonDB::InstagramID}); }
void AndroidPlugin::ShowSupport() { CallPluginFunc("showTelegramChannel", {CommonDB::TelegramSupportID}); }

void AndroidPlugin::ShowApp(const std::string& bundleID) {
    CallPluginFunc("showApp", {bundleID, StoreName});
    std::string tag = "Show_APP_";
    // Dots are left out of the tag: "com.abc.game" is counted as "Show_APP_comabcgame". The count
    // goes up even when the page could not be opened, because CallPluginFunc does not pass
    // failures on.
    for (char c : bundleID)
        if (c != '.') tag.push_back(c);
    if (CountTag) CountTag(tag);
}

void AndroidPlugin::RateUs() { CallPluginFunc("rateUsOnStore", {CommonDB::BundleID, StoreName}); }

void AndroidPlugin::OurGames() {
    if (StoreName == "CafeBazaar") CallPluginFunc("ourGames", {CafeBazaarAccountId, "CafeBazaar"});
    else if (StoreName == "Myket") CallPluginFunc("ourGames", {CommonDB::BundleID, "Myket"});
    else if (StoreName == "GooglePlay") {
        // This store's page address comes straight from the settings, without the native side.
        // With no address set, nothing opens and no toast appears.
        std::string url = engine::Overrides::Get("AndroidPlugin.DeveloperPageUrl").value_or("");
        if (!url.empty()) engine::Shell::Current().OpenURL(url);
    }
    // The Apple store build has no such page.
}

void AndroidPlugin::Log(const std::string& message) { CallPluginFunc("showToast", {message, "0"}); }

std::string AndroidPlugin::CallStatic(const std::string& method) {
    if (!m_side) return {};
    try {
        return m_side->CallStatic(method);
    } catch (const std::exception& e) {
        // A failure is logged here, not toasted as in CallPluginFunc. The caller gets "" and
        // cannot tell it from a missing side or an empty answer.
        VeltraDebug::UnableTo("call " + method, e.what());
        return {};
    }
}

void AndroidPlugin::SendMessage(std::string_view handler, const std::string& text) {
    if (handler == "onAppCheckedInstall") onAppCheckedInstall(text);
    else if (handler == "MessageRecieved") MessageRecieved(text);
    else engine::Log::Warning("Bridge message to an unknown handler: " + std::string(handler));
}

void AndroidPlugin::onAppCheckedInstall(const std::string& text) {
    VeltraDebug::Log("onAppCheckedInstall: " + text);
    if (!m_pendingInstallCheck) return; // nobody waits for it
    auto handler = std::move(m_pendingInstallCheck);
    // The member is emptied before the handler runs, so a handler that starts another check keeps
    // its new callback. The explicit null is needed because a moved-from std::function is not
    // guaranteed to be empty.
    m_pendingInstallCheck = nullptr;
    // Text that does not parse as a boolean counts as "not installed".
    handler(engine::InvariantText::ParseBool(text).value_or(false));
}

void AndroidPlugin::MessageRecieved(const std::string& text) { VeltraDebug::Log("Message Recieved :\n" + text); }

// ---------------------------------------------------------------- desktop side

void DesktopPluginSide::Open(const std::string& settingKey, const std::string& fallback,
                             const std::vector<std::string>& fields) {
    // The fallback replaces only a missing setting. One that is present but empty stays empty and
    // ends in the exception below.
    std::string pattern = engine::Overrides::Get(settingKey).value_or(fallback);
    if (pattern.empty()) throw std::runtime_error("no address set for " + settingKey);
    std::string url = pattern;
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string mark = "{" + std::to_string(i) + "}";
        // Puts fields[i] in place of each {i}: "app/{0}?s={1}" with {"a.b", "X"} becomes
        // "app/a.b?s=X". The search goes on behind the inserted text, so a field that contains its
        // own mark cannot loop forever.
        for (size_t at = url.find(mark); at != std::string::npos; at = url.find(mark, at + fields[i].size()))
            url.replace(at, mark.size(), fields[i]);
    }
    if (!engine::Shell::Current().OpenURL(url)) throw std::runtime_error("could not open " + url);
}

void DesktopPluginSide::Call(const std::string& method, const std::vector<std::string>& a) {
    engine::Shell& shell = engine::Shell::Current();
    if (method == "showExitMessage") {
        shell.ShowMessageBox(ArgAt(a, 0), ArgAt(a, 1), {ArgAt(a, 2)}, 0, true);
        engine::Loop::Quit(); // the only button ends the game, as on the phone
    } else if (method == "showUpgradeMessage") {
        shell.ShowMessageBox(ArgAt(a, 1), ArgAt(a, 2), {ArgAt(a, 3)}, 0, false);
        Open("AndroidPlugin.StorePageUrl", "", {ArgAt(a, 0), ArgAt(a, 4)});
        engine::Loop::Quit();
    } else if (method == "showOptionalUpgradeMessage") {
        int pressed = shell.ShowMessageBox(ArgAt(a, 1), ArgAt(a, 2), {ArgAt(a, 3), ArgAt(a, 4)}, 1, false);
        // Button 0 is the upgrade label and 1 the continue label; a result other than 0 lets the
        // game go on without opening the store.
        if (pressed == 0) Open("AndroidPlugin.StorePageUrl", "", {ArgAt(a, 0), ArgAt(a, 5)});
    } else if (method == "isAppAvailable") {
        // No other app of ours can be installed beside a desktop build.
        if (m_bridge) m_bridge->StartCoroutine(AnswerNextFrame(m_bridge, "onAppCheckedInstall", "false"));
    } else if (method == "inviteFriend") {
        // The exception leaves before the toast, so "copied" is shown only once the clipboard has
        // taken the text.
        if (!shell.SetClipboardText(ArgAt(a, 0))) throw std::runtime_error("could not use the clipboard");
        if (AndroidPlugin::ShowToast) {
            std::string t = AndroidPlugin::Text ? AndroidPlugin::Text("copied_to_clipboard") : "";
            AndroidPlugin::ShowToast(t.empty() ? "Copied to the clipboard" : t);
        }
    } else if (method == "showTelegramChannel") {
        Open("AndroidPlugin.TelegramUrl", "", {ArgAt(a, 0)});
    } else if (method == "showInstagramChannel") {
        Open("AndroidPlugin.InstagramUrl", "", {ArgAt(a, 0)});
    } else if (method == "showApp") {
        Open("AndroidPlugin.StorePageUrl", "", {ArgAt(a, 0), ArgAt(a, 1)});
    } else if (method == "rateUsOnStore") {
        Open("AndroidPlugin.RatePageUrl", "", {ArgAt(a, 0), ArgAt(a, 1)});
    } else if (method == "ourGames") {
        Open("AndroidPlugin.DeveloperPageUrl", "", {ArgAt(a, 0), ArgAt(a, 1)});
    } else if (method == "showToast") {
        engine::Log::Info("toast: " + ArgAt(a, 0));
        if (AndroidPlugin::ShowToast) AndroidPlugin::ShowToast(ArgAt(a, 0));
    } else {
        // The bridge catches this too, so a misspelled method name shows up as a toast instead of
        // passing unnoticed.
        throw std::runtime_error("unknown plugin method " + method);
    }
}

std::string DesktopPluginSide::CallStatic(const std::string& method) {
    if (method == "FP") return engine::Shell::Current().DeviceDescription();
    throw std::runtime_error("unknown static method " + method);
}
