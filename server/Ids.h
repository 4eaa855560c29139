#pragma once
// Small pieces every storage backend and the front share: hex text of bytes,
// new record ids and the wall clock in milliseconds.
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

/// Lower-case hex digits of `bytes`, two a byte.
std::string HexText(std::string_view bytes);
/// A record id: 24 lower-case hex digits from the system's secure random source.
std::string NewClientId();
/// Milliseconds since 1970 UTC (the clock several processes share).
int64_t NowMs();

} // namespace server
