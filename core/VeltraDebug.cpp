/*
 * Drops a message whose level is above the debug mode, and hands the rest first to the engine log
 * and then to the toast hook if one is set; failure reports skip both the mode and the hook.
 */
#include "core/VeltraDebug.h"

#include <exception>
#include <string>

namespace {
VeltraDebug::ToastHook& Hook() {
    static VeltraDebug::ToastHook hook;
    return hook;
}

void Write(engine::LogLevel severity, std::string_view message, DebugMODE level) {
    if (!VeltraDebug::Enabled(level)) return;
    engine::Log::Write(severity, message);
    if (auto& hook = Hook()) {
        // A broken toast must never take the game down with it.
        try {
            hook(severity, message);
        } catch (const std::exception& e) {
            // UnableTo goes straight to the engine log without calling the hook, so a hook that
            // throws cannot set off another toast.
            VeltraDebug::UnableTo("Show Toast", e.what());
        } catch (...) {
            VeltraDebug::UnableTo("Show Toast", "unknown error");
        }
    }
}
} // namespace

void VeltraDebug::SetToastHook(ToastHook hook) { Hook() = std::move(hook); }

bool VeltraDebug::Enabled(DebugMODE level) {
    // The NoDebug test matters for a message of level NoDebug, which would otherwise pass as 0 >=
    // 0.
    return DebugMode != DebugMODE::NoDebug && static_cast<int>(DebugMode) >= static_cast<int>(level);
}

void VeltraDebug::Log(std::string_view message, DebugMODE level) { Write(engine::LogLevel::Info, message, level); }

void VeltraDebug::LogWarning(std::string_view message, DebugMODE level) {
    Write(engine::LogLevel::Warning, message, level);
}

void VeltraDebug::LogError(std::string_view message, DebugMODE level) {
    Write(engine::LogLevel::Error, message, level);
}

void VeltraDebug::UnableTo(std::string_view operation, std::string_view error) {
    std::string line = "KTV## Unable to ";
    line.append(operation).append(" : ").append(error);
    engine::Log::Error(line);
}
