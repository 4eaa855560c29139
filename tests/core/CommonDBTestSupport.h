#pragma once
// Helpers shared by the common database tests: the built-in text, section
// edits, and a log recorder.
#include "core/CommonDB.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace dbtest {

inline std::string BuiltIn() {
    auto text = CommonDB::BuiltInText();
    EXPECT_TRUE(text.has_value()) << "data/" << CommonDB::BuiltInFile << " not found";
    return text.value_or("");
}

/// The text with the body of section `name` (everything after its header up to
/// the next '#' line) replaced by `body`, which should end with a line feed.
inline std::string WithBody(const std::string& text, std::string_view name, const std::string& body) {
    const std::string header = "#" + std::string(name) + "\n";
    size_t at = text.rfind(header, 0) == 0 ? 0 : text.find("\n" + header);
    EXPECT_NE(at, std::string::npos) << name;
    if (at == std::string::npos) return text;
    if (at != 0) at += 1;
    const size_t bodyStart = at + header.size();
    size_t end = bodyStart;
    while (end < text.size() && text[end] != '#') {
        size_t nl = text.find('\n', end);
        end = nl == std::string::npos ? text.size() : nl + 1;
    }
    return text.substr(0, bodyStart) + body + text.substr(end);
}

/// The body of section `name` as written in the text (header excluded).
inline std::string BodyOf(const std::string& text, std::string_view name) {
    const std::string header = "#" + std::string(name) + "\n";
    size_t at = text.find("\n" + header);
    EXPECT_NE(at, std::string::npos) << name;
    if (at == std::string::npos) return {};
    const size_t bodyStart = at + 1 + header.size();
    size_t end = bodyStart;
    while (end < text.size() && text[end] != '#') {
        size_t nl = text.find('\n', end);
        end = nl == std::string::npos ? text.size() : nl + 1;
    }
    return text.substr(bodyStart, end - bodyStart);
}

/// The text with `extra` appended to the first data row of section `name`.
inline std::string WithExtraCells(const std::string& text, std::string_view name, const std::string& extra) {
    std::string body = BodyOf(text, name);
    size_t titleEnd = body.find('\n');
    size_t rowEnd = body.find('\n', titleEnd + 1);
    body.insert(rowEnd, extra);
    return WithBody(text, name, body);
}

/// Records the engine log while it lives (and keeps it off the test output).
class LogRecorder {
public:
    LogRecorder() {
        engine::Log::SetPrint(false);
        m_sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            Lines.emplace_back(line);
            Levels.push_back(level);
        });
    }
    ~LogRecorder() {
        engine::Log::RemoveSink(m_sink);
        engine::Log::SetPrint(true);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    /// The lines that start with prefix, in order.
    std::vector<std::string> Starting(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& l : Lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    bool Has(std::string_view line) const {
        for (const auto& l : Lines)
            if (l == line) return true;
        return false;
    }
    size_t Count(std::string_view line) const {
        size_t n = 0;
        for (const auto& l : Lines) n += l == line;
        return n;
    }
    void Clear() {
        Lines.clear();
        Levels.clear();
    }

    std::vector<std::string> Lines;
    std::vector<engine::LogLevel> Levels;

private:
    int m_sink;
};

/// The 21 sections in the order the loader reads them (with this build's ad section).
inline std::vector<std::string> SectionOrder() {
    return {"Constants",       "AD Country Tier", "OneSignal",      "OneSignal Tags",   "FireBase Tags",
            "AD Config",       "AD System Keys",  "Our Games",      "Misssion Params",  "Default Client",
            "Spin Wheel",      "Difficulty",      "Tip Of The Day", "Money",            "Leagues",
            "Operations",      "Endless Missions", "Career Missions", "Fighters",       "Ammo",
            "Ground Units"};
}

/// Restores the settings tests change.
struct DbState {
    DbState() : appVersion(CommonDB::AppVersion), country(CommonDB::CountryCode) {}
    ~DbState() {
        CommonDB::AppVersion = appVersion;
        CommonDB::CountryCode = country;
        CommonDB::TextLookup = nullptr;
    }
    int appVersion;
    std::string country;
};

} // namespace dbtest
