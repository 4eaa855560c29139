#pragma once
// The realtime match channel of the online operations: it opens the Socket.IO
// link to the match server, asks for a match, fills the free places with bots
// when this player hosts, and during the fight reports the player's position,
// shots and respawns and hands those of the other humans to the mission. It
// also watches the link: when the player's own reports stop coming back, the
// mission first shows the no-connection badge, then ends as a lost connection.
// The mission side is reached through the hooks, so this module stays below it.
#include "core/SharedPlayerData.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class SocketIo;
} // namespace platform

/// The current match.
struct MatchInfo {
    static inline std::string MatchId;
    static inline int OperationUID = -1;
    static inline bool IamHost = false;
    /// The match's players list in the record text form.
    static inline std::string PlayersData;
    static void Reset() {
        MatchId.clear();
        OperationUID = -1;
        IamHost = false;
        PlayersData.clear();
    }
};

class RealtimeManager : public engine::Component {
public:
    /// The opponents' details the host fills bots from, one dictionary each (may be fewer than asked).
    using Opponents = std::vector<std::map<std::string, std::string>>;

    /// What the channel needs from the game around it; empty hooks do nothing.
    struct Hooks {
        /// The local player's record (id, name, league, fighter, stores, match-making score).
        std::function<SharedPlayerData()> LocalPlayer;
        /// The host's opponent search; calls back with what it found (nothing on failure).
        std::function<void(int mmScore, std::function<void(Opponents)>)> LoadOpponents;
        /// The search popup switches to its "connecting" look.
        std::function<void()> MatchFormed;
        /// The match starts: close the popup, book the start, load "{operation}#{sceneNo}".
        std::function<void(int operation, int sceneNo)> MatchStarted;
        /// Whether an online mission is running (the watch looks only then).
        std::function<bool()> InOnlineMission;
        /// Shows or hides the no-connection badge.
        std::function<void(bool)> NoConnectionBadge;
        /// Ends the running mission with LostConnection; called once per match.
        std::function<void()> LostConnection;
        std::function<void(const std::string& id, const engine::Vector3& goal)> RemotePos;
        std::function<void(const std::string& id, const std::string& target, int slot)> RemoteShot;
        std::function<void(const std::string& id)> RemoteRespawn;
    };

    static inline RealtimeManager* Me = nullptr;
    static inline bool Connected = false;
    /// The handlers are registered (once per run of the component).
    static inline bool EventsLoaded = false;
    /// A match request waits to be sent.
    static inline bool StartMatchMaked = false;
    static inline int ReqOpUID = -1;
    /// Unscaled seconds of the last own echo (or the grace given at the start).
    static inline float LastDataRecievedTime = 0;

    /// No own echo for this long: the badge shows.
    static constexpr float kBadgeSeconds = 5;
    /// No own echo for this long: the mission ends with LostConnection.
    static constexpr float kLostSeconds = 10;
    /// After "startMatch", the watch waits this long for the first echo (loading the scene included).
    static constexpr float kStartGraceSeconds = 20;

    /// The match server, "host:port" (setting "RealtimeManager.ServerAddress").
    std::string ServerAddress = "127.0.0.1:3000";
    /// Seconds the match server waits for more players before it fills the match with bots (setting
    /// "RealtimeManager.RequestTimeout"); 0 draws them uniformly from 2..5 for every request.
    float RequestTimeout = 0;
    /// The game's name the server forms matches by.
    std::string Game = "airfight";
    /// The local player's pilot id in the mission; the main id when empty.
    std::string PilotId;
    Hooks hooks;

    RealtimeManager();
    ~RealtimeManager() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Opens the link and registers the handlers (once).
    void Connect();
    /// Closes the link; Connected and StartMatchMaked become false.
    void Disconnect();
    /// A match search for operation `opUID` goes out as soon as the link is open (a fresh link after a match).
    static void StartMatchMaking(int opUID);
    void RequestMatch(int operationUID);
    void SendPos(const std::string& id, const engine::Vector3& position);
    void SendShot(const std::string& id, int slotNo, const std::string& targetId);
    void SendRespawn(const std::string& id);
    /// LastDataRecievedTime = now (unscaled) + offset.
    void UpdateLastPackTime(float offset);

    /// One frame with the unscaled clock at `now`: the waiting request, then the watch.
    void Tick(double now);
    /// Delivers what the link received (the frame pump does this at the start of every frame).
    void Pump();
    /// For loops with nothing else to do (tests): sleeps until something arrives or the time passes.
    void WaitForTraffic(int maxMilliseconds);
    /// Times the link has opened since Connect().
    int LinkOpens() const;

    // ---- the handlers, as the link calls them ----
    void OnConnected();
    void OnRequestMatch(const std::string& json);
    void OnStartMatch(const std::string& json);
    void OnPos(const std::string& json);
    void OnShot(const std::string& json);
    void OnRespawn(const std::string& json);

private:
    /// Closes the link and opens a new one (the request waits for its "connected").
    void Renew();
    std::string OwnId() const;
    SharedPlayerData Local() const;
    bool Emit(const char* event, const std::string& json);
    void FillAndStart(std::vector<SharedPlayerData> records, int operation, const std::string& matchId);
    /// Another match's message (or none of ours): logged and dropped.
    bool OtherMatch(const char* event, const std::string& match);

    std::unique_ptr<platform::SocketIo> m_socket;
    int m_pumpHook = 0;
    double m_now = 0;
    /// A match of this link has started (until the link is closed on purpose).
    bool m_inMatch = false;
    bool m_badge = false;
    bool m_ended = false;
    /// Counts matches, so a late opponent search of an earlier match starts nothing.
    int m_matchSerial = 0;
    engine::RandomSource m_random{0x5EA7C4};
    /// Expires with the component, so late answers of the opponent search find it gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
