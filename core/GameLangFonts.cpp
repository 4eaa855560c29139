/*
 * Turns a face name into paths of font files that exist on this machine. Resolve drives the rest:
 * it loads the JSON face table, looks the face up and tries each of its files in the search
 * folders. Nothing is kept between calls here, so each Resolve asks for the table and the
 * environment variable again. A missing or malformed table is logged and becomes an empty one, so
 * the face then counts as unknown.
 */
#include "core/GameLangFonts.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

std::optional<LangFontFiles::FaceTable> LangFontFiles::ParseFaces(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<FaceTable> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The last argument turns parse exceptions off; bad text gives a discarded value instead,
    // tested next.
    nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object() || !root.contains("Faces") || !root["Faces"].is_object()) return fail("no Faces object");
    FaceTable faces;
    for (const auto& [name, files] : root["Faces"].items()) {
        // One bad face rejects the whole table, so a face in a returned table has at least one
        // file.
        if (!files.is_array() || files.empty()) return fail("face " + name + " needs a list of files");
        std::vector<std::string>& list = faces[name];
        for (const auto& file : files) {
            if (!file.is_string()) return fail("face " + name + ": file names must be texts");
            list.push_back(file.get<std::string>());
        }
    }
    return faces;
}

LangFontFiles::FaceTable LangFontFiles::BuiltInFaces() {
    std::optional<std::string> text = engine::Files::ReadData(kBuiltInFile);
    if (!text) {
        engine::Log::Error(std::string("Missing built-in data file ") + kBuiltInFile);
        return {};
    }
    std::string error;
    std::optional<FaceTable> faces = ParseFaces(*text, &error);
    if (!faces) {
        engine::Log::Error(std::string(kBuiltInFile) + ": " + error);
        return {};
    }
    return std::move(*faces);
}

std::vector<std::string> LangFontFiles::SearchFolders() {
    std::vector<std::string> folders;
    if (const char* env = std::getenv("AIRFIGHT_FONT_PATH"); env && *env) {
        std::string_view list = env;
        size_t start = 0;
        // Empty entries are skipped: "/a::/b" gives "/a", nothing at 3, then "/b"; start becomes
        // 7, past the size of 6, and the loop ends.
        while (start <= list.size()) {
            size_t colon = list.find(':', start);
            if (colon == std::string_view::npos) colon = list.size();
            if (colon > start) folders.emplace_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    folders.push_back(engine::Files::DataPath() + "/fonts");
    // Where Debian's font packages put their files.
    folders.emplace_back("/usr/share/fonts/truetype");
    folders.emplace_back("/usr/local/share/fonts/truetype");
    return folders;
}

std::optional<std::string> LangFontFiles::Find(std::string_view file, const std::vector<std::string>& folders) {
    // With an error code, a folder that cannot be read counts as a miss instead of throwing, and
    // the search goes on.
    std::error_code ec;
    if (!file.empty() && file.front() == '/') {
        if (fs::is_regular_file(fs::path(file), ec)) return std::string(file);
        return std::nullopt;
    }
    for (const std::string& folder : folders) {
        fs::path path = fs::path(folder) / fs::path(file);
        if (fs::is_regular_file(path, ec)) return path.string();
    }
    return std::nullopt;
}

std::vector<std::string> LangFontFiles::Resolve(std::string_view face) {
    const FaceTable faces = BuiltInFaces();
    auto it = faces.find(face);
    if (it == faces.end()) {
        engine::Log::Warning("Unknown font face " + std::string(face));
        return {};
    }
    const std::vector<std::string> folders = SearchFolders();
    std::vector<std::string> found;
    // A missing file costs only a warning; the files found keep their order, so the next one moves
    // up in the fallback.
    for (const std::string& file : it->second) {
        if (std::optional<std::string> path = Find(file, folders)) found.push_back(*path);
        else engine::Log::Warning("Font file " + file + " of face " + std::string(face) + " not found");
    }
    return found;
}
