// The set-up half of the mission: spawning the player, the AI units, the
// participants of a match, the naval fleets, the support fighter and the waves.
#include "flow/MissionManager.h"

#include "combat/AIAirForce.h"
#include "combat/AIGroundForce.h"
#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/InputControls.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/TextShaper.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "flow/GameMode.h"
#include "flow/LevelManager.h"
#include "flow/TutorialMissions.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

// While no level manager exists these helpers fall back to fixed limits, so spawn points can still
// be computed: x and z within 1000 of the origin, and heights from 0 to 100.
float TerrainSize() { return flow::LevelManager::Me ? flow::LevelManager::Me->TerrainSize : 1000.0f; }
float MinAltitude() { return flow::LevelManager::Me ? flow::LevelManager::Me->MinAltitude : 0.0f; }
float MaxAltitude() { return flow::LevelManager::Me ? flow::LevelManager::Me->MaxAltitude : 100.0f; }

// A uid outside the table gives 100 instead of reading past its end.
float FighterHealth(int uid) {
    if (uid < 0 || uid >= static_cast<int>(CommonDB::Fighters.size())) return 100.0f;
    return CommonDB::Fighters[static_cast<size_t>(uid)].Health.Val();
}

// Every pilot carries its name shaped for the screen, like the participants of a match, so the
// markers and the kill feed show any pilot's name as it is.
std::string FighterName(int uid) {
    if (uid < 0 || uid >= static_cast<int>(CommonDB::Fighters.size())) return "Fighter";
    return TextShaper::LangFix(CommonDB::Fighters[static_cast<size_t>(uid)].Name);
}

std::string GroundName(int uid) {
    if (uid < 0 || uid >= static_cast<int>(CommonDB::GroundUnits.size())) return "Unit";
    return TextShaper::LangFix(CommonDB::GroundUnits[static_cast<size_t>(uid)].Name);
}

/// A difficulty curve of the table at x (0 for a row the table does not have).
float Diff(int row, float x) {
    if (row < 0 || row >= static_cast<int>(CommonDB::Diffs.size())) return 0.0f;
    return CommonDB::Diffs[static_cast<size_t>(row)].Evaluate(x);
}

// Difficulty curves are read at this score, so a missing hook or profile puts the opponents at the
// curves' value for 0.
int LocalMmScore() {
    const GameClient* p = MissionManager::Profile ? MissionManager::Profile() : nullptr;
    return p ? p->mm_score.Val() : 0;
}

// Appends a six-digit number, so "AIS" may become "AIS482913". The draw comes from the
// simulation's random source and therefore moves its sequence on for whatever draws next.
std::string RandomId(const char* prefix) {
    return prefix + std::to_string(combat::SimRandom().Range(111111, 999998));
}

void TraceMission(const std::string& line) {
    if (engine::Trace::On("mission")) engine::Trace::Print("mission", line);
}

/// Puts a unit into the first slot that is empty or holds a dead unit; -1 when all hold living ones.
template <typename T, size_t N> int FreeSlot(const std::array<engine::Handle<T>, N>& slots) {
    // The lowest index wins. A slot with a dead unit is only reported as free; it is the caller
    // that overwrites the handle.
    for (size_t i = 0; i < N; ++i)
        if (!slots[i] || slots[i]->IsDead) return static_cast<int>(i);
    return -1;
}

/// The battlefield's lists mirror the mission's slots, for the projectiles and the AI.
template <typename T, size_t N>
void Mirror(const std::array<engine::Handle<T>, N>& slots, std::vector<engine::Handle<Instrument>>& list) {
    // The list is rebuilt at full length each time, which drops stale entries and keeps index i
    // the same unit in both. It must run again after a slot changes, or the battlefield goes on
    // seeing the old unit.
    list.assign(N, {});
    for (size_t i = 0; i < N; ++i)
        if (T* u = slots[i].Get()) list[i] = static_cast<Instrument*>(u);
}

} // namespace

const char* EndReasonName(END_REASON reason) {
    switch (reason) {
    case END_REASON::Victory: return "Victory";
    case END_REASON::Defeat: return "Defeat";
    case END_REASON::ToHangar: return "ToHangar";
    case END_REASON::LostConnection: return "LostConnection";
    }
    return "Defeat";
}

int MissionManager::PlayerTeam() const { return m_playerTeam; }

// ---- team slots ----------------------------------------------------------------------

