/*
 * Delivers text lines through two channels: the levelled log goes to stderr and its sinks, the
 * category trace to stdout and its own sinks. Each channel keeps its settings in one
 * function-local static. Log::Write also passes its line to the trace when the "log" category is
 * on, so one call can reach both sets of sinks. The state has no locks, so callers need to stay on
 * one thread.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <set>

namespace engine {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel printLevel = LogLevel::Info;
    bool print = true;
};
// Built on first use, so logging also works from the initialisers of other statics.
LogState& LogS() {
    static LogState s;
    return s;
}

struct TraceState {
    // The transparent comparison lets On search with a string_view without building a string.
    std::set<std::string, std::less<>> categories;
    bool all = false;
    std::function<double()> clock;
    std::map<int, Trace::Sink> sinks;
    int nextId = 1;
    bool print = true;
};
TraceState& TraceS() {
    static TraceState s;
    return s;
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = LogS();
    if (s.print && level >= s.printLevel) {
        // Indexed by the numeric level, so a new LogLevel needs an entry here in the same
        // position.
        static const char* kPrefix[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()),
                     text.data());
    }
    // Sinks run in the order they were added. A sink must not remove itself during the call, since
    // that would invalidate this loop's iterator.
    for (auto& [id, sink] : s.sinks) sink(level, text);
    // The trace shows log lines too, under "log", so one stream tells the whole story.
    if (Trace::On("log")) Trace::Print("log", text);
}

int Log::AddSink(Sink sink) {
    LogState& s = LogS();
    s.sinks.emplace(s.nextId, std::move(sink));
    // Ids only count up, so an old id cannot remove a newer sink.
    return s.nextId++;
}

void Log::RemoveSink(int id) { LogS().sinks.erase(id); }
void Log::SetPrintLevel(LogLevel level) { LogS().printLevel = level; }
void Log::SetPrint(bool print) { LogS().print = print; }

// Adds to the categories already on. Empty parts are skipped, but names are not trimmed: "a, b"
// enables "a" and " b".
void Trace::Enable(std::string_view categories) {
    TraceState& s = TraceS();
    size_t start = 0;
    while (start <= categories.size()) {
        size_t comma = categories.find(',', start);
        if (comma == std::string_view::npos) comma = categories.size();
        std::string_view cat = categories.substr(start, comma - start);
        if (cat == "all") s.all = true;
        else if (!cat.empty()) s.categories.emplace(cat);
        start = comma + 1;
    }
}

void Trace::DisableAll() {
    TraceState& s = TraceS();
    s.categories.clear();
    s.all = false;
}

bool Trace::On(std::string_view category) {
    const TraceState& s = TraceS();
    return s.all || s.categories.find(category) != s.categories.end();
}

void Trace::Print(std::string_view category, std::string_view text) {
    TraceState& s = TraceS();
    if (!(s.all || s.categories.find(category) != s.categories.end())) return;
    double t = s.clock ? s.clock() : 0.0;
    char stamp[64];
    // Only the stamp uses the fixed buffer; category and text are appended to the string, so their
    // length is not limited by it.
    std::snprintf(stamp, sizeof stamp, "t=%.3f [", t);
    std::string line = stamp;
    line.append(category).append("] ").append(text);
    if (s.print) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    // Sinks get the line without a newline, and get it even when printing is off.
    for (auto& [id, sink] : s.sinks) sink(line);
}

void Trace::SetClock(std::function<double()> clock) { TraceS().clock = std::move(clock); }

int Trace::AddSink(Sink sink) {
    TraceState& s = TraceS();
    s.sinks.emplace(s.nextId, std::move(sink));
    return s.nextId++;
}

void Trace::RemoveSink(int id) { TraceS().sinks.erase(id); }
void Trace::SetPrint(bool print) { TraceS().print = print; }

} // namespace engine
