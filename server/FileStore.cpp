/*
 * Maps a requested name to a file in one of two folders and reads its bytes or its modification
 * time. IsServedName admits a few fixed shapes of name, Candidates lists where such a name may
 * lie, and PathOf returns the first that is a regular file inside its folder. Read and Stamp both
 * start from PathOf, so a name that is not admitted never reaches the disk. Nothing is cached, and
 * failures come back as an empty optional.
 */
#include "server/FileStore.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace server {

namespace {

bool IsStemChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// A bare stem: letters, digits, '_' and '-', starting with a letter or digit, at most 64 long.
bool IsStem(std::string_view s) {
    // Since neither '.' nor '/' can occur, a stem cannot name a parent or a subfolder.
    if (s.empty() || s.size() > 64 || s[0] == '_' || s[0] == '-') return false;
    for (char c : s)
        if (!IsStemChar(c)) return false;
    return true;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string_view ContentTypeOf(std::string_view name) {
    if (EndsWith(name, ".jpg")) return "image/jpeg";
    return "text/plain; charset=utf-8";
}

} // namespace

FileStore::FileStore(std::string folder, std::string extraFolder)
    : m_folder(std::move(folder)), m_extraFolder(std::move(extraFolder)) {}

bool FileStore::IsServedName(std::string_view name) {
    // Dictionaries: "Dic" and a two-letter language code.
    if (name.size() == 9 && name.substr(0, 3) == "Dic" && EndsWith(name, ".txt")) {
        // Nine characters are "Dic", two letters and ".txt": "Dicen.txt" passes, "DicEN.txt" does
        // not.
        char a = name[3], b = name[4];
        return a >= 'a' && a <= 'z' && b >= 'a' && b <= 'z';
    }
    if (EndsWith(name, ".info")) return IsStem(name.substr(0, name.size() - 5));
    constexpr std::string_view kTextures = "Textures/";
    if (name.substr(0, kTextures.size()) == kTextures && EndsWith(name, ".jpg")) {
        // The subtraction cannot wrap: the prefix ends in '/' and ".jpg" holds none, so they
        // cannot overlap. "Textures/.jpg" leaves an empty stem, which IsStem refuses.
        std::string_view stem = name.substr(kTextures.size(), name.size() - kTextures.size() - 4);
        return IsStem(stem);
    }
    return false;
}

// The exact name comes first and wins over the alternative. "CommonDB.info" is tried as itself,
// then as "commondb.txt".
std::vector<std::string> FileStore::Candidates(std::string_view name) {
    std::vector<std::string> out{std::string(name)};
    // The game's data folder keeps the common database as "commondb.txt" and the
    // dictionaries under "dic/"; a folder laid out for the server has them flat.
    if (EndsWith(name, ".info")) {
        std::string lower(name.substr(0, name.size() - 5));
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out.push_back(lower + ".txt");
    } else if (name.substr(0, 3) == "Dic") {
        out.push_back("dic/" + std::string(name));
    }
    return out;
}

std::optional<std::string> FileStore::PathOf(std::string_view name) const {
    if (!IsServedName(name)) return std::nullopt;
    // All candidates in the main folder are tried before the extra one, so the extra folder only
    // fills gaps. An empty folder name is skipped.
    for (const std::string* folder : {&m_folder, &m_extraFolder}) {
        if (folder->empty()) continue;
        std::error_code ec;
        fs::path root = fs::canonical(*folder, ec);
        if (ec) continue;
        for (const std::string& candidate : Candidates(name)) {
            // canonical resolves links and fails on a missing file, so the check below sees the
            // real location.
            fs::path full = fs::canonical(root / candidate, ec);
            if (ec) continue;
            // A link inside the folder must not lead out of it.
            auto [rootEnd, fullIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
            // Paths are compared by component, not by character, so a root of /data does not
            // accept /data2/x.
            if (rootEnd != root.end()) continue;
            if (!fs::is_regular_file(full, ec)) continue;
            return full.string();
        }
    }
    return std::nullopt;
}

std::optional<FileStore::File> FileStore::Read(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    auto size = fs::file_size(*path, ec);
    // The size is checked before reading so that a huge file is never loaded; `ec` comes first
    // because the size means nothing after an error.
    if (ec || static_cast<int64_t>(size) > kMaxFileBytes) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    File f;
    f.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f.ContentType = std::string(ContentTypeOf(name));
    return f;
}

std::optional<std::string> FileStore::Stamp(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    auto t = fs::last_write_time(*path, ec);
    if (ec) return std::nullopt;
    // The file clock's epoch is not fixed by the standard, so the time is converted to the system
    // clock before it is counted in whole seconds.
    auto sys = std::chrono::file_clock::to_sys(t);
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
    return std::to_string(seconds);
}

} // namespace server
