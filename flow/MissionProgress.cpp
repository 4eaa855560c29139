// The running half of the mission: the checks of every physics step, the
// booking of deaths, the score, the kill table and team scores, respawns, the
// end sequence and the rewards of a finished mission.
#include "flow/MissionManager.h"

#include "combat/AIAirForce.h"
#include "combat/AIForce.h"
#include "combat/AIGroundForce.h"
#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/Instrument.h"
#include "combat/Player.h"
#include "combat/PlayerFighters.h"
#include "combat/PlayerWeapons.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "flow/GameMode.h"
#include "flow/LevelManager.h"
#include "flow/TutorialMissions.h"
#include "net/PacketManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::Vector3;

namespace {

// Callers build the whole line before the channel is tested, so a trace in a hot path costs its
// string work even with the channel off.
void TraceMission(const std::string& line) {
    if (engine::Trace::On("mission")) engine::Trace::Print("mission", line);
}

std::string Who(const PilotRef& p) { return p ? p->id + "/" + std::to_string(p->Team) : "none"; }

// The fallback of 1000 keeps the boundary check working in a scene that has no level manager.
float TerrainSize() { return flow::LevelManager::Me ? flow::LevelManager::Me->TerrainSize : 1000.0f; }

} // namespace

void MissionManager::Awake() {
    Me = this;
    // The lambda captures this manager, so the token must be kept and given back in OnDestroy.
    // Deaths reported while m_set is false are dropped, not queued.
    m_deathToken = Instrument::Died.Subscribe([this](const DeathReport& r) {
        if (m_set) SomeOneIsDead(r);
    });
}

void MissionManager::OnDestroy() {
    Instrument::Died.Unsubscribe(m_deathToken);
    // Has to run before Me is cleared, because the unwiring does nothing unless Me still points at
    // this manager.
    UnwireCombatHooks();
    if (Me == this) Me = nullptr;
}

// The hooks are static and outlive a single call, so the lambdas capture nothing: each looks up
// Me, Profile or the mission statics when it is invoked. A profile wired later is therefore picked
// up without wiring the hooks again.
void MissionManager::WireCombatHooks() {
    Player::Profile = [] { return static_cast<const GameClient*>(Profile ? Profile() : nullptr); };
    PlayerWeapons::Profile = [] { return Profile ? Profile() : nullptr; };
    PlayerWeapons::SpawnSupport = [] {
        if (Me) Me->SpawnSupport();
    };
    PlayerWeapons::RemainingSupports = [] { return RemainingSupports(); };
    PlayerFighters::GetEnergy = [] { return Energy.Val(); };
    PlayerFighters::SetEnergy = [](float e) { Energy = e; };
    AIForce::IsOnlineOperation = [] { return IsOnlineOperation(); };
    // A unit without a pilot counts as team 0, and one without a match record takes slot 0, the
    // middle of its team's row.
    AIForce::TeamPosOf = [](const AIForce& unit) {
        const int team = unit.MyPilot ? unit.MyPilot->Team : 0;
        return TeamPos(team, unit.MyOnlinePlayer ? unit.MyOnlinePlayer->pos : 0);
    };
    AIForce::PlayerHitSth = [](float damage) {
        if (Me) Me->PlayerHitSth(damage);
    };
}

void MissionManager::UnwireCombatHooks() {
    // When a newer manager has already taken over Me, the hooks are left alone; otherwise the old
    // manager's destruction would cut the new one off.
    if (Me != this) return;
    Player::Profile = nullptr;
    PlayerWeapons::Profile = nullptr;
    PlayerWeapons::SpawnSupport = nullptr;
    PlayerWeapons::RemainingSupports = nullptr;
    PlayerFighters::GetEnergy = nullptr;
    PlayerFighters::SetEnergy = nullptr;
    AIForce::IsOnlineOperation = nullptr;
    AIForce::TeamPosOf = nullptr;
    AIForce::PlayerHitSth = nullptr;
}

// Delays run on mission time, which only FixedUpdate advances, so a waiting action stands still
// whenever the physics steps do.
void MissionManager::After(double seconds, std::function<void()> action) {
    m_timed.push_back({m_time + seconds, std::move(action)});
}

