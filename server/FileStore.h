#pragma once
// The files the game downloads: the common database ("*.info"), the
// dictionaries ("Dic{code}.txt") and the terrain textures ("Textures/*.jpg").
// Only those kinds are served, by bare names, from inside one folder: no name
// can reach a file outside it or any other file kept there (settings, notes).
// The folder may be laid out flat or as the game's data folder is:
//   CommonDB.info      CommonDB.info, else commondb.txt
//   Dic{code}.txt      Dic{code}.txt, else dic/Dic{code}.txt
//   Textures/X.jpg     Textures/X.jpg
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class FileStore {
public:
    /// `extraFolder` (may be empty) is tried after `folder`: the build writes the
    /// generated terrain textures there.
    explicit FileStore(std::string folder, std::string extraFolder = {});

    const std::string& Folder() const { return m_folder; }
    const std::string& ExtraFolder() const { return m_extraFolder; }

    /// Whether `name` is one of the served kinds, written as a bare name.
    static bool IsServedName(std::string_view name);

    struct File {
        std::string Bytes;
        std::string ContentType;
    };
    /// The file, or nullopt when it is missing (or not a served name).
    std::optional<File> Read(std::string_view name) const;
    /// The file's time stamp: its last modification in whole seconds since 1970 (UTC), as text.
    std::optional<std::string> Stamp(std::string_view name) const;

    /// Files larger than this are not served.
    static constexpr int64_t kMaxFileBytes = int64_t{64} << 20;

    /// The places inside the folder where a served name is looked for, in order.
    static std::vector<std::string> Candidates(std::string_view name);

private:
    std::optional<std::string> PathOf(std::string_view name) const;
    std::string m_folder;
    std::string m_extraFolder;
};

} // namespace server
