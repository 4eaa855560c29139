/*
 * Turns the game's profile and service requests into packets and works a shared static queue from
 * the front, so a later packet waits until the one ahead of it is done. A request function builds
 * its packet with Make or MakeKeyed and AddPacket appends it; Pump lets SendHead hand the front
 * packet to ServerManager, and the answer finds its way back to OnReply by serial number. OnReply
 * takes the packet off the queue before it runs the callback, which reads the reply and may change
 * the live profile or the stored identity. A 403 on a keyed packet can bring in RecoverClientKey
 * first, which puts a restore request ahead of the refused one.
 */
#include "net/PacketManager.h"

#include "core/GameClient.h"
#include "core/ServerLink.h"
#include "core/TextShaper.h"
#include "core/VeltraDebug.h"
#include "engine/InvariantText.h"
#include "engine/Overrides.h"
#include "engine/Watch.h"
#include "net/ServerManager.h"
#include "platform/http/Http.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <random>

using platform::Http;

namespace {

// Numbers packets, so a reply can be matched to the one that asked for it. It only ever counts up,
// even across Clear, so a late reply cannot match a packet queued afterwards.
unsigned long long g_nextSerial = 1;

// A steady clock does not jump when the device's date or time is changed, so differences between
// two readings are true durations. The value itself means nothing as a time of day.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The action as logs may show it: the restore path carries the save code.
std::string LogAction(const std::string& url) { return serverlink::LogSafeAction(url); }

/// The creation and restore replies carry the account's save code and profile key: their bodies are never logged.
bool ReplyHoldsSaveCode(const std::string& url) { return url == "client" || LogAction(url) != url; }

const char* TypeName(PacketType t) { return t == PacketType::Online ? "Online" : "Offline"; }

std::string Enc(std::string_view v) { return Http::EncodePathSegment(v); }

// Null both when the Client hook is not set and when the hook itself returns null, so callers need
// only one check.
GameClient* Live() { return PacketManager::Client ? PacketManager::Client() : nullptr; }

void Toast(Dic key) {
    if (PacketManager::ShowToast) PacketManager::ShowToast(key);
}

// Leaves the request id and serial for AddPacket to fill in, and sets neither SendsKey nor
// AppendsOwnId. A caller that needs one of those sets it on the returned packet before queueing
// it.
Packet Make(std::string kind, PacketType type, std::string url, PacketManager::ReplyCallback callback,
            std::optional<std::string> body = std::nullopt, std::optional<std::string> extra = std::nullopt) {
    Packet p;
    p.Kind = std::move(kind);
    p.PType = type;
    p.Url = std::move(url);
    p.ExtraInfo = std::move(extra);
    p.Callback = std::move(callback);
    p.JsonDic = std::move(body);
    return p;
}

/// A request on the player's own record or economy: it carries the profile key.
Packet MakeKeyed(std::string kind, PacketType type, std::string url, PacketManager::ReplyCallback callback,
                 std::optional<std::string> body = std::nullopt, std::optional<std::string> extra = std::nullopt) {
    // Only the flag is set here. SendHead reads the key itself at each send, so a key that arrives
    // while the packet waits is still used.
    Packet p = Make(std::move(kind), type, std::move(url), std::move(callback), std::move(body), std::move(extra));
    p.SendsKey = true;
    return p;
}

/// The key the server sent with a new or restored record; nothing when the reply has none.
std::optional<std::string> ClientKeyOf(const nlohmann::json& j) {
    // Text that failed to parse without exceptions gives a discarded JSON value, which is no
    // object either, so callers can pass it in unchecked.
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("client_key");
    // An empty string counts as no key, so the result, when there is one, is never empty.
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
}

/// Takes the record's key from a creation or restore reply; a reply without
/// one (an older server) leaves no key of another record behind.
void StoreClientKey(const std::optional<std::string>& key) {
    if (key) GameClient::SetMainKey(*key);
    else if (!GameClient::MainKey().empty()) GameClient::SetMainKey("");
}

/// The watch "packets": how many requests wait, so a run can stop once everything has gone out.
void PublishQueue() { engine::Watch::Set("packets", std::to_string(PacketManager::PacketQueue.size())); }

/// The profile key was asked for with the save code once this run.
bool g_keyRecoveryTried = false;

} // namespace

