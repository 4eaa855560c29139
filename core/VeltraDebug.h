#pragma once
// The game's levelled log. A message is written only while the debug mode is
// at least the message's level; with NoDebug nothing is written. Written lines
// go to the engine log with their severity and to the toast hook (the Android
// plugin shows them as short toasts).
//
// Failures of outside services bypass the levels: UnableTo writes
// "KTV## Unable to <operation> : <error>" to the engine log whatever the mode.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Log.h"

/// Level of the game manager's debug mode.
enum class DebugMODE { NoDebug = 0, DefaultDebug = 1, ExtendedDebug = 2 };

class VeltraDebug {
public:
    /// The debug mode. The game manager sets it from its scene value at start.
    static inline DebugMODE DebugMode = DebugMODE::NoDebug;

    /// Called with every written line (after the engine log); the toast goes here.
    using ToastHook = std::function<void(engine::LogLevel, std::string_view)>;
    static void SetToastHook(ToastHook hook);

    /// True when a message of this level is written in the current mode.
    static bool Enabled(DebugMODE level);
    /// True in any mode other than NoDebug (the game's "debug mode").
    static bool InDebugMode() { return DebugMode != DebugMODE::NoDebug; }

    static void Log(std::string_view message, DebugMODE level = DebugMODE::DefaultDebug);
    static void LogWarning(std::string_view message, DebugMODE level = DebugMODE::DefaultDebug);
    static void LogError(std::string_view message, DebugMODE level = DebugMODE::DefaultDebug);

    /// "KTV## Unable to " + operation + " : " + error, as an error, in every mode.
    static void UnableTo(std::string_view operation, std::string_view error);
};
