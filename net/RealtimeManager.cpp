/*
 * Runs one online match over a Socket.IO link, from the search to the end of the fight.
 * StartMatchMaking only leaves a flag; Tick sends the request once the server has said
 * "connected", and the reply fixes the match id and the host. The host alone looks up opponents
 * and emits "startMatch", but host and guests both begin when that message comes in. Handlers run
 * from Pump at frame start, while Tick runs from Update and measures the time since the last own
 * echo. Awake clears the static flags and reads the server address, so it has to come before
 * Connect.
 */
#include "net/RealtimeManager.h"

#include "core/BotRecords.h"
#include "core/GameClient.h"
#include "core/VeltraDebug.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Overrides.h"
#include "engine/Time.h"
#include "net/MatchMessages.h"
#include "net/PacketManager.h"
#include "net/ServerManager.h"
#include "platform/socketio/SocketIo.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr size_t kMaxMessageBytes = 64 * 1024;

void LogLine(const std::string& line) { engine::Log::Info("Realtime: " + line); }

/// "host:port" split; the port 3000 when none is given.
platform::SocketIoOptions OptionsFor(const std::string& address) {
    platform::SocketIoOptions o;
    std::string host = address;
    int port = 3000;
    // The last colon splits the text. The whole rest must be a number from 1 to 65535: "game:4000"
    // gives port 4000, while "game:70000" and "game:40x" keep 3000 but still use "game" as the
    // host.
    if (const size_t colon = address.rfind(':'); colon != std::string::npos) {
        host = address.substr(0, colon);
        int p = 0;
        const char* end = address.data() + address.size();
        auto [ptr, ec] = std::from_chars(address.data() + colon + 1, end, p);
        if (ec == std::errc() && ptr == end && p > 0 && p < 65536) port = p;
    }
    o.Host = host.empty() ? "127.0.0.1" : host;
    o.Port = port;
    // A full players list is a few kilobytes; anything far longer is no message of a match.
    o.MaxMessageBytes = kMaxMessageBytes;
    return o;
}

/// The default opponent search: the request queue's search, then the details of those found.
void LoadOpponentsFromServer(int mmScore, std::function<void(RealtimeManager::Opponents)> done) {
    PacketManager::FindOpponents(mmScore, net::match::kOpponentsAsked,
                                 [done](const std::optional<std::vector<std::string>>& ids) {
        // Every path has to call done, even with nothing found, because the host sends
        // "startMatch" from that callback.
        if (!ids || ids->empty()) return done({});
        PacketManager::ClientMultiLoad(*ids, std::string(net::match::kOpponentDetail),
                                       std::string(net::match::kOpponentSort), -1,
                                       [done](const std::optional<std::vector<MongoClientDict>>& clients) {
            RealtimeManager::Opponents out;
            if (clients)
                for (const auto& c : *clients) {
                    auto& d = out.emplace_back();
                    for (const auto& [key, value] : c.Entries()) d[key] = MongoClientDict::ToText(value);
                }
            done(std::move(out));
        });
    });
}

} // namespace

RealtimeManager::RealtimeManager() = default;
RealtimeManager::~RealtimeManager() {
    // The hook holds this object, so it must not outlive it. OnDestroy sets the handle to 0, which
    // keeps the hook from being removed twice.
    if (m_pumpHook) engine::Loop::RemoveFrameStartHook(m_pumpHook);
    // Another instance may have taken over Me in its Awake; only the current owner clears it.
    if (Me == this) Me = nullptr;
}

void RealtimeManager::Awake() {
    Me = this;
    if (auto address = engine::Overrides::Get("RealtimeManager.ServerAddress")) ServerAddress = *address;
    engine::Overrides::Apply("RealtimeManager", "RequestTimeout", RequestTimeout);
    Connected = false;
    EventsLoaded = false;
    StartMatchMaked = false;
}

void RealtimeManager::OnDestroy() {
    Disconnect();
    if (m_pumpHook) engine::Loop::RemoveFrameStartHook(m_pumpHook);
    m_pumpHook = 0;
    m_socket.reset();
    if (Me == this) Me = nullptr;
}

void RealtimeManager::Update() { Tick(engine::Time::unscaledTime); }

void RealtimeManager::Connect() {
    // The address is read only when the socket is created. Disconnect and Renew keep the socket,
    // so a changed ServerAddress takes effect only after OnDestroy has dropped it.
    if (!m_socket) {
        m_socket = std::make_unique<platform::SocketIo>(OptionsFor(ServerAddress));
        m_socket->OnLog(&LogLine);
        // m_inMatch stays set here, so Tick goes on counting the silence after the link drops.
        m_socket->OnClose([](const std::string&) { Connected = false; });
        EventsLoaded = false;
    }
    if (!EventsLoaded) {
        // Connected follows this message from the server, not the opening of the transport, so no
        // search goes out before the server has greeted us.
        m_socket->On("connected", [this](const std::string&) { OnConnected(); });
        m_socket->On("requestMatch", [this](const std::string& j) { OnRequestMatch(j); });
        m_socket->On("startMatch", [this](const std::string& j) { OnStartMatch(j); });
        m_socket->On("pos", [this](const std::string& j) { OnPos(j); });
        m_socket->On("shot", [this](const std::string& j) { OnShot(j); });
        m_socket->On("respawn", [this](const std::string& j) { OnRespawn(j); });
        EventsLoaded = true;
    }
    if (!m_pumpHook) m_pumpHook = engine::Loop::AddFrameStartHook([this] { Pump(); });
    m_socket->Connect();
}