void MissionManager::RunDue() {
    // Actions due together run in the order they were asked for; an action may ask for more.
    for (size_t i = 0; i < m_timed.size();) {
        // Steps are floats: a wait of whole steps is due on its last step, not one after.
        if (m_timed[i].due > m_time + 1e-4) {
            ++i;
            continue;
        }
        // The action is moved out and its entry erased before the call, because the action may
        // call After, and growing the vector would invalidate a reference into it.
        auto action = std::move(m_timed[i].action);
        m_timed.erase(m_timed.begin() + static_cast<std::ptrdiff_t>(i));
        action();
        // Scanning restarts at the front since the list may have changed. An action queued with no
        // delay thus still runs in this pass. Overdue entries run in list order, not by due time.
        i = 0;
    }
}

void MissionManager::Section(MissionSection section, const std::string& data) {
    // Indexed by the value of MissionSection, so the names must stay in the order of that enum.
    static const char* kNames[] = {"Strike", "StrikeEnding", "StrikeEnd", "Wait4Spawn"};
    TraceMission(std::string("section ") + kNames[static_cast<int>(section)] + (data.empty() ? "" : " " + data));
    if (GoToSection) GoToSection(section, data);
}

// ---- every physics step ------------------------------------------------------------------

void MissionManager::FixedUpdate() {
    if (!m_set) return;
    const float dt = engine::Time::fixedDeltaTime;
    m_time += dt;
    // Runs before the mode is read, since a due action may change it: the end sequence switches to
    // StrikeEnding, and the checks below then see the new mode in the same step.
    RunDue();
    const GameMODE mode = GameModeState::Current;
    Player* player = ThePlayer.Get();
    if (mode == GameMODE::Hangar) return;
    if (mode == GameMODE::StrikeBegining) {
        // A negative m_readyAt turns the automatic readiness off, and the strike then waits until
        // something else marks the pilot ready.
        if (player && player->MyPilot && m_readyAt >= 0 && m_time >= m_readyAt) player->MyPilot->IsReady = true;
        if (!m_strikeStarted && player && player->MyPilot && player->MyPilot->IsReady) StartStrike();
        return;
    }
    // Strike and StrikeEnding.
    if (Context.OperationUID == 1 && m_time >= m_nextWaveCheck) {
        // The next check is set whether or not a wave is asked for. With an interval of 5, a check
        // at 12 s is followed by one at 17 s, so a cleared wave may go unnoticed for up to 5 s.
        m_nextWaveCheck = m_time + MissionCheckIntrvl;
        if (RemainingEnemies() == 0 && !m_waveRequested) ContinueEndlessMission(false);
    }
    if (IsOnlineOperation()) {
        ++m_steps;
        // The test for a positive interval comes first because it guards the modulo against zero.
        // With 10, the position goes out on every tenth step.
        if (onlineIntrvl > 0 && m_steps % onlineIntrvl == 0 && SendPosition && player && player->MyPilot)
            SendPosition(player->MyPilot->id, player->transform()->position());
    }
    if (player && m_time >= m_nextOutsideCheck) CheckOutsideAndAltitude(*player);
    // Refills by EnergyAdd per second and is capped at 1, the full charge.
    Energy = std::min(1.0f, Energy.Val() + dt * CommonDB::EnergyAdd);
}

// Called by FixedUpdate only with a player whose pilot exists and is ready, which is why MyPilot
// is used below without a test. Online, aircraft are initialised and the player is put on its slot
// before the mode becomes Strike.
void MissionManager::StartStrike() {
    m_strikeStarted = true;
    Player* player = ThePlayer.Get();
    if (IsOnlineOperation()) {
        for (const auto& h : AIAirForces)
            if (AIAirForce* a = h.Get()) a->InitializeForStrike();
        if (player && player->MyOnlinePlayer)
            player->transform()->SetPosition(TeamPos(player->MyPilot->Team, player->MyOnlinePlayer->pos));
    }
    if (Context.OperationUID == 1) ContinueEndlessMission(true);
    FarCameraTrigger.Raise("Init");
    flow::SetGameMode(GameMODE::Strike);
    if (player) Player::SetCamView(CameraView::PlayerPref);
    Section(MissionSection::Strike);
}