// ---- the queue -----------------------------------------------------------------------------

void PacketManager::Awake() {
    // Static code reaches the timer through Me: OnReply and RecoverClientKey set it to 0 there,
    // and skip that step while no component is registered.
    Me = this;
    // A new component gets one recovery attempt again, as the flag is a global that outlives the
    // old one.
    g_keyRecoveryTried = false;
    net::HoldPump();
    engine::Overrides::Apply("PacketManager", "TimeOut", TimeOut);
    // A clock that was set before Awake is kept.
    if (!Clock) Clock = &SteadySeconds;
}

void PacketManager::OnDestroy() {
    // Cleared only if it still points here, so destroying an old component does not unregister a
    // newer one. The queue is static and keeps its packets.
    if (Me == this) Me = nullptr;
    net::ReleasePump();
}

void PacketManager::Update() { Pump(); }

// An id the caller already set is kept, while the serial is replaced in every case. Nothing is
// sent here; the packet goes out from a later Pump, once it has reached the front.
void PacketManager::AddPacket(Packet packet) {
    if (packet.RequestId.empty()) packet.RequestId = NewRequestId();
    packet.Serial = g_nextSerial++;
    PacketQueue.push_back(std::move(packet));
    PublishQueue();
}

// The callbacks of the dropped packets never run, so a caller that waits for one gets no word of
// it.
void PacketManager::Clear() {
    PacketQueue.clear();
    PublishQueue();
}

std::string PacketManager::NewRequestId() {
    static std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    // Each 32-bit word gives eight digits, highest four bits first: the shift runs 28, 24, down to
    // 0, so the word 0x1A2B3C4D becomes "1a2b3c4d". Four words make the 32 digits.
    for (int i = 0; i < 4; ++i) {
        uint32_t word = device();
        for (int k = 0; k < 8; ++k) id.push_back(hex[(word >> (28 - 4 * k)) & 0xF]);
    }
    return id;
}

void PacketManager::Pump() {
    const double now = Clock ? Clock() : SteadySeconds();
    // The first tick has no earlier reading (m_lastTick starts at -1), so it counts as no time
    // passed.
    const double elapsed = m_lastTick < 0 ? 0.0 : now - m_lastTick;
    // Stored before the empty check, so a minute spent with nothing queued is not taken off the
    // timer in one step when the next packet arrives.
    m_lastTick = now;
    // An empty queue leaves the timer where it is.
    if (PacketQueue.empty()) return;
    // With TimeOut at 10 and frames of 0.5 seconds, the timer reaches 0 on the 20th frame after a
    // send, and the same head goes out again.
    Timer -= static_cast<float>(elapsed);
    if (Timer <= 0) {
        SendHead();
        Timer = TimeOut;
    }
}

void PacketManager::SendHead() {
    // Needs a non-empty queue, which Pump has checked. The reference must not be used after
    // OnReply has run, because that can remove the packet.
    Packet& head = PacketQueue.front();
    // Set on the first send only; resends keep it, so the round trip is measured from the first
    // attempt.
    if (head.FirstSentAt < 0) head.FirstSentAt = Clock ? Clock() : SteadySeconds();
    // The reply handler keeps this number and not the packet's address, since the packet may be
    // gone from the queue when the reply comes.
    const unsigned long long serial = head.Serial;
    VeltraDebug::Log("ReqUrl: " + LogAction(head.Url) + "\n", DebugMODE::ExtendedDebug);
    // Key and id are read anew at each send, so a packet queued behind the creation or a restore
    // uses what that reply stored. An own id "abc" turns "client_id/" into "client_id/abc".
    const std::string key = head.SendsKey ? GameClient::MainKey() : std::string();
    const std::string url = head.AppendsOwnId ? head.Url + Enc(GameClient::MainId()) : head.Url;
    const bool sent = ServerManager::SendRequest(
        head.Kind, url, head.ExtraInfo, head.JsonDic,
        [serial](const platform::HttpResult& r) { OnReply(serial, r); }, head.RequestId, key);
    if (!sent) {
        // A kind the transport does not know can never be answered: it fails now.
        VeltraDebug::LogError("Unknown request kind " + head.Kind + " for " + LogAction(head.Url));
        // The default result stands for a failed request, so this goes through the same failure
        // path as a real one.
        platform::HttpResult never;
        never.Error = "unknown request kind";
        OnReply(serial, never);
    }
}

