#include "flow/OnlineLinks.h"

#include "combat/AIAirForce.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "core/BotRecords.h"
#include "core/GameClient.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Watch.h"
#include "flow/GameManager.h"
#include "flow/MissionManager.h"
#include "net/MatchMessages.h"
#include "net/PacketManager.h"
#include "net/RealtimeManager.h"
#include "ui/GUIManager.h"
#include "ui/WidgetOnlineSearch.h"
#include "ui/WidgetStrikeEnded.h"

#include <chrono>
#include <cstdio>

namespace flow {

namespace {

void TraceOnline(const std::string& line) {
    if (engine::Trace::On("online")) engine::Trace::Print("online", line);
}

/// " at=" the machine's monotonic clock in milliseconds: the same clock in every process, so a test can
/// tell how long a position took from one game to the other. Only the trace reads it.
std::string At() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    char text[40];
    std::snprintf(text, sizeof text, " at=%.1f", std::chrono::duration<double, std::milli>(now).count());
    return text;
}

std::string Xyz(const engine::Vector3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f,%.1f,%.1f", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

/// Every living, active proxy flown for participant `id` (a participant has one aircraft, but a respawn
/// can leave a dying one in its slot for a moment).
template <typename F> void ForEachProxy(const std::string& id, F&& f) {
    MissionManager* m = MissionManager::Me;
    if (!m) return;
    for (const auto& h : m->AIAirForces) {
        AIAirForce* a = h.Get();
        if (!a || a->IsDead || !a->gameObject()->activeInHierarchy() || !a->MyPilot || a->MyPilot->id != id) continue;
        f(*a);
    }
}

/// The target of a remote shot: the local player when named, else the last living aircraft of that pilot.
Instrument* ShotTarget(const std::string& target) {
    MissionManager* m = MissionManager::Me;
    if (!m) return nullptr;
    if (Player* p = m->ThePlayer.Get(); p && p->MyPilot && p->MyPilot->id == target) return p;
    Instrument* found = nullptr;
    for (const auto& h : m->AIAirForces) {
        AIAirForce* a = h.Get();
        if (a && !a->IsDead && a->gameObject()->activeInHierarchy() && a->MyPilot && a->MyPilot->id == target)
            found = a;
    }
    return found;
}

bool OnlineMissionRunning() {
    return GameModeState::Current == GameMODE::Strike && MissionManager::IsOnlineOperation();
}

} // namespace

std::vector<SharedPlayerData> OnlineMatchPlayers() {
    std::string error;
    auto players = net::match::ReadPlayers(MatchInfo::PlayersData, error);
    if (!players) {
        engine::Log::Warning("Online match players not read: " + error);
        return {};
    }
    return *players;
}

void WireOnlineLinks(RealtimeManager& channel) {
    RealtimeManager::Hooks& h = channel.hooks;
    h.LocalPlayer = [] {
        if (GameManager::Client) return SharedPlayerData::FromProfile(*GameManager::Client);
        SharedPlayerData p;
        p.id = GameClient::MainId();
        return p;
    };
    h.MatchFormed = [] {
        WidgetOnlineSearch::SetConnecting(true);
        engine::Watch::Set("online", "matched");
    };
    h.MatchStarted = [](int operation, int sceneNo) {
        std::string ids;
        for (const SharedPlayerData& p : OnlineMatchPlayers())
            ids += (ids.empty() ? "" : ",") + p.id + ":" + std::to_string(p.team);
        TraceOnline("start match=" + MatchInfo::MatchId + " host=" + (MatchInfo::IamHost ? "me" : "other") +
                    " operation=" + std::to_string(operation) + " scene=" + std::to_string(sceneNo) +
                    " players=" + ids);
        engine::Watch::Set("online", "started");
        // The popup is the one on top while the match forms; anything else stays as it is.
        if (GUIManager::CurrentPopup == POPUP::OnlineSearch)
            if (PopupStruct* p = GUIManager::CurrentPopupStruct(); p && p->PopupWidget &&
                                                                   p->PopupWidget->gameObject()->activeSelf())
                GUIManager::GoBacK();
        PacketManager::MissionStart();
        GUIManager::GoToSection(SECTION::LoadScene, std::to_string(operation) + "#" + std::to_string(sceneNo));
    };
    h.InOnlineMission = &OnlineMissionRunning;
    h.NoConnectionBadge = [](bool on) {
        TraceOnline(std::string("badge ") + (on ? "on" : "off"));
        engine::Watch::Set("online-badge", on ? "on" : "off");
        GUIManager::HoldNoConnection(on);
    };
    h.LostConnection = [] {
        TraceOnline("lost connection");
        if (MissionManager* m = MissionManager::Me) m->EndMission(END_REASON::LostConnection, END_CAM::FarCamera, 0);
    };
    h.RemotePos = [](const std::string& id, const engine::Vector3& goal) {
        int n = 0;
        ForEachProxy(id, [&](AIAirForce& a) {
            a.GoalPos = goal;
            ++n;
        });
        if (n && engine::Trace::On("online")) TraceOnline("pos " + id + " " + Xyz(goal) + At());
    };
    h.RemoteShot = [](const std::string& id, const std::string& target, int slot) {
        Instrument* t = ShotTarget(target);
        int n = 0;
        ForEachProxy(id, [&](AIAirForce& a) {
            a.Shoot(t, slot);
            ++n;
        });
        if (n) TraceOnline("shot " + id + " slot=" + std::to_string(slot) + " target=" + target);
    };
    h.RemoteRespawn = [](const std::string& id) { TraceOnline("respawn " + id); };

    MissionManager::SendPosition = [](const std::string& id, const engine::Vector3& p) {
        if (!RealtimeManager::Me || !RealtimeManager::Connected) return;
        // Stamped before it goes: the other game may hear it before this line is written.
        const std::string at = engine::Trace::On("online") ? At() : std::string();
        RealtimeManager::Me->SendPos(id, p);
        if (!at.empty()) TraceOnline("sent pos " + Xyz(p) + at);
    };
    MissionManager::AnnounceRespawn = [] {
        const MissionManager* m = MissionManager::Me;
        const Player* p = m ? m->ThePlayer.Get() : nullptr;
        if (!RealtimeManager::Me || !p || !p->MyPilot) return;
        RealtimeManager::Me->SendRespawn(p->MyPilot->id);
        TraceOnline("sent respawn");
    };
    PlayerWeapons::SendShot = [](const std::string& id, int slot, const std::string& target) {
        if (!MissionManager::IsOnlineOperation() || !RealtimeManager::Me || !RealtimeManager::Connected) return;
        // Both guns of a fighter fire in the same step; the proxy fires all of its own on one report.
        static long long lastStep = -1;
        static int lastSlot = -1;
        static std::string lastTarget;
        const long long step = static_cast<long long>(engine::Time::fixedStepCount);
        if (step == lastStep && slot == lastSlot && target == lastTarget) return;
        lastStep = step;
        lastSlot = slot;
        lastTarget = target;
        RealtimeManager::Me->SendShot(id, slot, target);
        TraceOnline("sent shot slot=" + std::to_string(slot) + " target=" + target);
    };
    // A match of the network comes from the channel's list; without the network (bots or a
    // file of records) the mission's own source stands.
    auto offline = MissionManager::FetchMatchPlayers;
    MissionManager::FetchMatchPlayers = [offline](int operation) {
        if (!BotRecords::Active() && !MatchInfo::PlayersData.empty()) return OnlineMatchPlayers();
        return offline ? offline(operation) : MissionManager::MatchPlayers;
    };

    WidgetOnlineSearch::Links::StartSearch = [](int operation) {
        RealtimeManager* rt = RealtimeManager::Me;
        if (!rt) return;
        if (!RealtimeManager::Connected) rt->Connect();
        RealtimeManager::StartMatchMaking(operation);
    };
    WidgetOnlineSearch::Links::CancelSearch = [] {
        if (RealtimeManager::Me) RealtimeManager::Me->Disconnect();
    };
    MenuLinks::DisconnectRealtime = [] {
        if (RealtimeManager::Me) RealtimeManager::Me->Disconnect();
        // A quiet match leaves its badge up through the results; the hangar clears it.
        GUIManager::HoldNoConnection(false);
        // Back in the hangar after a match: runs that play one match stop here (--until online=over).
        if (!MatchInfo::PlayersData.empty()) engine::Watch::Set("online", "over");
        MatchInfo::Reset();
    };
    // The results book a run once; an online run's booking names the team scores it was booked with.
    auto read = WidgetStrikeEnded::ReadOutcome;
    WidgetStrikeEnded::ReadOutcome = [read] {
        MissionOutcome o = read ? read() : MissionOutcome{};
        if (MissionManager::IsOnlineOperation()) {
            std::string teams;
            for (size_t t = 0; t < MissionManager::TeamScore.size(); ++t)
                if (MissionManager::TeamScore[t].Val() > 0 || t == 0 || t == 4)
                    teams += (teams.empty() ? "" : ",") + std::to_string(t) + ":" +
                             std::to_string(MissionManager::TeamScore[t].Val());
            TraceOnline("booked match=" + MatchInfo::MatchId + " reason=" + EndReasonName(MissionManager::EndReason) +
                        " teams=" + teams + " score=" + std::to_string(o.Score) + " deaths=" + std::to_string(o.Deaths));
        }
        return o;
    };
}

} // namespace flow