void RealtimeManager::Disconnect() {
    if (m_socket) m_socket->Close();
    Connected = false;
    StartMatchMaked = false;
    // Stops the watch, so leaving on purpose is not reported as a lost connection.
    m_inMatch = false;
}

void RealtimeManager::StartMatchMaking(int opUID) {
    // The match server keeps a link in the match it joined ("already in a match"): a search after a
    // match (play again) goes out on a fresh link.
    if (Me && !MatchInfo::MatchId.empty()) Me->Renew();
    // Must follow the test above, which needs the old match id. With the id empty, OtherMatch
    // drops late startMatch, pos, shot and respawn messages of the old match.
    MatchInfo::Reset();
    StartMatchMaked = true;
    ReqOpUID = opUID;
}

void RealtimeManager::Renew() {
    m_inMatch = false;
    if (!m_socket) return;
    m_socket->Close();
    Connected = false;
    m_socket->Connect();
}

// Echoes are recognised by this id, so SendPos and SendShot must be given the same one, or the
// watch takes a working link for a dead one.
std::string RealtimeManager::OwnId() const { return PilotId.empty() ? GameClient::MainId() : PilotId; }

SharedPlayerData RealtimeManager::Local() const {
    if (hooks.LocalPlayer) return hooks.LocalPlayer();
    SharedPlayerData p;
    p.id = GameClient::MainId();
    return p;
}

// A message that cannot be sent is logged and not queued here.
bool RealtimeManager::Emit(const char* event, const std::string& json) {
    if (m_socket && m_socket->Emit(event, json)) return true;
    LogLine(std::string("could not send ") + event + ": the link is not open");
    return false;
}

void RealtimeManager::RequestMatch(int operationUID) {
    const SharedPlayerData me = Local();
    // Two people who start their searches a few seconds apart meet only with a longer wait; the
    // server takes 0.2..30 s.
    const double timeout = RequestTimeout > 0 ? std::clamp(static_cast<double>(RequestTimeout), 0.2, 30.0)
                                              : m_random.Range(2.0f, 5.0f);
    const std::string game = ServerManager::ProjectName.empty() ? Game : ServerManager::ProjectName;
    Emit("requestMatch", net::match::RequestMatchJson(game, operationUID, me.id, me.mm_score, timeout, me));
}

void RealtimeManager::SendPos(const std::string& id, const engine::Vector3& position) {
    Emit("pos", net::match::PosJson(id, MatchInfo::MatchId, position));
}

void RealtimeManager::SendShot(const std::string& id, int slotNo, const std::string& targetId) {
    Emit("shot", net::match::ShotJson(id, MatchInfo::MatchId, slotNo, targetId));
}

void RealtimeManager::SendRespawn(const std::string& id) { Emit("respawn", net::match::RespawnJson(id, MatchInfo::MatchId)); }

// m_now is the time of the latest Tick, so an echo handled at frame start is stamped with the
// previous frame's time.
void RealtimeManager::UpdateLastPackTime(float offset) { LastDataRecievedTime = static_cast<float>(m_now) + offset; }

void RealtimeManager::Pump() {
    if (m_socket) m_socket->Pump();
}

void RealtimeManager::WaitForTraffic(int maxMilliseconds) {
    if (m_socket) m_socket->Wait(maxMilliseconds);
}

int RealtimeManager::LinkOpens() const { return m_socket ? m_socket->Opens() : 0; }

void RealtimeManager::Tick(double now) {
    m_now = now;
    if (Connected && StartMatchMaked) {
        RequestMatch(ReqOpUID);
        StartMatchMaked = false;
    }
    // The watch keeps looking while the link is down: a match server that went away closes the
    // link, and that is exactly when the match has to end.
    // Only a match this link started is watched: a match of bots without the network has no echo.
    if (!m_inMatch || !hooks.InOnlineMission || !hooks.InOnlineMission() || m_ended) return;
    const double quiet = now - LastDataRecievedTime;
    const bool badge = quiet > kBadgeSeconds;
    // The hook is called only when the state changes. A fresh echo brings quiet back to about 0,
    // and the next Tick hides the badge.
    if (badge != m_badge) {
        m_badge = badge;
        if (hooks.NoConnectionBadge) hooks.NoConnectionBadge(badge);
    }
    if (quiet > kLostSeconds) {
        // Set before the hook runs and cleared by the next requestMatch or startMatch, so later
        // Ticks do not report the loss again.
        m_ended = true;
        LogLine("no echo for " + std::to_string(static_cast<int>(quiet)) + " s: the connection is lost");
        if (hooks.LostConnection) hooks.LostConnection();
    }
}