// Completes the front packet, leaves it queued for another send, or starts a key recovery.
// Callbacks get text on success and nothing on failure, so they never see an error text as a
// reply.
void PacketManager::OnReply(unsigned long long serial, const platform::HttpResult& result) {
    // An answer to an earlier send of a packet already completed: ignored.
    if (PacketQueue.empty() || PacketQueue.front().Serial != serial) return;
    const int code = result.Status;
    // Both tests must pass: any other status, even another 2xx, is handled as a failure.
    const bool ok = code == 200 && result.Ok();
    // A refusal's reason comes in its body (short, and never a secret): it goes into the log with the status.
    const bool refused = code >= 400 && code < 500 && !result.Body.empty();
    // For a refusal with the error "HTTP 403" and the body "bad key", the log text is "HTTP 403:
    // bad key". The body is cut at 300 characters.
    const std::string text = ok ? result.Body : refused ? result.Error + ": " + result.Body.substr(0, 300) : result.Error;

    Packet& head = PacketQueue.front();
    // A copy, because the log line in the catch block below needs it after the packet has been
    // moved out of the queue.
    const std::string action = LogAction(head.Url);
    PacketReply body = text;
    if (ok) {
        if (VeltraDebug::Enabled(DebugMODE::ExtendedDebug)) {
            std::string line = "code[200] ReqUrl :" + action + "\n" +
                               (ReplyHoldsSaveCode(head.Url) ? std::string("(reply not shown)") : text) + "\n";
            // The body is logged only when LogSafeAction left the action unchanged, so a restore
            // request does not show it.
            if (head.JsonDic && action == head.Url) line += *head.JsonDic + "\n";
            VeltraDebug::Log(line, DebugMODE::ExtendedDebug);
        }
    } else {
        // A refused profile key (a profile made before records had keys): ask
        // for the key with the save code once, then send this packet again.
        if (code == 403 && head.SendsKey && !g_keyRecoveryTried && RecoverClientKey()) return;
        VeltraDebug::Log(engine::Format("Is User Offline? {0}:{1} {2} {3}",
                                        {engine::Arg(head.Kind), engine::Arg(action),
                                         engine::Arg(head.ExtraInfo.value_or("")), engine::Arg(TypeName(head.PType))}));
        VeltraDebug::LogError("code[" + std::to_string(code) + "] ReqUrl: " + action + "\n" + text + "\n",
                              DebugMODE::ExtendedDebug);
        if (head.PType == PacketType::Online && ShowNoConnection) ShowNoConnection();
        // A packet that retries stays at the head and goes out again on its timer.
        if (head.Retry) return;
        body.reset();
    }

    // The packet leaves the queue before its callback runs, so the callback may add packets or
    // clear the queue without destroying the function that is running.
    Packet done = std::move(head);
    PacketQueue.pop_front();
    PublishQueue();
    if (Me) Me->Timer = 0; // the next packet goes out on the next frame
    // Written just before the callback, so LastRoundTrip belongs to this packet there. Sent at
    // 100.0, sent again at 110.0 and answered at 110.5, it gives 10.5.
    s_lastRoundTrip = done.FirstSentAt < 0 ? 0.0 : (Clock ? Clock() : SteadySeconds()) - done.FirstSentAt;
    if (!done.Callback) return;
    try {
        // An exception derived from std::exception ends here with a log line; the packet is
        // already done and is not sent again.
        done.Callback(body);
    } catch (const std::exception& e) {
        VeltraDebug::LogError(std::string("Call Back Error : ") + e.what() + "\nReqUrl: " + action + "\n");
    }
}

