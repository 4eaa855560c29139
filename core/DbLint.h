#pragma once
// Checks a common database text against what the game relies on beyond the
// text format: UIDs that match rows, references that resolve, table sizes that
// fit the profile's lists, sane tiers and ranges, and (when a key list is
// given) text keys that the dictionaries know.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct DbLintReport {
    /// One line per broken rule; empty when the text passes.
    std::vector<std::string> Problems;
    bool Ok() const { return Problems.empty(); }
};

class DbLint {
public:
    /// The profile's list sizes: missions, fighters and ammunition entries.
    static constexpr int MissionSlots = 150;
    static constexpr int FighterSlots = 60;
    static constexpr int AmmoSlots = 50;

    /// Loads the text (this replaces CommonDB's tables) and checks it. With
    /// knownKeys, every text-key cell must be one of them.
    static DbLintReport Check(std::string_view text, const std::optional<std::set<std::string>>& knownKeys = std::nullopt);
    /// The keys of a key list: one key per line, optionally followed by a tab and its English text.
    static std::set<std::string> ReadKeyList(std::string_view text);
};
