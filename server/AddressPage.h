#pragma once
// The address-refresh page: the game server's address, enciphered with the
// game's text cipher under the shared password, so the game can store it as
// it comes.
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// The page's text for `address`; nullopt when it cannot be enciphered.
std::optional<std::string> AddressPageText(std::string_view address, std::string_view password);

/// Whether `address` is a host name or IPv4 address, optionally with ":port".
bool IsServerAddress(std::string_view address);

} // namespace server
