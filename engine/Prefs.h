#pragma once
// Stored key-value settings with an explicit flush (`Save`). One file in the
// persistent data folder, written atomically.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the file now (atomically). Returns false and logs on failure.
    static bool Save();

    /// Reads the file of the persistent folder, replacing what is in memory. A
    /// file that cannot be read is kept beside it (Files::SetAside), never overwritten.
    static void Load();
    /// Moves a value that cannot be used to "<key>-Damaged" (numbered when that is
    /// taken, so no earlier copy is lost); returns the new key, empty when absent.
    static std::string SetAside(std::string_view key);
    static constexpr const char* kDamagedSuffix = "-Damaged";
    /// Forgets everything in memory without touching the file (tests, new roots).
    static void Reset();
    /// Keys in stored order (for tools and dumps).
    static std::vector<std::string> Keys();
    /// The stored file name inside the persistent folder.
    static constexpr const char* kFileName = "prefs.txt";
};

} // namespace engine