int MissionManager::SlotOffset(int pos) {
    // Fans a team out around its centre, alternating sides: positions 0, 1, 2, 3 give 0, 1, -1, 2.
    // A position outside 0 to 6 falls back to the centre.
    static constexpr int kSlots[] = {0, 1, -1, 2, -2, 3, -3};
    return pos >= 0 && pos < 7 ? kSlots[pos] : 0;
}

// Places teams on a circle of radius 200 around the origin, an eighth of a turn apart, so team 0
// stands near (200, 0) and team 4 opposite, near (-200, 0). Positions spread along the tangent in
// steps of 15: team 0, position 2 has offset -1 and lands at x 200, z -15. Only the height is
// random, within 10 of the minimum altitude, so repeated calls agree on x and z.
Vector3 MissionManager::TeamPos(int team, int pos) {
    const float a = static_cast<float>(team) * 6.283f * 0.125f;
    const float k = static_cast<float>(SlotOffset(pos));
    const float x = 200.0f * std::cos(a) - 15.0f * k * std::sin(a);
    const float z = 200.0f * std::sin(a) + 15.0f * k * std::cos(a);
    const float y = MinAltitude() + 10.0f * combat::SimRandom().Range(-1.0f, 1.0f);
    return Vector3(x, y, z);
}

// ---- set-up ----------------------------------------------------------------------------

