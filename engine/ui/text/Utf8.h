#pragma once
// UTF-8 helpers for labels, input fields and text shaping: the game's one
// decoder. Each malformed byte decodes as its own U+FFFD, so outside text never
// reads out of bounds and a text's length always matches what Backspace removes.
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

/// Decodes the code point at `pos` and moves `pos` past it.
char32_t Next(std::string_view text, size_t& pos);
/// Decodes a whole text.
std::u32string Decode(std::string_view text);
/// Appends one code point.
void Append(std::string& out, char32_t cp);
std::string Encode(std::u32string_view text);
/// Number of code points.
size_t Length(std::string_view text);
/// Removes the last code point (a whole multi-byte character); false when empty.
bool PopBack(std::string& text);
/// The first `count` code points.
std::string Left(std::string_view text, size_t count);

} // namespace engine::ui::utf8
