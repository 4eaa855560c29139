#pragma once
// One queued request to the game server's API (see PacketManager).
#include <functional>
#include <optional>
#include <string>

/// Whether a failure is shown to the player as a lost connection.
enum class PacketType { Offline = 0, Online = 1 };

/// The reply text of a request, or nothing when it failed.
using PacketReply = std::optional<std::string>;

struct Packet {
    /// "GET" or "PUT".
    std::string Kind = "GET";
    PacketType PType = PacketType::Offline;
    /// The action path of the API URL, values already percent-encoded ("client_id/5f0c...").
    std::string Url;
    /// Extra query text appended after "&".
    std::optional<std::string> ExtraInfo;
    /// Called once with the reply body, or with nothing on failure.
    std::function<void(const PacketReply&)> Callback;
    /// The JSON body of a PUT, as text ("{}" for an empty object); nothing sends an empty body.
    std::optional<std::string> JsonDic;
    /// A failed request stays at the head to be sent again; every request of the game is created without.
    bool Retry = false;
    /// Sent as "X-Request-Id" on every send of this packet; AddPacket fills it in when empty.
    std::string RequestId;
    /// Sends the profile key ("X-Client-Key") read when the packet goes out: the
    /// request reads or changes the player's own record or books its economy.
    bool SendsKey = false;
    /// The player's record id (percent-encoded) is appended to Url when the packet
    /// goes out, so a request queued behind the creation of the record reaches it.
    bool AppendsOwnId = false;
    /// The place in the queue's order; AddPacket fills it in.
    unsigned long long Serial = 0;
    /// When the first send went out (the queue's clock); negative before.
    double FirstSentAt = -1;
};