void MissionManager::CheckOutsideAndAltitude(Player& player) {
    m_nextOutsideCheck = m_time + 0.1;
    // An inactive or dead player leaves the alert flags as they are; they are next updated once it
    // flies again.
    if (!player.gameObject()->activeSelf() || player.IsDead) return;
    engine::Transform* t = player.transform();
    const Vector3 p = t->position();
    const float T = TerrainSize();
    // The limit is a square, not a circle: the larger of the two distances counts. With a terrain
    // size of 1000 and the default fractions, x = 1200 and z = -300 give 1200, past the warning at
    // 1000 but short of the turn-back at 1500.
    const float far = std::max(std::fabs(p.x), std::fabs(p.z));
    if (far > OutsideCriticalFrac * T) {
        m_nextOutsideCheck = m_time + 10;
        // Points from the fighter to the world origin, so a fighter at (1600, 100, 0) is turned
        // towards (-1600, -100, 0), slightly downwards.
        const Vector3 look(-p.x, -p.y, -p.z);
        if (look.sqrMagnitude() > 1e-6f) t->SetRotation(engine::Quaternion::LookRotation(look, Vector3::up));
        if (!OutsideAlertShown) TraceMission("outside turn-back");
        OutsideAlertShown = true;
    } else if (far > OutsideWarningFrac * T) {
        m_nextOutsideCheck = m_time + 7;
        if (!OutsideAlertShown) TraceMission("outside warning");
        OutsideAlertShown = true;
    } else {
        OutsideAlertShown = false;
    }
    const float h = p.y - Battlefield::GroundY(p.x, p.z);
    // The outside alert takes precedence, so the two warnings are not raised together.
    const bool low = h < 15 && !OutsideAlertShown;
    if (low && !LowAltAlertShown) TraceMission("low altitude");
    LowAltAlertShown = low;
    // Flying into the ground counts as a death with no killer and no weapon.
    if (h < 0) player.Kill(nullptr, nullptr, -1);
}

// ---- deaths ---------------------------------------------------------------------------------