// Expects the refused packet at the front of the queue. True tells OnReply to leave that packet
// alone; false lets it go on as an ordinary failure.
bool PacketManager::RecoverClientKey() {
    // Set before anything can fail, so a second 403 after the restore is treated as a plain
    // failure and the two requests cannot take turns forever.
    g_keyRecoveryTried = true;
    const int no = GameClient::MainNo();
    const std::string code = GameClient::MainUsername();
    const std::string id = GameClient::MainId();
    // A negative number or "-" means that this part of the identity is not stored.
    if (no < 0 || code == "-" || id == "-") {
        VeltraDebug::UnableTo("Recover Profile Key", "no save code stored");
        return false;
    }
    VeltraDebug::Log("Profile key refused: asking for it with the save code");
    // Built with Make, so it carries no key: the key is what was just refused.
    Packet restore = Make(
        "PUT", PacketType::Offline, "client_restore/" + Enc(std::to_string(no)) + "/" + Enc(code),
        [id](const PacketReply& reply) {
            // Parsing without exceptions makes broken text end in the log branch below, as a
            // missing reply does.
            nlohmann::json j = reply ? nlohmann::json::parse(*reply, nullptr, false) : nlohmann::json();
            const std::optional<std::string> key = ClientKeyOf(j);
            // The key is taken only if the reply names the record this device had when it asked,
            // so another record's key is not stored.
            const bool same = j.is_object() && j.contains("_id") && j["_id"].is_string() && j["_id"] == id;
            if (key && same) {
                GameClient::SetMainKey(*key);
                VeltraDebug::Log("Profile key recovered");
            } else {
                VeltraDebug::UnableTo("Recover Profile Key",
                                      !reply ? "no reply" : same ? "the reply holds no client_key" : "the reply is not this record");
            }
        },
        std::string("{}"));
    // The refused packet goes out again after the restore: a fresh id and
    // place, so neither the server's first answer to it nor a late answer to
    // an earlier send completes it.
    Packet& refused = PacketQueue.front();
    refused.RequestId = NewRequestId();
    // Serials are compared for equality only, so they need not rise along the queue. If the
    // counter stands at 12 and packet 7 was refused, 7 becomes 12, the restore gets 13, and the
    // queue starts 13, 12.
    refused.Serial = g_nextSerial++;
    restore.RequestId = NewRequestId();
    restore.Serial = g_nextSerial++;
    // Pushed directly and not through AddPacket, which would put it at the back. The reference to
    // the refused packet stays valid, as push_front on a deque does not move its elements.
    PacketQueue.push_front(std::move(restore));
    PublishQueue();
    if (Me) Me->Timer = 0;
    return true;
}

// ---- profile requests -----------------------------------------------------------------------

void PacketManager::ClientNew(ReplyCallback callBack) {
    // Without a profile nothing is queued and the callback is not called.
    GameClient* c = Live();
    if (!c) {
        VeltraDebug::LogError("Can not Create New Client: no profile");
        return;
    }
    c->UpdateMongoClient();
    AddPacket(Make("PUT", PacketType::Offline, "client", std::move(callBack), c->ToJson()));
}

bool PacketManager::StoreNewClientReply(const PacketReply& reply) {
    try {
        if (!reply) throw std::runtime_error("no reply");
        nlohmann::json j = nlohmann::json::parse(*reply);
        // All fields are read before the first one is stored, so a missing or mistyped field
        // throws while the old identity is still whole. "client_no" must come as a string: "42" is
        // accepted, a bare 42 throws.
        const std::string id = j.at("client_id").get<std::string>();
        const std::string un = j.at("client_un").get<std::string>();
        const std::optional<int> no = engine::InvariantText::ParseInt(j.at("client_no").get<std::string>());
        if (!no) throw std::runtime_error("client_no is not a number");
        GameClient::SetMainId(id);
        GameClient::SetMainUsername(un);
        GameClient::SetMainNo(*no);
        StoreClientKey(ClientKeyOf(j));
        return true;
    } catch (const std::exception& e) {
        VeltraDebug::LogError(std::string("Can not Create New Client: ") + e.what());
        return false;
    }
}

