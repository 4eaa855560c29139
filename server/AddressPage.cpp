#include "server/AddressPage.h"

#include "core/ServerLink.h"
#include "platform/crypto/Cipher.h"

namespace server {

std::optional<std::string> AddressPageText(std::string_view address, std::string_view password) {
    // The cipher takes UTF-8 only; a checked address is plain ASCII.
    if (password.empty() || !IsServerAddress(address)) return std::nullopt;
    return platform::Cipher::Encrypt(address, password);
}

bool IsServerAddress(std::string_view address) { return serverlink::IsServerAddress(address); }

} // namespace server
