// Fuzz target: any text as the server clock's reply. A text either fails or
// names a real instant: four-digit years with an offset of under a day stay
// within years 0 to 9999, and the same text always reads the same.
#include "net/ServerManager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> utc = ServerManager::ParseUtc(text);
    if (!utc) return 0;
    // Years 0000 to 9999, give or take a day of offset.
    constexpr double kLowest = -62167219200.0 - 86400.0, kHighest = 253402300800.0 + 86400.0;
    if (!std::isfinite(*utc) || *utc < kLowest || *utc > kHighest) std::abort();
    if (ServerManager::ParseUtc(text) != utc) std::abort();
    return 0;
}