void MissionManager::SomeOneIsDead(const DeathReport& r) {
    Instrument* killed = r.KilledIns.Get();
    const PilotRef& victim = r.KilledPilot;
    if (!killed || !victim) return;
    const bool victimIsPlayer = killed == ThePlayer.Get();
    const bool air = killed->Kind == FORCE_KIND::Air;
    const int myTeam = PlayerTeam();
    // The player's own death is left out of the ally counters; it is handled at the end of this
    // method.
    if (!victimIsPlayer) {
        if (victim->Team == myTeam) air ? AllyAirForceIsDead() : AllyGroundForceIsDead();
        else air ? EnemyAirForceIsDead() : EnemyGroundForceIsDead();
    }
    TraceMission("death " + Who(victim) + (air ? " air" : " ground") + " by " + Who(r.KillerPilot) +
                 " weapon=" + std::to_string(r.missileIndex) + " enemies=" + std::to_string(RemainingEnemies()) +
                 " killed=" + std::to_string(EnemyKilled) + " allies_killed=" + std::to_string(AllyKilled));
    const PilotRef& killer = r.KillerPilot;
    if (killer) {
        KillShown.Raise({killer->Team, killer->Name, victim->Team, victim->Name, r.missileIndex});
        const Player* player = ThePlayer.Get();
        if (player && player->MyPilot && killer->id == player->MyPilot->id) PlayerKilledSth(*killed);
        // Credit goes through the killer's unit while it exists. If that unit is already gone, for
        // instance because its missile outlived it, the participant is found by pilot id instead.
        if (Instrument* k = r.KillerIns.Get(); k && k->MyOnlinePlayer) ++k->MyOnlinePlayer->Kills;
        else if (!r.KillerIns) {
            for (const auto& p : OnlinePlayers)
                if (p->sharedData.id == killer->id) ++p->Kills;
        }
        if (killed->MyOnlinePlayer) ++killed->MyOnlinePlayer->Deaths;
        if (RadioCall) {
            engine::RandomSource& rnd = combat::SimRandom();
            // The team test stands before the draw, so a random number is used up only when it
            // passes. Reordering the conditions would change the sequence that later draws from
            // this source see.
            if (killer->Team == myTeam && rnd.Range(0, 1) == 0) RadioCall(true);
            if (air && victim->Team == myTeam && rnd.Range(0, 1) == 0) RadioCall(false);
        }
        const int op = Context.OperationUID;
        if (IsOnlineOperation()) {
            CalcKillTable();
            if (air && !victimIsPlayer && killed->MyOnlinePlayer)
                RespawnOnlineAIAirForce(*killed, CommonDB::RespawnDelay * static_cast<float>(killed->MyOnlinePlayer->Deaths));
            // TeamScore has eight entries; the clamp keeps an out-of-range team number inside the
            // array.
            const size_t team = static_cast<size_t>(std::clamp(killer->Team, 0, 7));
            bool ends = false;
            if (op == 2 || op == 3) {
                TeamScore[team] = TeamScore[team].Val() + 1;
                TraceMission("team " + std::to_string(team) + " score " + std::to_string(TeamScore[team].Val()));
                // Tests for equality, so only the kill that brings the team to exactly 10 ends the
                // match.
                if (TeamScore[team].Val() == kKillsToWin) {
                    if (StartLastKill) StartLastKill(killed);
                    ends = true;
                } else if (op == 2) {
                    // The ticket of the side that was hit shows: a kill by the opponent passes
                    // true, for the player's side.
                    TicketShown.Raise(killer->Team != myTeam);
                }
            } else if (op == 4 && !air) {
                TeamScore[team] = TeamScore[team].Val() + 1;
                TraceMission("team " + std::to_string(team) + " sunk " + std::to_string(TeamScore[team].Val()));
                ends = TeamScore[team].Val() == kShipsToWin;
            }
            if (ends) {
                EndMission(killer->Team == myTeam ? END_REASON::Victory : END_REASON::Defeat, END_CAM::FarCamera, 2.5f);
                // Leaves before the player's own death is handled, so no respawn is scheduled when
                // the deciding kill hit the player.
                return;
            }
        } else if (air && victim->Team != myTeam && RemainingEnemyFighters() == 0) {
            // Offline, the last enemy fighter only starts the camera; the mission is not ended
            // here.
            if (StartLastKill) StartLastKill(killed);
        }
    } else {
        // Without a killer the message carries the victim's team on both sides, an empty killer
        // name and no weapon.
        KillShown.Raise({victim->Team, "", victim->Team, victim->Name, -1});
    }
    if (victimIsPlayer) {
        if (IsOnlineOperation()) {
            After(1.0, [this] {
                Section(MissionSection::Wait4Spawn);
                if (!AutoRespawn) return;
                After(PlayerSpawnDelay, [this] {
                    // The state is looked up again because the match may have ended or the player
                    // been revived during the wait. With a PlayerSpawnDelay of 5, this runs 6 s
                    // after the death.
                    const Player* p = ThePlayer.Get();
                    if (GameModeState::Current == GameMODE::Strike && p && p->IsDead && p->MyOnlinePlayer)
                        SpawnPlayer(p->MyOnlinePlayer, true);
                });
            });
        } else {
            EndMission(END_REASON::Defeat, END_CAM::Explosion, 0);
        }
    }
}

void MissionManager::RespawnOnlineAIAirForce(const Instrument& killedInst, float delay) {
    // Record, pilot and properties are copied now, because the dead unit may no longer exist when
    // the delay is over.
    std::shared_ptr<OnlinePlayer> who = killedInst.MyOnlinePlayer;
    PilotRef pilot = killedInst.MyPilot;
    InstrumentProps props = killedInst.MyAIProps;
    if (!who || !pilot) return;
    After(delay, [this, who, pilot, props] {
        // A respawn still waiting when the mission leaves Strike is dropped.
        if (GameModeState::Current != GameMODE::Strike) return;
        auto fresh = std::make_shared<Pilot>(*pilot);
        if (AIAirForce* a = SpawnAIAirForce(fresh, TeamPos(pilot->Team, 0), props)) {
            a->MyOnlinePlayer = who;
            TraceMission("respawn " + pilot->id);
        }
    });
}

