// The load screen's data comes from menus, results and the match server: any
// text parses to a request or a named error, and a request formats to text
// that parses back to the same request.
#include "flow/LoadRequest.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsedLoadRequest parsed = ParseLoadRequest(text);
    if (!parsed.ok()) {
        if (parsed.Describe().empty()) __builtin_trap();
        return 0;
    }
    ParsedLoadRequest again = ParseLoadRequest(std::string_view(FormatLoadRequest(parsed.request)));
    if (!again.ok() || !(again.request == parsed.request)) __builtin_trap();
    return 0;
}
