#include "server/SaveCode.h"

#include "core/InviteCode.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace server {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsCodeChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

uint32_t RandomBelow(uint32_t bound) {
    // Rejection sampling keeps every PIN equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        uint32_t v = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1) throw std::runtime_error("no random source");
        if (v < limit) return v % bound;
    }
}

} // namespace

// The same codes the game builds and decodes: the shared constants of core/InviteCode.h.
std::string InviteCodeOf(int64_t no) { return invite::ClientNoToInvID(no); }

std::string MakeSaveCode(int64_t no) {
    std::string pin(1, static_cast<char>('1' + RandomBelow(9)));
    for (int i = 1; i < kPinDigits; ++i) pin.push_back(static_cast<char>('0' + RandomBelow(10)));
    return InviteCodeOf(no) + "-" + pin;
}

bool IsSaveCodeForm(std::string_view code) {
    if (code.size() < 9 || code.size() > 7 + 1 + 9) return false;
    for (size_t i = 0; i < 7; ++i)
        if (!IsCodeChar(code[i])) return false;
    if (code[7] != '-') return false;
    std::string_view pin = code.substr(8);
    if (pin.empty() || pin[0] == '0') return false;
    for (char c : pin)
        if (c < '0' || c > '9') return false;
    return true;
}

bool SameSaveCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned>(Lower(a[i]) ^ Lower(b[i]));
    return diff == 0;
}

} // namespace server