void MissionManager::PlayerHitSth(float damage) {
    // Rounded up, so any positive damage scores at least 1. The event gets the score before the
    // boost: with s = 3 and ScoreBoost = 2 the total grows by 6 while 3 is shown.
    const int s = static_cast<int>(std::ceil(CommonDB::ScorePerDamage * damage));
    MissionScore = MissionScore.Val() + s * ScoreBoost;
    PlayerHitShown.Raise(s);
}

void MissionManager::PlayerKilledSth(const Instrument& killedInst) {
    // Worth depends on the victim's maximum hit points, not on the damage the player dealt.
    const int s = static_cast<int>(std::ceil(CommonDB::ScorePerKill * killedInst.MyAIProps.MaxHitpoint));
    MissionScore = MissionScore.Val() + s * ScoreBoost;
    PlayerKillShown.Raise(s);
    TraceMission("player kill +" + std::to_string(s * ScoreBoost) + " score=" + std::to_string(MissionScore.Val()));
}

void MissionManager::CalcKillTable() {
    PlayerScores.clear();
    for (const auto& p : OnlinePlayers) PlayerScores.push_back({p, p->Kills});
    // The stable sort keeps participants with equal kills in the order of OnlinePlayers, so ties
    // do not swap places between updates.
    std::stable_sort(PlayerScores.begin(), PlayerScores.end(),
                     [](const PlayerScore& a, const PlayerScore& b) { return a.Score > b.Score; });
    KillTableChanged.Raise();
}

// ---- the end --------------------------------------------------------------------------------

void MissionManager::EndMission(END_REASON reason, END_CAM endCam, float delay) {
    if (MissionEnded) return;
    // Set at the request, not when the delayed sequence runs, so the first reason stands even if
    // another arrives during the delay.
    MissionEnded = true;
    EndReason = reason;
    if (Missions* scripts = gameObject()->GetComponent<Missions>()) scripts->StopCareerScripts();
    TraceMission(std::string("end ") + EndReasonName(reason) + " score=" + std::to_string(MissionScore.Val()) +
                 " wave=" + std::to_string(WaveNo.Val()) + " killed=" + std::to_string(EnemyKilled));
    auto sequence = [this, reason, endCam] {
        // Leaving Strike also cancels waiting respawns, which test for that mode before they spawn
        // anything.
        flow::SetGameMode(GameMODE::StrikeEnding);
        if (Player* p = ThePlayer.Get()) {
            if (PlayerFighters* fs = p->Fighters.Get()) {
                fs->transform()->SetLocalRotation(engine::Quaternion::identity);
                if (PlayerFighter* f = fs->MyFighter.Get()) f->transform()->SetLocalRotation(engine::Quaternion::identity);
                fs->SetFighterIndex(Player::FighterUID);
            }
            if (PlayerWeapons* w = PlayerWeapons::Me)
                for (const auto& t : w->Turrets)
                    if (t) t->gameObject()->SetActive(false);
        }
        for (const auto& h : AIAirForces)
            if (AIAirForce* a = h.Get()) a->gameObject()->SetActive(false);
        if (endCam == END_CAM::FarCamera) {
            if (ThePlayer) Player::SetCamView(CameraView::FarCamera);
            FarCameraTrigger.Raise("Finish");
            Section(MissionSection::StrikeEnding);
        } else if (Player* p = ThePlayer.Get()) {
            if (engine::GameObject* c = p->CockpitPlane.Get()) c->SetActive(false);
        }
        // The results follow one second of mission time after the sequence, so FixedUpdate has to
        // keep running during StrikeEnding.
        After(1.0, [this, reason] { Section(MissionSection::StrikeEnd, EndReasonName(reason)); });
    };
    // Without a delay the sequence runs inside the caller, not on the next step.
    if (delay > 0) After(delay, sequence);
    else sequence();
}

int MissionManager::CalcMoney4Score(int) {
    // MissionScore already contains the score boost, so the boost carries over into the money.
    return PacketManager::MoneyForScore(Context.OperationUID, Context.MissionNo, MissionScore.Val());
}

int MissionManager::CalcAmmoCount(int missileID) { return PacketManager::AmmoForScore(missileID, MissionScore.Val()); }