// ---- the handlers ------------------------------------------------------------------

void RealtimeManager::OnConnected() { Connected = true; }

bool RealtimeManager::OtherMatch(const char* event, const std::string& match) {
    if (!MatchInfo::MatchId.empty() && match == MatchInfo::MatchId) return false;
    LogLine(std::string("ignored ") + event + " of another match (" + match + ")");
    return true;
}

void RealtimeManager::OnRequestMatch(const std::string& json) {
    std::string error;
    auto m = net::match::ReadRequestMatch(json, error);
    if (!m) {
        LogLine("ignored requestMatch: " + error);
        return;
    }
    // Runs before MatchInfo is filled, so this hook cannot read the new match from it yet.
    if (hooks.MatchFormed) hooks.MatchFormed();
    MatchInfo::MatchId = m->MatchId;
    // Compares with the id that RequestMatch sent, not with OwnId, which may be the mission's
    // pilot id.
    MatchInfo::IamHost = m->Host == Local().id;
    MatchInfo::OperationUID = m->Operation;
    // Counted for guests too, so any new match cancels an opponent search still running for an
    // earlier one.
    ++m_matchSerial;
    m_ended = false;
    if (!MatchInfo::IamHost) return;
    FillAndStart(std::move(m->Players), m->Operation, m->MatchId);
}

void RealtimeManager::FillAndStart(std::vector<SharedPlayerData> records, int operation, const std::string& matchId) {
    const SharedPlayerData me = Local();
    const int serial = m_matchSerial;
    // finish has to test this first, since reading m_matchSerial needs a living component. The
    // match id test covers a new search: it clears the id while the serial is still unchanged.
    std::weak_ptr<int> alive = m_alive;
    auto finish = [this, alive, records = std::move(records), operation, matchId, me, serial](Opponents opponents) {
        // The search answers later; by then this component or this match may be gone.
        if (alive.expired() || serial != m_matchSerial || MatchInfo::MatchId != matchId) return;
        const std::string list = net::match::CompletePlayers(records, opponents, operation, me, m_random);
        const int scene = net::match::PickScene(operation, me.league, m_random);
        // The host does not start its mission here; it waits for this message to come back to
        // OnStartMatch.
        Emit("startMatch", net::match::StartMatchJson(matchId, operation, scene, list));
    };
    if (hooks.LoadOpponents) hooks.LoadOpponents(me.mm_score, std::move(finish));
    else LoadOpponentsFromServer(me.mm_score, std::move(finish));
}

void RealtimeManager::OnStartMatch(const std::string& json) {
    std::string error;
    auto s = net::match::ReadStartMatch(json, error);
    if (!s) {
        LogLine("ignored startMatch: " + error);
        return;
    }
    // Checked before anything is stored, so a late start of another match cannot replace the
    // players list.
    if (OtherMatch("startMatch", s->Match)) return;
    MatchInfo::PlayersData = s->PlayersData;
    // The first own echo comes only once the scene is loaded and flying; a link that never
    // echoes still ends the match once this grace is over.
    UpdateLastPackTime(kStartGraceSeconds);
    m_inMatch = true;
    m_badge = false;
    m_ended = false;
    // Called last, so the hook finds the players list and the watch already set.
    if (hooks.MatchStarted) hooks.MatchStarted(s->Operation, s->SceneNo);
}

void RealtimeManager::OnPos(const std::string& json) {
    std::string error;
    auto p = net::match::ReadPos(json, error);
    if (!p) {
        LogLine("ignored pos: " + error);
        return;
    }
    if (OtherMatch("pos", p->Match)) return;
    // An own report proves that the way to the server and back works. It refreshes the watch and
    // is not passed on as a remote pilot's move.
    if (p->Id == OwnId()) {
        UpdateLastPackTime(0);
        return;
    }
    if (hooks.RemotePos) hooks.RemotePos(p->Id, p->Position);
}

void RealtimeManager::OnShot(const std::string& json) {
    std::string error;
    auto s = net::match::ReadShot(json, error);
    if (!s) {
        LogLine("ignored shot: " + error);
        return;
    }
    if (OtherMatch("shot", s->Match)) return;
    if (s->Id == OwnId()) {
        UpdateLastPackTime(0);
        return;
    }
    if (hooks.RemoteShot) hooks.RemoteShot(s->Id, s->Target, s->Slot);
}

void RealtimeManager::OnRespawn(const std::string& json) {
    std::string error;
    auto r = net::match::ReadRespawn(json, error);
    if (!r) {
        LogLine("ignored respawn: " + error);
        return;
    }
    // An own respawn is dropped without refreshing the watch; only pos and shot echoes do that.
    if (OtherMatch("respawn", r->Match) || r->Id == OwnId()) return;
    if (hooks.RemoteRespawn) hooks.RemoteRespawn(r->Id);
}