void MissionManager::InitMission() {
    // Resets what the last mission left before anything spawns, then branches on the operation.
    // The counters and slots must be cleared first, because the spawn calls below fill them again.
    WireCombatHooks();
    InputControls::Initialize();
    // Restored here because every respawn doubles it.
    PlayerSpawnDelay = CommonDB::RespawnDelay;
    flow::SetGameMode(GameMODE::StrikeBegining);

    EnemySpawned = EnemyKilled = EnemyFighterSpawned = EnemyFighterKilled = 0;
    AllySpawned = AllyKilled = AllyFighterSpawned = AllyFighterKilled = 0;
    MissionScore = 0;
    Energy = 1.0f;
    MissionEnded = false;
    // Counted up and never reset here, so the results screen, which reads it through its
    // MissionRun hook, can tell one run from the next.
    ++MissionRun;
    m_time = 0;
    m_nextOutsideCheck = m_nextWaveCheck = 0;
    m_steps = 0;
    m_waveRequested = false;
    m_strikeStarted = false;
    m_timed.clear();
    m_set = true;
    // Rounds lent to one flight never reach the next.
    PlayerWeapons::Lent = {};
    // The briefing decides when the fight starts; the delay stands in only where no screen will.
    const bool briefed = BriefingMarksReady && BriefingMarksReady();
    // A value of -1 means no automatic ready time: either the briefing takes care of it or
    // AutoReadyDelay is negative.
    m_readyAt = AutoReadyDelay >= 0 && !briefed ? AutoReadyDelay : -1;
    // The mission's slots and the battlefield's lists are emptied together, since Mirror keeps
    // them index for index.
    for (auto& s : AIAirForces) s = {};
    for (auto& s : AIGroundForces) s = {};
    Battlefield::AIAirForces.assign(kAirSlots, {});
    Battlefield::AIGroundForces.assign(kGroundSlots, {});
    if (Player* p = ThePlayer.Get()) Battlefield::LocalPlayer = p;

    const int op = Context.OperationUID;
    // Allies and enemies are told apart from the first spawn on, before the player's own.
    m_playerTeam = 0;
    // Without the hook, the list already in MatchPlayers is used as it stands.
    if (op >= 2 && op <= 4 && FetchMatchPlayers) MatchPlayers = FetchMatchPlayers(op);
    // Participants spawn in list order and may come before the local player. SpawnAIAirForce
    // compares each one's team with m_playerTeam to count it as ally or enemy, so the team has to
    // be known by then.
    if (op >= 2 && op <= 4)
        for (const SharedPlayerData& r : MatchPlayers)
            if (r.id == GameClient::MainId()) m_playerTeam = r.team;
    TraceMission("init operation=" + std::to_string(op) + " mission=" + std::to_string(Context.MissionNo) +
                 " scene=" + std::to_string(Context.SceneNo));
    if (op >= 2 && op <= 4) {
        for (auto& t : TeamScore) t = 0;
        std::string text;
        for (const SharedPlayerData& r : MatchPlayers) text += (text.empty() ? "" : "#") + r.id;
        VeltraDebug::Log("##DD2##" + text);
        OnlinePlayers.clear();
        // Rows without an id take no part in the match.
        for (const SharedPlayerData& r : MatchPlayers)
            if (!r.id.empty()) OnlinePlayers.push_back(std::make_shared<OnlinePlayer>(r));
        // Hands out positions per team in list order: three pilots of team 4 get 0, 1 and 2, which
        // SlotOffset turns into centre, one side and the other. The clamp protects only this
        // counter's index; the record's team stays as it is.
        std::array<int, 8> next{};
        const std::string me = GameClient::MainId();
        for (const auto& p : OnlinePlayers) {
            const int team = std::clamp(p->sharedData.team, 0, 7);
            p->pos = next[static_cast<size_t>(team)]++;
            if (p->sharedData.id == me) SpawnPlayer(p, false);
            else SpawnOnlineAIAirForce(p);
        }
        CalcKillTable();
    } else if (op == 1) {
        const GameClient* profile = Profile ? Profile() : nullptr;
        auto self = std::make_shared<OnlinePlayer>(profile ? SharedPlayerData::FromProfile(*profile)
                                                           : SharedPlayerData());
        SpawnPlayer(self, false);
        // Holds the last wave reached, not the one to fight next: ContinueEndlessMission adds one
        // before it spawns, so a stored 6 starts with wave 7.
        WaveNo = profile ? profile->wave.Val() : 0;
    } else if (op == 0) {
        // A career mission is its script; the tutorial spawns the player itself. A mission
        // without a script still flies, as a free flight.
        Missions* scripts = gameObject()->GetComponent<Missions>();
        if (!scripts) scripts = gameObject()->AddComponent<Missions>();
        // The script is asked first, and only a refusal leads to the plain spawn below, so the
        // player is not spawned twice.
        if (!scripts->StartCareer(Context.MissionNo)) {
            auto self = std::make_shared<OnlinePlayer>();
            if (const GameClient* profile = Profile ? Profile() : nullptr)
                self->sharedData = SharedPlayerData::FromProfile(*profile);
            SpawnPlayer(self, false);
        }
    }

    if (ThePlayer) Player::SetCamView(CameraView::FarCamera);
    FarCameraTrigger.Raise("Start");

    if (op == 4) {
        // Difficulty rows 7 and 6, read at 0, give the health of the large and the small ships.
        const float big = Diff(7, 0), small = Diff(6, 0);
        // Both fleets are the same on every client: team 0's first, then team 4's, whatever the
        // local player's team.
        for (int team : {0, 4}) {
            // Each fleet has one large ship at its centre, with missiles and no turret, and three
            // small ones 75 away at 0, 2.1 and 4.2 radians, about a third of a turn apart, with
            // turrets and no missiles.
            SpawnNavyOnlineShip(team, 4, big, 0, 0, false, true);
            for (float angle : {0.0f, 2.1f, 4.2f}) SpawnNavyOnlineShip(team, 3, small, angle, 75, true, false);
        }
        const int mine = PlayerTeam();
        // Sums the full hitpoints of the player's own fleet, once both fleets stand. One ship of
        // 1000 and three of 200 would give 1600.
        MaxNavyOnlineShipHealth = 0;
        for (const auto& h : AIGroundForces)
            if (AIGroundForce* g = h.Get(); g && g->MyPilot && g->MyPilot->Team == mine)
                MaxNavyOnlineShipHealth += g->MyAIProps.MaxHitpoint;
    }
}

