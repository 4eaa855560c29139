#pragma once
// Named run states that game code publishes ("scene", "section", "db-loaded")
// so a run can stop on one (`--until section=Home`, `--until db-loaded`).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Watch {
public:
    static void Set(std::string_view key, std::string_view value = "1");
    static std::optional<std::string> Get(std::string_view key);
    static void Clear();
    /// "key=value" holds when the key has that value; "key" when the key is set; "a=1&b" when both hold.
    static bool Matches(std::string_view condition);
};

} // namespace engine
