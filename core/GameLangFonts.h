#pragma once
// Where the font files of the languages are at run time. The faces and their
// files are game data (data/fonts/fonts.json); the files themselves come from
// Debian's free font packages (see data/fonts/README.md) or, on a system
// without them, from files copied into data/fonts/.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LangFontFiles {
public:
    /// Face name -> font files, relative to a font folder, in fallback order
    /// (the first file that has a glyph for a character draws it).
    using FaceTable = std::map<std::string, std::vector<std::string>, std::less<>>;

    /// Reads {"Faces": {"Default": ["dejavu/DejaVuSans.ttf", ...], ...}}; nothing on any fault.
    static std::optional<FaceTable> ParseFaces(std::string_view json, std::string* error = nullptr);
    /// The built-in table (data/fonts/fonts.json); empty, with the fault logged, when it does not load.
    static FaceTable BuiltInFaces();

    /// Folders searched in order: each entry of $AIRFIGHT_FONT_PATH (separated
    /// by ':'), the game's data/fonts, then the system's TrueType folders.
    static std::vector<std::string> SearchFolders();
    /// The first existing path of one file in the folders (an absolute name is taken as is).
    static std::optional<std::string> Find(std::string_view file, const std::vector<std::string>& folders);
    /// The existing files of a face, in fallback order; empty for an unknown face or when none is found.
    static std::vector<std::string> Resolve(std::string_view face);

    static constexpr const char* kBuiltInFile = "fonts/fonts.json";
};