// Serves both the first spawn and the respawn. The first one works out the boosts from the
// profile, uses up equipment and ties the record to the player; with insideMission set, all of
// that is kept, the camera returns to the player's choice and the next wait doubles. Without a
// player or a record it does nothing.
void MissionManager::SpawnPlayer(const std::shared_ptr<OnlinePlayer>& onlinePlayer, bool insideMission) {
    Player* player = ThePlayer.Get();
    if (!player || !onlinePlayer) return;
    Energy = 1.0f;
    MissileAlertShown = LowAltAlertShown = OutsideAlertShown = false;
    GameClient* profile = Profile ? Profile() : nullptr;
    if (!insideMission) {
        // Equipment counts as active when the profile holds at least one piece; a missing profile
        // or an id past the end of ammo_data counts as inactive.
        auto on = [&](int id) {
            return profile && id < static_cast<int>(profile->ammo_data.size()) &&
                   profile->ammo_data[static_cast<size_t>(id)].Ammo.Val() > 0;
        };
        // Kept when there is no profile, when the fighter is not in its list or when the stored
        // level is 0.
        int level = 1111;
        const int fid = onlinePlayer->sharedData.fighter;
        if (profile && fid >= 0 && fid < static_cast<int>(profile->fighters_data.size()))
            if (int l = profile->fighters_data[static_cast<size_t>(fid)].Level.Val(); l != 0) level = l;
        const float fighterValue = CommonDB::FighterValue(fid, level, FighterValKind::FirePower);
        Player::SpeedBoost = on(CommonDB::EqSpeedId) ? 1.2f : 1.0f;
        Player::HealthBoost = on(CommonDB::EqHealthId) ? 1.5f : 1.0f;
        // The equipment and the fighter's own value multiply: with the equipment active and a
        // fighter value of 0.2, the result is 1.5 times 1.2, or 1.8.
        PlayerWeapons::FirePowerBoost = (on(CommonDB::EqFirePowerId) ? 1.5f : 1.0f) * (1.0f + fighterValue);
        PlayerWeapons::ReloadBoost = on(CommonDB::EqReloadId) ? 0.5f : 1.0f;
        ScoreBoost = on(CommonDB::EqScoreId) ? 2 : 1;
        MoneyBoost = on(CommonDB::EqMoneyId) ? 2 : 1;
        if (profile)
            for (int id = CommonDB::EqSpeedId; id <= CommonDB::EqMoneyId; ++id)
                if (id < static_cast<int>(profile->ammo_data.size())) {
                    SafeInt& n = profile->ammo_data[static_cast<size_t>(id)].Ammo;
                    n = std::max(0, n.Val() - 1);
                }
    }
    // Works on a copy, so that falling back to fighter 0 for an id without a model leaves the
    // shared record untouched.
    SharedPlayerData record = onlinePlayer->sharedData;
    const int models = player->Fighters ? static_cast<int>(player->Fighters->Fighters.size()) : 0;
    if (record.fighter < 0 || record.fighter >= models) record.fighter = 0;
    player->ResetFromDataBase(record, TeamPos(record.team, onlinePlayer->pos));
    if (player->MyPilot) player->MyPilot->Team = onlinePlayer->sharedData.team;
    // Later spawns are counted as allies or enemies against this value.
    m_playerTeam = onlinePlayer->sharedData.team;
    Battlefield::LocalPlayer = player;
    if (!insideMission) {
        player->MyOnlinePlayer = onlinePlayer;
    } else {
        Player::SetCamView(CameraView::PlayerPref);
        FarCameraTrigger.Raise("Init");
        // Each respawn makes the next wait longer: a delay of 5 becomes 10, then 20, until
        // InitMission restores it.
        PlayerSpawnDelay *= 2;
        if (IsOnlineOperation() && AnnounceRespawn) AnnounceRespawn();
    }
    TraceMission(std::string(insideMission ? "respawn" : "spawn") + " player team=" +
                 std::to_string(onlinePlayer->sharedData.team) + " fighter=" + std::to_string(record.fighter));
}

// Clones the sample aircraft into a free slot and returns null when no slot is free or the sample
// or pilot is missing, so callers must test the result. The battlefield's list is mirrored again
// before it returns, which lets projectiles and AI find the new unit.
AIAirForce* MissionManager::SpawnAIAirForce(PilotRef pilot, const Vector3& position, const InstrumentProps& aiProp) {
    const int slot = FreeSlot(AIAirForces);
    AIAirForce* sample = SampleAIAirForce.Get();
    if (slot < 0 || !sample || !pilot) return nullptr;
    AIAirForce* copy = engine::Instantiate(sample);
    copy->gameObject()->name = "AI " + pilot->id;
    Vector3 look = Vector3(-position.x, 0, -position.z);
    // Faces the player, or the map's centre when there is none. The height is dropped so the
    // aircraft starts level, and a direction of almost zero length is skipped because it defines
    // no rotation.
    if (const Player* p = ThePlayer.Get()) look = p->transform()->position() - position;
    look.y = 0;
    copy->transform()->SetPosition(position);
    if (look.sqrMagnitude() > 1e-6f) copy->transform()->SetRotation(engine::Quaternion::LookRotation(look));
    // Must be read before the pilot is moved into ResetFromDataBase, after which the reference can
    // no longer be relied on.
    const bool ally = pilot->Team == PlayerTeam();
    copy->ResetFromDataBase(std::move(pilot), aiProp);
    AIAirForces[static_cast<size_t>(slot)] = copy;
    Mirror(AIAirForces, Battlefield::AIAirForces);
    if (ally) ++AllySpawned, ++AllyFighterSpawned;
    else ++EnemySpawned, ++EnemyFighterSpawned;
    return copy;
}

