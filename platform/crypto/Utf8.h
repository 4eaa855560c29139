#pragma once
// UTF-8 validation as RFC 3629 defines it.

#include <string_view>

namespace platform {

/// True when text is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

} // namespace platform
