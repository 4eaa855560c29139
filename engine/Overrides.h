#pragma once
// Values set on scene objects can be overridden from the command line with
// `--set Object.Field=value`; builders and components read them here.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Overrides {
public:
    /// Adds "Object.Field=value"; returns false when the text has no '=' or no '.'.
    static bool Add(std::string_view assignment);
    static void Set(std::string_view key, std::string_view value);
    static std::optional<std::string> Get(std::string_view key);
    static void Clear();
    /// Game settings: "Object.Field=value" lines ('#' starts a comment) that act as
    /// the scene-set values; a `--set` of the same key wins over them.
    static void LoadDefaults(std::string_view text);
    static void SetDefault(std::string_view key, std::string_view value);
    /// Loads data/settings.txt (the game's settings file) as defaults.
    static void LoadGameSettings();

    /// Overwrites `field` with the override of "object.name", when there is one and it parses.
    static void Apply(std::string_view object, std::string_view name, int& field);
    static void Apply(std::string_view object, std::string_view name, float& field);
    static void Apply(std::string_view object, std::string_view name, bool& field);
    static void Apply(std::string_view object, std::string_view name, std::string& field);
};

} // namespace engine