// Works like SpawnAIAirForce, except that the unit faces the map's centre and the fighter counters
// stay untouched.
AIGroundForce* MissionManager::SpawnAIGroundForce(PilotRef pilot, const Vector3& position,
                                                  const InstrumentProps& aiProp) {
    const int slot = FreeSlot(AIGroundForces);
    AIGroundForce* sample = SampleAIGroundForce.Get();
    if (slot < 0 || !sample || !pilot) return nullptr;
    AIGroundForce* copy = engine::Instantiate(sample);
    copy->gameObject()->name = "AI " + pilot->id;
    copy->transform()->SetPosition(position);
    const Vector3 look(-position.x, 0, -position.z);
    if (look.sqrMagnitude() > 1e-6f) copy->transform()->SetRotation(engine::Quaternion::LookRotation(look));
    const bool ally = pilot->Team == PlayerTeam();
    copy->ResetFromDataBase(std::move(pilot), aiProp);
    AIGroundForces[static_cast<size_t>(slot)] = copy;
    Mirror(AIGroundForces, Battlefield::AIGroundForces);
    if (ally) ++AllySpawned;
    else ++EnemySpawned;
    return copy;
}

AIAirForce* MissionManager::SpawnOnlineAIAirForce(const std::shared_ptr<OnlinePlayer>& player) {
    if (!player) return nullptr;
    const SharedPlayerData& d = player->sharedData;
    // True only when the id starts with "bot-"; other participants get a human pilot but fly on
    // the same kind of aircraft object.
    const bool bot = d.id.rfind("bot-", 0) == 0;
    auto pilot = MakePilot(TextShaper::LangFix(d.name), d.id, d.team, bot ? PILOT::AI : PILOT::Human, AI_MODE::None);
    const float mm = static_cast<float>(LocalMmScore());
    const InstrumentProps props(d.fighter, FighterHealth(d.fighter), d.slot1, d.slot2, d.slot3, 0, 30, true, false,
                                d.slot3 > 0, true, Diff(0, mm), 0, Diff(1, mm), Diff(8, mm), 40, 60, 225, 150);
    AIAirForce* a = SpawnAIAirForce(std::move(pilot), TeamPos(d.team, player->pos), props);
    // The link to the match record can be set only once a slot was found, so a failed spawn leaves
    // the record without an aircraft.
    if (a) a->MyOnlinePlayer = player;
    return a;
}

AIGroundForce* MissionManager::SpawnNavyOnlineShip(int team, int uid, float health, float angle, float dist,
                                                   bool hasTurret, bool hasMissile) {
    // Every client simulates the fleets itself, so a ship's id is the same everywhere: its
    // place in the order the fleets are built.
    int shipNo = 0;
    // Counts the filled slots, which InitMission has emptied beforehand. When every spawn
    // succeeds, team 0 gets AIG-0 to AIG-3 and team 4 gets AIG-4 to AIG-7, so changing the build
    // order changes the ids.
    for (const auto& h : AIGroundForces)
        if (h) ++shipNo;
    auto pilot = MakePilot(GroundName(uid), "AIG-" + std::to_string(shipNo), team, PILOT::AI);
    const float mm = static_cast<float>(LocalMmScore());
    const InstrumentProps props(uid, health, 0, 0, 0, 0, 10, hasTurret, false, hasMissile, false, Diff(4, mm), 0,
                                Diff(5, mm), 0, 180, 180, 150, 100);
    // Ships of a fleet share one centre although each call asks for it anew, because TeamPos
    // varies only the height, and that is set to 0 below.
    const Vector3 base = TeamPos(team, 0);
    const Vector3 at = base + Vector3(std::cos(angle) * dist, 0, std::sin(angle) * dist);
    AIGroundForce* ship = SpawnAIGroundForce(std::move(pilot), at, props);
    if (ship) {
        Vector3 p = ship->transform()->position();
        p.y = 0;
        ship->transform()->SetPosition(p);
    }
    return ship;
}