void PacketManager::ClientUpdate(const std::optional<std::string>& extraInfo, ReplyCallback callBack,
                                 const std::vector<std::string>& keys) {
    GameClient* c = Live();
    if (!c) {
        VeltraDebug::LogError("Client Update without a profile");
        return;
    }
    // The local save comes first and stands even if an unknown key stops the request below or the
    // request fails later.
    c->SaveToPrefs();
    // One unknown key drops the whole update, and the callback is then not called.
    for (const std::string& key : keys)
        if (!c->MongoClient.Has(key)) {
            VeltraDebug::LogError("Client Dont Have Key : " + key);
            return;
        }
    // The body is fixed here, so profile changes made while the packet waits need an update of
    // their own.
    std::string body = keys.empty() ? c->MongoClient.ToJson() : c->MongoClient.ToJson(keys);
    Packet p = MakeKeyed("PUT", PacketType::Offline, "client_id/",
                         [callBack = std::move(callBack)](const PacketReply& reply) {
                             // Only the literal "none" means the server has no such record; a
                             // failure is no answer, and with no record yet there is nothing to forget.
                             if (reply && *reply == "none" && GameClient::MainId() != "-") GameClient::DeleteMainId();
                             if (callBack) callBack(reply);
                         },
                         std::move(body), extraInfo);
    // The record may still be on its way (an update queued behind the creation): its id is read at the send.
    p.AppendsOwnId = true;
    AddPacket(std::move(p));
}

void PacketManager::ClientRestore(int client_no, const std::string& password) {
    // The save code joins the invite form of the number and the PIN with a dash: "AB" and "1234"
    // give "AB-1234".
    const std::string code = engine::Format("{0}-{1}", {engine::Arg(GameClient::ClientNoToInvID(client_no)),
                                                        engine::Arg(password)});
    if (code == GameClient::MainUsername()) {
        Toast(Dic::inv_my_code);
        if (OnRestoreRefused) OnRestoreRefused();
        return;
    }
    AddPacket(Make("PUT", PacketType::Online, "client_restore/" + Enc(std::to_string(client_no)) + "/" + Enc(code),
                   [](const PacketReply& reply) {
                       if (!reply) return; // the lost-connection indicator already told the player
                       if (*reply == "none") {
                           Toast(Dic::restore_incorrect_id);
                           if (OnRestoreRefused) OnRestoreRefused();
                           return;
                       }
                       // A reply that cannot be applied ends here after its log line, with neither
                       // the restored hook nor a toast.
                       if (!ApplyRestoreReply(*reply)) return;
                       if (OnClientRestored) OnClientRestored();
                       Toast(Dic::restart_to_take_effect);
                   },
                   std::string("{}")));
}

