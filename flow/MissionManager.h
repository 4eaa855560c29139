#pragma once
// The mission scene's director. Its set-up half prepares a mission when the
// briefing opens: the player's spawn with the equipment boosters, the AI units
// copied from the two templates into their fixed slots, the participants of a
// match, the naval fleets, the support fighter and the endless waves. Its running
// half checks the mission every physics step, books every death once, keeps the
// score, the kill table and the team scores, and ends the mission.
//
// The rules read and write only the simulation. The HUD, the results screen, the
// realtime channel, the radio and the last-kill camera hear of it through the
// hooks and events below, which the game wires from above.
#include "combat/CombatEvent.h"
#include "combat/InstrumentProps.h"
#include "combat/Pilot.h"
#include "core/EndReason.h"
#include "core/GameMode.h"
#include "core/SafeNumbers.h"
#include "core/SharedPlayerData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vector3.h"
#include "flow/MissionContext.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AIAirForce;
class AIGroundForce;
class GameClient;
class Instrument;
class Player;
struct DeathReport;

/// One participant of a match: its record, its slot within its team, its kills and deaths.
class OnlinePlayer {
public:
    OnlinePlayer() = default;
    explicit OnlinePlayer(SharedPlayerData data) : sharedData(std::move(data)) {}
    SharedPlayerData sharedData;
    int pos = 0;
    int Kills = 0;
    int Deaths = 0;
};

/// A kill-table entry: a participant and its kills.
struct PlayerScore {
    std::shared_ptr<OnlinePlayer> MyPlayer;
    int Score = 0;
};

/// "Victory", "Defeat", "ToHangar", "LostConnection": the results section's data.
const char* EndReasonName(END_REASON reason);

/// How the end looks: `Explosion` keeps the view where it is, `FarCamera` plays the far camera's finish.
enum class END_CAM { Explosion = 0, FarCamera = 1 };

/// The menu sections a mission sends the navigator to.
enum class MissionSection { Strike, StrikeEnding, StrikeEnd, Wait4Spawn };

/// What the kill message on the HUD shows.
struct KillMessage {
    int killerTeam = 0;
    std::string killerName;
    int victimTeam = 0;
    std::string victimName;
    /// Ammo row of the weapon, -1 for none.
    int missileIndex = -1;
};

class MissionManager : public engine::Component {
public:
    static inline MissionManager* Me = nullptr;

    /// The mission being loaded or flown.
    static inline MissionContext Context;

    /// The operation's `isOnline` flag, and its negation.
    static bool IsOnlineOperation() { return Context.IsOnlineOperation(); }
    static bool IsOfflineOperation() { return !IsOnlineOperation(); }

    static constexpr int kAirSlots = 10;
    static constexpr int kGroundSlots = 10;
    /// Kills that win a team battle or a deathmatch, and ships that win a naval battle.
    static constexpr int kKillsToWin = 10;
    static constexpr int kShipsToWin = 4;

    // ---- settings ----
    float OutsideWarningFrac = 1;
    float OutsideCriticalFrac = 1.5f;
    float MissionCheckIntrvl = 5;
    float FirstWaveDelay = 10;
    float WaveDelay = 10;
    int onlineIntrvl = 10;
    /// Seconds after the set-up at which the pilot is marked ready while no briefing screen does it;
    /// negative waits for the briefing.
    float AutoReadyDelay = 1;
    /// Whether a briefing screen marks the pilot ready for the mission being set up (none: no screen).
    static inline std::function<bool()> BriefingMarksReady;
    /// While no respawn screen brings the player back in an online match, the mission does, after
    /// `PlayerSpawnDelay`.
    bool AutoRespawn = true;
    engine::Handle<AIAirForce> SampleAIAirForce;
    engine::Handle<AIGroundForce> SampleAIGroundForce;
    /// The player's fighter of the mission scene.
    engine::Handle<Player> ThePlayer;
    std::array<engine::Handle<AIAirForce>, kAirSlots> AIAirForces;
    std::array<engine::Handle<AIGroundForce>, kGroundSlots> AIGroundForces;

    // ---- statics of the mission ----
    static inline SafeInt MissionScore;
    static inline SafeFloat Energy = 1.0f;
    static inline SafeInt WaveNo;
    static inline int EnemySpawned = 0, EnemyKilled = 0, EnemyFighterSpawned = 0, EnemyFighterKilled = 0;
    static inline int AllySpawned = 0, AllyKilled = 0, AllyFighterSpawned = 0, AllyFighterKilled = 0;
    static inline float PlayerSpawnDelay = 0;
    static inline std::vector<std::shared_ptr<OnlinePlayer>> OnlinePlayers;
    static inline std::vector<PlayerScore> PlayerScores;
    static inline std::array<SafeInt, 8> TeamScore;
    static inline float MaxNavyOnlineShipHealth = 0;
    /// Counts the set-ups: the results book one mission run once.
    static inline long MissionRun = 0;
    static inline int ScoreBoost = 1;
    static inline int MoneyBoost = 1;

    static int RemainingEnemies() { return EnemySpawned - EnemyKilled; }
    static int RemainingEnemyFighters() { return EnemyFighterSpawned - EnemyFighterKilled; }
    static int RemainingSupports() { return AllyFighterSpawned - AllyFighterKilled; }
    static int KilledEnemies() { return EnemyKilled; }