// Brings in a wingman on team 0 with the player's own fighter and weapon slots, 50 behind the
// player.
AIAirForce* MissionManager::SpawnSupport() {
    const Player* p = ThePlayer.Get();
    if (!p) return nullptr;
    const int uid = Player::FighterUID;
    auto pilot = MakePilot(FighterName(uid), RandomId("AIS"), 0, PILOT::AI);
    const InstrumentProps props(uid, FighterHealth(uid), Player::Slot1UID, Player::Slot2UID, Player::Slot3UID, 0, 30,
                                true, false, true, true, 2, 5, 30, 10, 30, 60, 150, 100);
    const Vector3 at = p->transform()->position() - p->transform()->forward() * 50.0f;
    AIAirForce* a = SpawnAIAirForce(std::move(pilot), at, props);
    if (a) {
        // Replaces the level heading SpawnAIAirForce chose with the player's full rotation, so
        // that a support called during a climb or a turn starts on the same course.
        a->transform()->SetRotation(p->transform()->rotation());
        TraceMission("support " + a->MyPilot->id);
    }
    return a;
}

// ---- endless waves ---------------------------------------------------------------------

MissionManager::WavePlan MissionManager::PlanWave(int w, int skinCount, int appVersion) {
    // Waves 1 to 4 bring one aircraft, 5 to 8 two, and from 29 on the limit of eight; ground units
    // start at wave 10 and reach three at 30. The limit of eight must not exceed the length of D,
    // which is indexed by aircraft.
    WavePlan plan;
    plan.aircraft = std::min((w + 3) / 4, 8);
    plan.ground = std::min(w / 10, 3);
    const float x = CommonDB::DifficultyMltplyr * CommonDB::DifficultyMissileMltplyr *
                    std::pow(static_cast<float>(w), CommonDB::DifficultyPower);
    // Rounds the difficulty down, takes one off and keeps it within 0 to 4, so 3.7 gives grade 2.
    plan.grade = std::clamp(static_cast<int>(std::floor(x)) - 1, 0, 4);
    static constexpr int D[] = {5, 8, 16, 20, 24, 28, 32, 36};
    const int fighters = static_cast<int>(CommonDB::Fighters.size());
    for (int i = 0; i < plan.aircraft; ++i) {
        // Earlier aircraft in the wave get stronger start rows, as their divisors are smaller. In
        // wave 20 the five aircraft start at 4, 2, 1, 1 and 0, each capped by the last skin.
        const int s = std::clamp(w / D[i], 0, std::max(0, skinCount - 1));
        int type = -1;
        // From the start row upwards, the first fighter released for this app version is taken.
        for (int r = s; r < fighters; ++r)
            if (CommonDB::Fighters[static_cast<size_t>(r)].Release <= appVersion) {
                type = r;
                break;
            }
        // No row from s up is released yet: the newest released below it stands in.
        for (int r = std::min(s, fighters - 1); type < 0 && r >= 0; --r)
            if (CommonDB::Fighters[static_cast<size_t>(r)].Release <= appVersion) type = r;
        plan.fighterTypes.push_back(std::max(type, 0));
    }
    return plan;
}

// The number goes up at once, while the banner comes at half the delay and the enemies at its end:
// a delay of 6 shows the banner at 3. The wave is copied into the banner's lambda, so its text
// keeps this number.
void MissionManager::ContinueEndlessMission(bool firstWave) {
    m_waveRequested = true;
    WaveNo = WaveNo.Val() + 1;
    const float d = firstWave ? FirstWaveDelay : WaveDelay;
    const int wave = WaveNo.Val();
    After(d / 2, [wave] {
        const std::string text = WaveText ? WaveText(wave) : "Wave " + std::to_string(wave);
        WaveBannerShown.Raise(text);
    });
    After(d, [this] { SpawnEndlessEnemies(); });
}

