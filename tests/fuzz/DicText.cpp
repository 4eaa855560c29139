// Fuzz target: any input as a downloaded dictionary text and as a player name.
// Besides not crashing: a dictionary that loads writes back to a text that
// loads to the same lists, and shaping keeps every line break and never
// leaves a filler character behind.

#include "core/GameLang.h"
#include "core/TextShaper.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetPrint(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    GameLang lang;
    if (lang.LoadDicText(text) == GameLang::kDicLines) {
        GameLang back;
        Require(back.LoadDicText(lang.SerialieDicFile()) == GameLang::kDicLines);
        for (size_t i = 0; i < GameLang::kDicLists.size(); ++i)
            Require(back.*GameLang::kDicLists[i] == lang.*GameLang::kDicLists[i]);
    }

    for (EnumLangs code : {EnumLangs::fa, EnumLangs::ar}) {
        const std::u32string in = TextShaper::Decode(text);
        const std::u32string out = TextShaper::Decode(TextShaper::LangFix(text, code));
        Require(std::count(out.begin(), out.end(), U'\n') == std::count(in.begin(), in.end(), U'\n'));
        for (char32_t c : out) Require(c != 0xFEFF && c != 0x200C && c != 0x200D);
    }
    const std::string name = TextShaper::Unmark(text);
    Require(name.find_first_of("\n:,;\"'#") == std::string::npos);
    return 0;
}
