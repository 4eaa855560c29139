#pragma once
// What the game and the reference server agree on about the text of their
// link: which server addresses are acceptable, how a request's action may be
// logged, and the names of the headers that carry secrets. The game checks the
// address page's answer with IsServerAddress and the server checks its own
// settings with it; both log actions through LogSafeAction.
//
// Header-only and standard-library-only on purpose: the server includes it
// without linking the game's libraries.
#include <string>
#include <string_view>

namespace serverlink {

/// The header that carries the record's profile key.
inline constexpr const char* kClientKeyHeader = "X-Client-Key";
/// The action whose path carries the account's save code.
inline constexpr std::string_view kRestoreAction = "client_restore";

/// A host name or IPv4 address, optionally with ":port" (1..65535).
inline bool IsServerAddress(std::string_view text) {
    std::string_view host = text;
    if (size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        const std::string_view port = text.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        int n = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 65535) return false;
    }
    if (host.empty() || host.size() > 253) return false;
    // Labels of letters, digits and '-', joined by dots, none starting or
    // ending with '-'; a dotted IPv4 address is such labels of digits.
    size_t start = 0;
    while (true) {
        const size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

/// An action path ("client_id/5f0c...") as logs may show it: the restore
/// request keeps only its action name, since its path carries the save code.
inline std::string LogSafeAction(std::string_view action) {
    if (action.substr(0, kRestoreAction.size()) == kRestoreAction &&
        (action.size() == kRestoreAction.size() || action[kRestoreAction.size()] == '/'))
        return std::string(kRestoreAction);
    return std::string(action);
}

} // namespace serverlink