// Picks a point 120 to 180 along the player's heading, shifted by up to 100 on each axis. Only the
// horizontal parts of the heading count, so a steep climb or dive brings the point closer. Without
// a player the origin serves as the centre.
Vector3 MissionManager::EndlessAirSpawnPoint() {
    const Player* p = ThePlayer.Get();
    const Vector3 at = p ? p->transform()->position() : Vector3::zero;
    const Vector3 fwd = p ? p->transform()->forward() : Vector3::forward;
    engine::RandomSource& r = combat::SimRandom();
    const float T = TerrainSize();
    const float f = r.Range(0.8f, 1.2f);
    const float x = at.x + 150 * f * fwd.x + 100 * r.Range(-1.0f, 1.0f);
    const float z = at.z + 150 * f * fwd.z + 100 * r.Range(-1.0f, 1.0f);
    float y = at.y + 50 * r.Range(-0.3f, 0.3f) + 100 * r.Range(-1.0f, 1.0f);
    const float ground = Battlefield::GroundY(x, z);
    // Keeps at least 20 above the ground, even where that breaks the altitude limit: with ground
    // at 95 and a limit of 100, the height becomes 115.
    y = std::min(std::max(y, ground + 20), std::max(MaxAltitude(), ground + 20));
    return Vector3(std::clamp(x, -T, T), y, std::clamp(z, -T, T));
}

// Uses the same spread as the air version, but rests the unit on the ground.
Vector3 MissionManager::EndlessGroundSpawnPoint() {
    const Player* p = ThePlayer.Get();
    const Vector3 at = p ? p->transform()->position() : Vector3::zero;
    const Vector3 fwd = p ? p->transform()->forward() : Vector3::forward;
    engine::RandomSource& r = combat::SimRandom();
    const float T = TerrainSize();
    const float f = r.Range(0.8f, 1.2f);
    const float x = at.x + 150 * f * fwd.x + 100 * r.Range(-1.0f, 1.0f);
    const float z = at.z + 150 * f * fwd.z + 100 * r.Range(-1.0f, 1.0f);
    return Vector3(std::clamp(x, -T, T), Battlefield::GroundY(x, z), std::clamp(z, -T, T));
}

void MissionManager::SpawnEndlessEnemies() {
    // The call comes from a timer, so the fight may have stopped in the meantime; outside Strike
    // mode no wave appears.
    if (GameModeState::Current != GameMODE::Strike) return;
    m_waveRequested = false;
    const int w = WaveNo.Val();
    const AIAirForce* sample = SampleAIAirForce.Get();
    // Without a sample fighter the count of 1 holds every aircraft's start row at 0.
    const int skins = sample && sample->MyFighter ? static_cast<int>(sample->MyFighter->Skins.size()) : 1;
    const WavePlan plan = PlanWave(w, skins, CommonDB::AppVersion);
    const int g = plan.grade;
    std::string types;
    for (int type : plan.fighterTypes) {
        // The grade picks the weapons: grade 2 puts 2 in the first slot, 0 in the second and 12 in
        // the third.
        const InstrumentProps props(type, FighterHealth(type), g, 0, g + 10, 10, 20, true, false, false, true, 5, 30,
                                    30, 30, 40, 60, 150, 100);
        SpawnAIAirForce(MakePilot(FighterName(type), RandomId("AIA"), 1, PILOT::AI), EndlessAirSpawnPoint(), props);
        types += (types.empty() ? "" : ",") + std::to_string(type);
    }
    // Mission 15 takes row 3, the same one the naval fleets use for their small ships.
    const int groundType = Context.MissionNo == 15 ? 3 : 0;
    // Follows the grade's curve with the health multiplier in place of the missile one, times 20.
    // With multipliers of 1 and a power of 0.5, wave 16 gives 4 times 20, or 80.
    const float health = CommonDB::DifficultyMltplyr * CommonDB::DifficultyHealthMltplyr *
                         std::pow(static_cast<float>(w), CommonDB::DifficultyPower) * 20.0f;
    for (int i = 0; i < plan.ground; ++i) {
        const InstrumentProps props(groundType, health, g, 0, g + 10, 0, 20, true, false, true, false, 20, 60, 120, 0,
                                    90, 90, 300, 200);
        SpawnAIGroundForce(MakePilot(GroundName(groundType), RandomId("AIG"), 1, PILOT::AI), EndlessGroundSpawnPoint(),
                           props);
    }
    // Aircraft and ground are the planned numbers; the enemies figure is read after the spawn
    // calls.
    TraceMission("wave " + std::to_string(w) + " aircraft=" + std::to_string(plan.aircraft) +
                 " ground=" + std::to_string(plan.ground) + " grade=" + std::to_string(g) + " types=" + types +
                 " enemies=" + std::to_string(RemainingEnemies()));
}