// Works in two stages: everything is checked and tried on a spare profile first, and only then are
// the live profile, the saved copy and the stored identity changed.
bool PacketManager::ApplyRestoreReply(const std::string& reply) {
    std::string error;
    std::optional<MongoClientDict> dict = MongoClientDict::FromJson(reply, &error);
    // Gives nothing both when the reply did not parse and when the key is absent, so one test
    // below covers either case.
    auto text = [&](const char* key) -> std::optional<std::string> {
        if (!dict) return std::nullopt;
        const MongoValue* v = dict->Find(key);
        if (!v) return std::nullopt;
        return MongoClientDict::ToText(*v);
    };
    const std::optional<std::string> id = text("_id"), un = text("client_un"), noText = text("client_no");
    const std::optional<int> no = noText ? engine::InvariantText::ParseInt(*noText) : std::nullopt;
    GameClient* live = Live();
    if (!dict || !id || !un || !no || !live) {
        VeltraDebug::LogError("Unable To Restore Client! " + (dict ? std::string("missing identity") : error));
        return false;
    }
    // The trial run. If UpdateLocalClient rejects the values, the function returns with the live
    // profile untouched.
    GameClient fresh(false);
    fresh.MongoClient.CopyKnownFrom(*dict);
    if (ProfileResult r = fresh.UpdateLocalClient(); !r) {
        VeltraDebug::LogError("Unable To Restore Client! " + r.message);
        return false;
    }
    live->MongoClient = fresh.MongoClient;
    live->UpdateLocalClient();
    live->SaveToPrefs();
    // The identity is replaced only after the profile has taken over, so a refused reply leaves
    // the device on its old record.
    GameClient::SetMainId(*id);
    GameClient::SetMainUsername(*un);
    GameClient::SetMainNo(*no);
    StoreClientKey(ClientKeyOf(nlohmann::json::parse(reply, nullptr, false)));
    return true;
}

void PacketManager::ClientChangeName(const std::string& newName) {
    GameClient* c = Live();
    if (!c) return;
    // The name changes on the device at once. No callback is passed on, so a failed request does
    // not put the old name back.
    c->name = TextShaper::Unmark(newName);
    if (OnNameChanged) OnNameChanged();
    ClientUpdate(std::vector<std::string>{"name"});
}

void PacketManager::ClientChangeAvatar(int avatarNo) {
    GameClient* c = Live();
    if (!c) return;
    c->avatar_no = avatarNo;
    if (OnAvatarChanged) OnAvatarChanged();
    // Spelling out the vector type picks the overload that takes keys, not the ones for extra
    // information or a callback.
    ClientUpdate(std::vector<std::string>{"avatar_no"});
}

void PacketManager::FindOpponents(int mm_score, int oppCnt,
                                  std::function<void(const std::optional<std::vector<std::string>>&)> oppIds) {
    // The own id is read here, when the request is queued, and not at the send as in ClientUpdate.
    const std::string url =
        "find_opp/" + Enc(GameClient::MainId()) + "/" + std::to_string(mm_score) + "/" + std::to_string(oppCnt);
    AddPacket(Make("GET", PacketType::Online, url, [oppIds = std::move(oppIds)](const PacketReply& reply) {
        std::optional<std::vector<std::string>> ids;
        try {
            if (!reply) throw std::runtime_error("no reply");
            nlohmann::json j = nlohmann::json::parse(*reply);
            if (!j.is_array()) throw std::runtime_error("not a JSON array");
            ids.emplace();
            for (const auto& v : j) ids->push_back(v.get<std::string>());
        } catch (const std::exception& e) {
            // The list is all or nothing: for ["a", 5] the 5 throws and "a" is dropped too. An
            // empty array is a valid answer and gives an empty list, not nothing.
            ids.reset();
            VeltraDebug::LogError(std::string("Unable To Load Clients! ") + e.what());
        }
        if (oppIds) oppIds(ids);
    }));
}

void PacketManager::ClientMultiLoad(const std::vector<std::string>& userIds, const std::string& detail,
                                    const std::string& sortBy, int ascending,
                                    std::function<void(const std::optional<std::vector<MongoClientDict>>&)> func) {
    nlohmann::json body = {{"userIds", userIds}, {"detail", detail}, {"sortBy", sortBy}, {"ascending", ascending}};
    AddPacket(Make(
        "PUT", PacketType::Online, "clients",
        [func = std::move(func)](const PacketReply& reply) {
            std::optional<std::vector<MongoClientDict>> clients;
            try {
                if (!reply) throw std::runtime_error("no reply");
                nlohmann::json j = nlohmann::json::parse(*reply);
                if (!j.is_array()) throw std::runtime_error("not a JSON array");
                clients.emplace();
                for (const auto& v : j) {
                    std::string error;
                    // FromJson takes text, so each element is written out again as JSON first.
                    auto dict = MongoClientDict::FromJson(v.dump(), &error);
                    if (!dict) throw std::runtime_error(error);
                    clients->push_back(std::move(*dict));
                }
            } catch (const std::exception& e) {
                // One bad entry discards the players already read, so func never gets a partial
                // list.
                clients.reset();
                VeltraDebug::LogError(std::string("Unable To Load Multi Clients! ") + e.what());
            }
            if (func) func(clients);
        },
        body.dump()));
}