    // ---- what the game around the mission provides ----
    /// The player's profile (boosters, stock, wave, match-making score); none in a bare scene.
    static inline std::function<GameClient*()> Profile;
    /// The match's participants, in the order of the match data (the realtime channel or the bots).
    static inline std::vector<SharedPlayerData> MatchPlayers;
    /// Where a match's participants come from at its set-up (none: `MatchPlayers` as they are).
    static inline std::function<std::vector<SharedPlayerData>(int operation)> FetchMatchPlayers;
    /// The navigator: a mission section with its data.
    static inline std::function<void(MissionSection, const std::string&)> GoToSection;
    /// The realtime channel's position message (pilot id, position); online matches only.
    static inline std::function<void(const std::string&, const engine::Vector3&)> SendPosition;
    /// The realtime channel's respawn notice; online matches only.
    static inline std::function<void()> AnnounceRespawn;
    /// Queues a radio call: true a kill call, false a death call.
    static inline std::function<void(bool kill)> RadioCall;
    /// Starts the last-kill camera on the dying unit.
    static inline std::function<void(Instrument*)> StartLastKill;
    /// Text of the endless wave banner for a wave number (the dictionary's `endless_wave`).
    static inline std::function<std::string(int wave)> WaveText;

    // ---- what the HUD and the results follow ----
    static inline bool MissileAlertShown = false, LowAltAlertShown = false, OutsideAlertShown = false;
    static inline CombatEvent<const KillMessage&> KillShown;
    /// Score of one hit and of one kill by the player.
    static inline CombatEvent<int> PlayerHitShown;
    static inline CombatEvent<int> PlayerKillShown;
    /// The endless next-wave banner.
    static inline CombatEvent<const std::string&> WaveBannerShown;
    /// A trigger for the far camera's animation: "Start", "Init", "Finish".
    static inline CombatEvent<const std::string&> FarCameraTrigger;
    /// The kill table changed.
    static inline CombatEvent<> KillTableChanged;
    /// Which ticket of the team battle shows: true the player's side's, false the opponent's.
    static inline CombatEvent<bool> TicketShown;
    /// Set by the end sequence.
    static inline bool MissionEnded = false;
    static inline END_REASON EndReason = END_REASON::Defeat;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // ---- set-up ----
    /// The set-up, called 2 s after the mission scene loaded: the game mode becomes StrikeBegining.
    void InitMission();
    /// A team's base slot: on a circle of 200 around the centre at team x 45 degrees, `pos` sideways.
    static engine::Vector3 TeamPos(int team, int pos);
    /// The sideways step of slot `pos` (0, 1, -1, 2, -2, 3, -3).
    static int SlotOffset(int pos);
    /// The player's fighter at its team slot; `insideMission` false for the first spawn.
    void SpawnPlayer(const std::shared_ptr<OnlinePlayer>& onlinePlayer, bool insideMission);
    AIAirForce* SpawnAIAirForce(PilotRef pilot, const engine::Vector3& position, const InstrumentProps& aiProp);
    AIGroundForce* SpawnAIGroundForce(PilotRef pilot, const engine::Vector3& position,
                                      const InstrumentProps& aiProp);
    /// The aircraft of another participant.
    AIAirForce* SpawnOnlineAIAirForce(const std::shared_ptr<OnlinePlayer>& player);
    AIGroundForce* SpawnNavyOnlineShip(int team, int uid, float health, float angle, float dist, bool hasTurret,
                                       bool hasMissile);
    /// An allied fighter like the player's, 50 behind it.
    AIAirForce* SpawnSupport();
    void ContinueEndlessMission(bool firstWave);
    void SpawnEndlessEnemies();
    engine::Vector3 EndlessAirSpawnPoint();
    engine::Vector3 EndlessGroundSpawnPoint();

    /// What wave `w` brings (exposed for the tests and the trace).
    struct WavePlan {
        int aircraft = 0;
        int ground = 0;
        int grade = 0;
        std::vector<int> fighterTypes;
    };
    static WavePlan PlanWave(int wave, int skinCount, int appVersion);

    // ---- running ----
    void SomeOneIsDead(const DeathReport& report);
    void PlayerHitSth(float damage);
    void PlayerKilledSth(const Instrument& killedInst);
    void EnemyAirForceIsDead() { ++EnemyKilled, ++EnemyFighterKilled; }
    void AllyAirForceIsDead() { ++AllyKilled, ++AllyFighterKilled; }
    void EnemyGroundForceIsDead() { ++EnemyKilled; }
    void AllyGroundForceIsDead() { ++AllyKilled; }
    /// Brings a participant's aircraft back after `delay` seconds at its team's first slot.
    void RespawnOnlineAIAirForce(const Instrument& killedInst, float delay);
    /// The end sequence; a second request for the same mission is ignored.
    void EndMission(END_REASON reason, END_CAM endCam, float delay);
    void CalcKillTable();
    static int CalcMoney4Score(int opUID);
    static int CalcAmmoCount(int missileID);

    /// Seconds of mission time since the set-up (physics steps only).
    double MissionTime() const { return m_time; }
    /// The player's team (0 without a player).
    int PlayerTeam() const;
    bool WaveRequested() const { return m_waveRequested; }

private:
    struct Timed {
        double due;
        std::function<void()> action;
    };
    void After(double seconds, std::function<void()> action);
    void RunDue();
    void StartStrike();
    void CheckOutsideAndAltitude(Player& player);
    void WireCombatHooks();
    void UnwireCombatHooks();
    void Section(MissionSection section, const std::string& data = "");
    int NextId();

    double m_time = 0;
    int m_playerTeam = 0;
    double m_nextOutsideCheck = 0;
    double m_nextWaveCheck = 0;
    double m_readyAt = -1;
    long m_steps = 0;
    bool m_waveRequested = false;
    bool m_strikeStarted = false;
    bool m_set = false;
    int m_deathToken = 0;
    std::vector<Timed> m_timed;
};
