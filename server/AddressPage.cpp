#include "server/AddressPage.h"

#include "platform/crypto/Cipher.h"

#include <charconv>

namespace server {

std::optional<std::string> AddressPageText(std::string_view address, std::string_view password) {
    // The cipher takes UTF-8 only; a checked address is plain ASCII.
    if (password.empty() || !IsServerAddress(address)) return std::nullopt;
    return platform::Cipher::Encrypt(address, password);
}

bool IsServerAddress(std::string_view address) {
    std::string_view host = address;
    if (size_t colon = address.rfind(':'); colon != std::string_view::npos) {
        std::string_view port = address.substr(colon + 1);
        host = address.substr(0, colon);
        int p = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        if (port.empty() || port.size() > 5 || ec != std::errc() || end != port.data() + port.size() || p < 1 ||
            p > 65535)
            return false;
    }
    if (host.empty() || host.size() > 253) return false;
    // Labels of letters, digits and '-', joined by dots; this covers dotted IPv4 addresses too.
    size_t label = 0;
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            if (label == 0 || label > 63) return false;
            if (host[i - 1] == '-' || host[i - label] == '-') return false;
            label = 0;
            continue;
        }
        char c = host[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
        ++label;
    }
    return true;
}

} // namespace server