// Board 2 with the default limit asks for "leader_board/2/100/" followed by the player's id.
void PacketManager::LeaderBoard(int leaderBoardNo, ReplyCallback callBack) {
    AddPacket(Make("GET", PacketType::Online,
                   "leader_board/" + std::to_string(leaderBoardNo) + "/" + std::to_string(MaxLeaderBoardUsers) + "/" +
                       Enc(GameClient::MainId()),
                   std::move(callBack)));
}

void PacketManager::DebugOnServer(const std::string& debugValue) {
    // The empty callback is allowed: OnReply completes the packet and returns before calling it.
    AddPacket(Make("GET", PacketType::Offline, "debug/" + Enc(debugValue), {}));
}

void PacketManager::ClientLaterUpdate(ReplyCallback callBack) {
    Packet p = MakeKeyed("GET", PacketType::Offline, "later/", std::move(callBack));
    // An empty id at queueing time is no problem, as SendHead adds the id that is stored when the
    // packet goes out.
    p.AppendsOwnId = true;
    AddPacket(std::move(p));
}

void PacketManager::ShopInvRedeem(int64_t invitedNo, int prize, ReplyCallback callBack) {
    // Player 41 and prize 50 give "client_inv/41/50". This overload only sends the request; acting
    // on the reply is up to callBack.
    AddPacket(MakeKeyed("PUT", PacketType::Online, "client_inv/" + std::to_string(invitedNo) + "/" + std::to_string(prize),
                   std::move(callBack), std::string("{}")));
}

void PacketManager::GameOver(const std::string& recordJson) {
    // The record is passed on as it comes, without a check, so the caller must supply valid JSON.
    AddPacket(MakeKeyed("PUT", PacketType::Offline, "game_over", {}, recordJson));
}

void PacketManager::ClientLoad(const std::string& clientId, std::shared_ptr<GameClient> loadedClient, ReplyCallback func) {
    Packet p = Make("GET", PacketType::Online, "client_id/" + Enc(clientId),
                    [loadedClient = std::move(loadedClient), func = std::move(func)](const PacketReply& reply) {
                        // The packet's callback shares ownership of loadedClient, so the object
                        // lives until the reply even if the caller lets go of it. rfind with
                        // position 0 tests only the start of the text.
                        if (reply && reply->rfind("locked", 0) != 0 && loadedClient) {
                            // A reply that is no profile object goes to func as it is.
                            if (ProfileResult r = loadedClient->MergeJson(*reply); !r)
                                VeltraDebug::LogError("Unable To Load Client! " + r.message);
                        }
                        // Called in every case, also after a failed request or merge, so the
                        // caller must look at the reply before it relies on loadedClient.
                        if (func) func(reply);
                    });
    // Only the player's own record is private to this device.
    p.SendsKey = clientId == GameClient::MainId();
    AddPacket(std::move(p));
}

void PacketManager::Ping(std::function<void(bool)> callBack) {
    AddPacket(Make("GET", PacketType::Offline, "ping", [callBack = std::move(callBack)](const PacketReply& reply) {
        // LastRoundTrip is read inside the callback, while it still holds this ping's time; the
        // next completed packet overwrites it.
        ServerManager::ApplyServerTime(reply.value_or(""), LastRoundTrip());
        if (callBack) callBack(reply.has_value());
    }));
}

void PacketManager::GetCommonDB(const std::string& dbName, ReplyCallback callback) {
    // The reply is not parsed here: the callback gets the file's text as received, or nothing if
    // the request failed.
    AddPacket(Make("GET", PacketType::Offline, "files/" + Enc(dbName), std::move(callback)));
}
