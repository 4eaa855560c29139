#pragma once
// The engine log (levelled) and the trace (categories with game time).
//
// Trace lines have one stable form that tests and tools read:
//   t=12.340 [cat] text
// where t is the game's unscaled time in seconds with three decimals.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// The engine log: every line also goes to the sinks installed by tests or tools.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Lines below this level are not printed to stderr (sinks still get them).
    static void SetPrintLevel(LogLevel level);
    /// Whether lines are printed to stderr at all (tests turn this off).
    static void SetPrint(bool print);
};

/// Category trace: `--trace cat1,cat2` (or "all") turns categories on.
class Trace {
public:
    using Sink = std::function<void(std::string_view line)>;

    /// Enables the comma-separated categories; "all" enables every category.
    static void Enable(std::string_view categories);
    static void DisableAll();
    static bool On(std::string_view category);
    /// Prints "t=… [category] text" when the category is on.
    static void Print(std::string_view category, std::string_view text);
    /// The clock the lines are stamped with (the game's unscaled time by default).
    static void SetClock(std::function<double()> clock);
    /// Where lines go; stdout when unset.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetPrint(bool print);
};

} // namespace engine
