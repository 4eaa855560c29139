#pragma once
// The persistent data folder: the only place the game writes files. It is the
// user's data directory by default and `--root DIR` in test runs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    /// The persistent data folder (created on first use).
    static const std::string& PersistentDataPath();
    /// Points the persistent data folder elsewhere (`--root`).
    static void SetPersistentDataPath(std::string path);
    /// The folder of built-in data shipped with the game (data/).
    static const std::string& DataPath();
    static void SetDataPath(std::string path);

    /// Paths relative to the persistent folder unless absolute.
    static std::string Resolve(std::string_view name);
    static bool Exists(std::string_view name);
    static std::optional<int64_t> Size(std::string_view name);
    static std::optional<std::string> ReadText(std::string_view name);
    static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name);
    /// Writes through a temporary file in the same folder, flushed and renamed over
    /// the old one: a reader sees the old or the new contents, never a mix.
    static bool WriteAtomic(std::string_view name, std::string_view bytes, std::string* error = nullptr);
    static bool Delete(std::string_view name);
    /// Keeps a copy of a file that cannot be read beside it, under a dated name
    /// ending in ".bad" that no earlier copy holds (never overwritten). With
    /// `keepOriginal` false the file itself goes; false and logged when the copy fails.
    static bool SetAside(std::string_view name, bool keepOriginal = false, std::string* keptAs = nullptr);

    /// Makes the persistent folder ready for this run: a write past a file-size
    /// limit fails with EFBIG (a failed save, as on a full disk) instead of ending
    /// the game, and the temporary files of saves cut short by a crash are removed.
    static void PrepareForWrites();
    /// Removes temporary files of interrupted saves (of processes no longer running).
    static int RemoveInterruptedWrites();

    /// Reads a built-in data file (relative to DataPath()).
    static std::optional<std::string> ReadData(std::string_view relative);
};

} // namespace engine
