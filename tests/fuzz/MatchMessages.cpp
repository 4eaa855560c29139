// What a match server sends: any text splits into a packet or nothing, and any
// event data reads to a checked message (at most 8 participants on teams 0..7,
// finite coordinates) or a named error.
#include "net/MatchMessages.h"
#include "platform/socketio/SocketIo.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Each input is first parsed as a socket packet. The packet's data, or the whole text when no
// packet comes out, then goes through the four message readers in turn. A reader that returns
// nothing must have filled the shared error string, which is cleared between readers so that an
// earlier message can't pass for a later one's. A broken rule traps, which the fuzzer sees as a
// crash.
void CheckPlayers(const std::vector<SharedPlayerData>& players) {
    if (players.empty() || players.size() > static_cast<size_t>(net::match::kMaxParticipants)) __builtin_trap();
    for (const auto& p : players)
        if (p.team < 0 || p.team > net::match::kMaxTeam) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto packet = platform::SocketIo::Parse(text);
    const std::string json = packet ? packet->Data : std::string(text);
    std::string error;
    if (auto m = net::match::ReadRequestMatch(json, error)) CheckPlayers(m->Players);
    else if (error.empty()) __builtin_trap();
    error.clear();
    if (auto s = net::match::ReadStartMatch(json, error)) CheckPlayers(s->Players);
    else if (error.empty()) __builtin_trap();
    error.clear();
    if (auto p = net::match::ReadPos(json, error)) {
        if (!std::isfinite(p->Position.x) || !std::isfinite(p->Position.y) || !std::isfinite(p->Position.z))
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    error.clear();
    if (!net::match::ReadShot(json, error) && error.empty()) __builtin_trap();
    if (packet && packet->Type == platform::SocketIoPacket::Kind::Event) {
        // Only events go through the encoder again: name and data must come back unchanged from
        // encoding and a second parse.
        auto again = platform::SocketIo::Parse(platform::SocketIo::EncodeEvent(packet->Name, packet->Data));
        if (!again || again->Name != packet->Name || again->Data != packet->Data) __builtin_trap();
    }
    return 0;
}
