// Invite codes as players type them. Decoding never crashes; a code that is
// accepted is exactly the code of the number it gives (in any letter case);
// and any number in range encodes to a code that decodes back to it.
#include "core/InviteCode.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int64_t no = invite::InvID2ClientNo(text);
    if (no != -1) {
        if (no < 0 || no > invite::kMaxClientNo) std::abort();
        std::string lower(text);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (invite::ClientNoToInvID(no) != lower) std::abort();
    }
    if (size >= sizeof(int64_t)) {
        int64_t n;
        std::memcpy(&n, data, sizeof n);
        const std::string code = invite::ClientNoToInvID(n);
        const bool inRange = n >= 0 && n <= invite::kMaxClientNo;
        if (inRange != (code != "-")) std::abort();
        if (inRange && invite::InvID2ClientNo(code) != n) std::abort();
    }
    return 0;
}
