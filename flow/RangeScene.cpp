/*
 * Builds a flying range that can be opened on its own or through the game, with the player's
 * fighter, optional target dummies, a chase camera and the flight controls. BuildRangeScene puts
 * the level together inside a World::Batch and spawns the player only after the batch has closed,
 * because the spawn relies on hooks that RangeDirector::Awake installs. From then on the director
 * runs the range: it refills energy, kills a fighter that touches the ground, and queues each
 * death of its own units for a later respawn. The profile and armoury are file-wide statics
 * reached through those hooks, and OnDestroy takes the hooks down again.
 */
#include "flow/RangeScene.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Levels.h"

#include "combat/AbstractMissile.h"
#include "combat/Battlefield.h"
#include "combat/CombatEffects.h"
#include "combat/InputControls.h"
#include "combat/PlayerBuilder.h"
#include "combat/PlayerCockpit.h"
#include "combat/PlayerWeapons.h"
#include "combat/SpecialEffects.h"
#include "content/models/Effects.h"
#include "content/models/Fighters.h"
#include "content/models/TerrainGen.h"
#include "content/models/Units.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/SharedPlayerData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "ui/Screens.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace flow {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The profile of a range opened on its own, without the game's start-up.
std::unique_ptr<GameClient> s_ownProfile;

// The running game's client has priority on every call; the range's own profile is made at the
// first call that finds none and then kept. The pointer stays owned by GameManager or by this
// file, so callers must not delete it.
GameClient* RangeProfile() {
    if (GameManager::Client) return GameManager::Client.get();
    if (!s_ownProfile) {
        s_ownProfile = std::make_unique<GameClient>(false);
        // The stored profile when there is one; a new player's otherwise (nothing is written).
        if (engine::Prefs::HasKey(GameClient::kClientDataKey) && !s_ownProfile->LoadFromPrefs())
            s_ownProfile = std::make_unique<GameClient>(false);
    }
    return s_ownProfile.get();
}

// The range fires practice rounds: a copy of the profile's stock, topped up, so
// shooting at dummies never spends the player's real ammunition.
std::unique_ptr<GameClient> s_armoury;
// Ammunition row that SpawnPlayer fits in the third slot when the profile has none there.
constexpr int kPracticeMissile = 10;

// Replaces the current armoury, so a pointer from an earlier call is dead afterwards. Only the
// ammunition list is copied from the profile; the profile itself is never written.
GameClient* RangeArmoury(const SharedPlayerData& record) {
    const GameClient* profile = RangeProfile();
    s_armoury = std::make_unique<GameClient>(true);
    if (profile) s_armoury->ammo_data = profile->ammo_data;
    // Gives every row below kAmmoCount an entry even when the profile's list is shorter or there
    // is no profile, which the indexing below depends on.
    s_armoury->ammo_data.resize(GameClient::kAmmoCount);
    const std::pair<int, int> rounds[] = {{record.slot1, 600}, {record.slot2, 40}, {record.slot3, 40}};
    for (auto [row, count] : rounds)
        if (row >= 0 && row < GameClient::kAmmoCount) {
            // Tops up and never reduces: a second slot holding 25 rounds goes to 40, while a first
            // slot holding 900 keeps 900. A slot of -1 means no row and is skipped by the range
            // check.
            SafeInt& stock = s_armoury->ammo_data[static_cast<size_t>(row)].Ammo;
            stock = std::max(stock.Val(), count);
        }
    return s_armoury.get();
}

// The surface a unit can stand on or crash into: the higher of terrain and water. On a level
// without water the -1e9 loses every comparison, so the terrain height comes back unchanged.
float GroundAt(int level, float x, float z) {
    return std::max(content::TerrainHeightAt(level, x, z),
                    content::HasWater(level) ? content::WaterLevel(level) : -1e9f);
}

struct DummySpot {
    // Selects the builder that model indexes: fighters when true, ground units when false. The
    // model number also sets the dummy's heading.
    bool air;
    int model;
    // The middle value is used for air dummies only; ground dummies are placed directly on the
    // surface.
    Vector3 at; // x, height over the ground, z
};
// Along the spawn's line of flight towards the origin, some off to the sides.
constexpr DummySpot kDummies[] = {
    {true, 3, {-30, 72, -470}}, {true, 5, {45, 85, -360}},  {true, 7, {0, 60, -220}},
    {true, 9, {-140, 95, -60}}, {true, 2, {170, 75, 90}},   {false, 0, {-25, 0, -420}},
    {false, 1, {35, 0, -330}},  {false, 2, {-70, 0, -180}}, {false, 3, {90, 0, -40}},
};


// Compares the row with what the player carries at this moment. The negative test has to come
// first: FixedUpdate passes -1 for a crash, and an empty slot could hold the same value and be
// named instead.
const char* WeaponName(int ammoRow) {
    if (ammoRow < 0) return "ground";
    if (ammoRow == Player::Slot1UID) return "gun";
    if (ammoRow == Player::Slot2UID) return "bomb";
    if (ammoRow == Player::Slot3UID) return "missile";
    return "other";
}

void TraceRange(const std::string& line) {
    if (engine::Trace::On("range")) engine::Trace::Print("range", line);
}

// One copy of every combat effect, hidden, for SpecialEffects to spawn from.
void BuildSpecialEffects() {
    GameObject* host = GameObject::Create("SpecialEffects");
    auto* fx = host->AddComponent<SpecialEffects>();
    for (int i = 0; i < SpecialEffects::kEffectCount; ++i) {
        // The same index is read as an EffectKind here and as an EffectName below, so the two
        // enums must keep the same order or effects would be swapped.
        GameObject* t = content::BuildEffect(static_cast<content::EffectKind>(i), host);
        t->AddComponent<SpecialEffectSample>();
        t->SetActive(false);
        fx->TemplateOf(static_cast<EffectName>(i)) = t;
    }
}

} // namespace

// The base class takes the hit first, so the damage effects are refreshed from the state after it.
void RangeDummy::ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) {
    Instrument::ApplyDamage(hitter, hitterIns, damage, missileIndex);
    if (auto* fx = GetComponent<DamageEffects>()) fx->Refresh(*this);
}

void RangeDummy::OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) {
    if (SpecialEffects* fx = SpecialEffects::Me)
        fx->ShowFXOn(Kind == FORCE_KIND::Air ? EffectName::ExplosionBig : EffectName::ExplosionHuge, transform());
    Instrument::OnDead(killer, killerIns, missileIndex);
}

// Reuses the pilot and properties the dummy already holds and leaves its position alone, so it
// returns where it stood. Smoke and fire are hidden before the object is shown again.
void RangeDummy::Respawn() {
    ResetFromDataBase(Kind, MyPilot, MyAIProps);
    if (auto* fx = GetComponent<DamageEffects>()) fx->HideAll();
    gameObject()->SetActive(true);
}

void RangeFarCamera::LateUpdate() {
    const Player* p = Player::Me;
    if (!p || !p->gameObject()->activeInHierarchy()) return;
    const engine::Transform* pt = p->transform();
    // Level with the world, so the long lens reads the fighter's turns and climbs.
    Vector3 fwd = pt->forward();
    fwd.y = 0;
    // A fighter pointing straight up or down has almost no level part left, and normalizing that
    // would give no usable direction, so world forward stands in.
    if (fwd.sqrMagnitude() < 1e-6f) fwd = Vector3::forward;
    fwd = fwd.normalized();
    // With up (0,1,0) and forward (0,0,1) this gives (1,0,0), so a positive Offset.x lies to the
    // fighter's right.
    const Vector3 right = Vector3::Cross(Vector3::up, fwd);
    const Vector3 want = pt->position() + right * Offset.x + Vector3::up * Offset.y + fwd * Offset.z;
    // Share of the remaining distance covered in this frame: a rate of 2 at 0.02 s gives 0.04. The
    // clamp keeps a long frame from overshooting the wanted point.
    const float k = engine::Mathf::Clamp01(FollowRate * engine::Time::deltaTime);
    // The first frame jumps straight to the wanted point instead of gliding in from wherever the
    // camera was created.
    m_at = m_placed ? Vector3::Lerp(m_at, want, k) : want;
    m_placed = true;
    transform()->SetPosition(m_at);
    transform()->LookAt(pt->position());
}

// Installs the static hooks and event subscriptions through which the player and weapons reach
// this range. Whatever is added here needs its counterpart in OnDestroy.
void RangeDirector::Awake() {
    Me = this;
    // Gives null until the first SpawnPlayer has built the armoury.
    PlayerWeapons::Profile = [] { return s_armoury.get(); };
    m_lockToken = Player::LockCompleted.Subscribe([](Player&, Instrument& target) {
        TraceRange("lock complete on " + target.gameObject()->name);
    });
    m_launchToken = PlayerWeapons::Launched.Subscribe([](AbstractMissile& m) {
        // Anything not launched from the second slot's row is traced as a missile.
        const bool bomb = m.MissileID == Player::Slot2UID;
        Instrument* goal = m.GoalBody.Get();
        TraceRange(std::string(bomb ? "bomb dropped" : "missile fired") +
                   (bomb ? "" : goal ? " guided at " + goal->gameObject()->name : " unguided"));
    });
    PlayerFighters::GetEnergy = [] { return Me ? Me->Energy : 1.0f; };
    PlayerFighters::SetEnergy = [](float e) {
        if (Me) Me->Energy = e;
    };
    Player::Profile = [] { return RangeProfile(); };
    // This handler captures the director itself, so it must be unsubscribed before the director
    // goes away.
    m_deathToken = Instrument::Died.Subscribe([this](const DeathReport& r) {
        Instrument* killed = r.KilledIns.Get();
        if (!killed) return;
        const bool isPlayer = killed == ThePlayer.Get();
        // Units that are not the range's own come back their own way.
        if (!isPlayer && std::find(Dummies.begin(), Dummies.end(), engine::Handle<Instrument>(killed)) == Dummies.end())
            return;
        TraceRange("kill " + killed->gameObject()->name + " by " + (r.KillerIns.Get() == ThePlayer.Get() ? "player" : "range") +
                   " " + WeaponName(r.missileIndex));
        // The player's own death hides its fighter; a dummy is hidden here.
        if (!isPlayer) killed->gameObject()->SetActive(false);
        // Stores a due time on the director's own clock: a death at 12 s with a delay of 5 s comes
        // due at 17 s. FixedUpdate works the queue off.
        m_respawns.push_back({r.KilledIns, m_clock + (isPlayer ? PlayerRespawnDelay : DummyRespawnDelay)});
    });
}

void RangeDirector::OnDestroy() {
    Instrument::Died.Unsubscribe(m_deathToken);
    Player::LockCompleted.Unsubscribe(m_lockToken);
    PlayerWeapons::Launched.Unsubscribe(m_launchToken);
    // The statics are cleared only while this director is still the current one; if another has
    // taken over in Awake, its hooks and armoury must survive.
    if (Me == this) {
        Me = nullptr;
        PlayerFighters::GetEnergy = nullptr;
        PlayerFighters::SetEnergy = nullptr;
        Player::Profile = nullptr;
        PlayerWeapons::Profile = nullptr;
        s_armoury.reset();
        Battlefield::Reset();
    }
}

Vector3 RangeDirector::SpawnPosition() const {
    return Vector3(SpawnPoint.x, GroundAt(Level, SpawnPoint.x, SpawnPoint.z) + SpawnHeight, SpawnPoint.z);
}

// Serves both the first spawn and every respawn. The record is a local copy, so the corrections to
// fighter and missile slot do not reach the profile.
void RangeDirector::SpawnPlayer() {
    Player* p = ThePlayer.Get();
    if (!p) return;
    const GameClient* profile = RangeProfile();
    SharedPlayerData record = profile ? SharedPlayerData::FromProfile(*profile) : SharedPlayerData();
    const int models = static_cast<int>(p->Fighters ? p->Fighters->Fighters.size() : 0);
    // An index outside the built models falls back to the first fighter.
    if (record.fighter < 0 || record.fighter >= models) record.fighter = 0;
    // A profile without a missile fitted still practises with the first one.
    if (record.slot3 < 0) record.slot3 = kPracticeMissile;
    // Runs after the missile slot is settled, so the practice row gets its rounds too. The armoury
    // is built once per range, so a respawn does not top it up again.
    if (!s_armoury) RangeArmoury(record);
    p->ResetFromDataBase(record, SpawnPosition());
    InputControls::ClearAll();
    Player::SetCamView(CameraView::PlayerPref);
}

void RangeDirector::Update() {
    if (InputControls::CameraButtonPressed && ThePlayer && ThePlayer->gameObject()->activeSelf())
        Player::SetCamView(Player::NextView(Player::CamView));
}

void RangeDirector::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime;
    m_clock += dt;
    // EnergyAdd is a gain per second, and the store stops at 1: at 0.1 per second, 0.5 is full
    // again after 5 s.
    Energy = std::min(1.0f, Energy + EnergyAdd * dt);
    // Flying into the ground ends the life, as in a mission.
    if (Player* p = ThePlayer.Get(); p && !p->IsDead && p->gameObject()->activeSelf()) {
        const Vector3 at = p->transform()->position();
        // Half a metre above the surface already counts as a crash. No killer and weapon -1 mark
        // it as the ground's doing, and the IsDead test above keeps it from being repeated on each
        // step.
        if (at.y < GroundAt(Level, at.x, at.z) + 0.5f) p->Kill(nullptr, nullptr, -1);
    }
    // Once a second of game time: how the fighter flies (trace "flight").
    if (engine::Trace::On("flight") && (engine::Time::fixedStepCount % 50) == 0)
        if (Player* p = ThePlayer.Get(); p && p->gameObject()->activeSelf()) {
            const Vector3 at = p->transform()->position(), f = p->transform()->forward();
            char line[160];
            std::snprintf(line, sizeof line,
                          "speed=%.2f normal=%.2f pos=(%.1f,%.1f,%.1f) fwd=(%.3f,%.3f,%.3f) hp=%.0f lock=%.2f mag=%d",
                          p->Speed, p->MyFighter ? p->MyFighter->NormalSpeed : 0.0f, at.x, at.y, at.z, f.x,
                          f.y, f.z, p->Hitpoint.Val(), p->LockPercent,
                          PlayerWeapons::Me ? PlayerWeapons::Me->Magazine : 0);
            engine::Trace::Print("flight", line);
        }
    // The index moves on only past entries that are not due, since erasing shifts the next one
    // into place. With due times 17 and 20 at clock 18, the first is erased and the second is then
    // checked at the same index.
    for (size_t i = 0; i < m_respawns.size();) {
        if (m_respawns[i].due > m_clock) {
            ++i;
            continue;
        }
        Instrument* unit = m_respawns[i].unit.Get();
        m_respawns.erase(m_respawns.begin() + static_cast<std::ptrdiff_t>(i));
        // The unit may have been destroyed while it waited; its entry is already gone, so nothing
        // is left to do.
        if (!unit) continue;
        if (unit == ThePlayer.Get()) {
            SpawnPlayer();
        } else if (auto* dummy = dynamic_cast<RangeDummy*>(unit)) {
            dummy->Respawn();
        }
    }
}

engine::GameObject* BuildFlightControls() {
    GameObject* controlsObj = GameObject::Create("InputControls");
    auto* controls = controlsObj->AddComponent<InputControls>();
    controls->Tilt = controlsObj->AddComponent<Accelometer>();
    auto* look = GameObject::Create("LookTouch", controlsObj)->AddComponent<GUILookTouchPad>();
    look->Smoothing = 3;
    controls->LookTouch = look;
    controls->JoyTouch = GameObject::Create("JoyTouch", controlsObj)->AddComponent<GUIMoveTouchPad>();
    InputControls::DefaultMethod = INPUT_METHOD::GamePad;
    return controlsObj;
}

// The returned director belongs to its scene object. Its player has already been spawned, so a
// caller can add to the range straight away.
RangeDirector* BuildRangeScene(const RangeOptions& options) {
    // The tables, when the range opens before the game's start-up loaded them.
    if (CommonDB::Fighters.empty())
        if (auto text = CommonDB::BuiltInText()) CommonDB::LoadInfo(*text);
    RangeDirector* director = nullptr;
    {
        engine::World::Batch batch;
        LevelOptions o;
        o.preview = false;
        const int level = options.level;
        LevelScene scene = BuildLevel(level, o);
        scene.camera->fieldOfView = 65;
        scene.camera->nearClipPlane = 0.3f;

        BuildFlightControls();

        director = GameObject::Create("RangeDirector")->AddComponent<RangeDirector>();
        director->Level = level;
        // Battlefield::TerrainY is static and can outlive the level, so it holds a handle rather
        // than a pointer. Once the manager is gone, heights come from the terrain generator.
        engine::Handle<LevelManager> lm = scene.manager;
        Player::MaxAltitude = scene.manager->MaxAltitude;
        Battlefield::TerrainY = [lm, level](float x, float z) {
            return lm ? lm->TerrainY(Vector3(x, 0, z)) : content::TerrainHeightAt(level, x, z);
        };

        BuildSpecialEffects();
        Player* player = BuildPlayer();
        player->PlayerCamera = scene.camera;
        // The turn value follows the heading change, so the chase view swings out in turns.
        player->FastCamRollYAngle = 3;
        player->CockpitPlane = BuildCockpitOverlay(scene.camera->gameObject(), player->NormalCockpitFOV,
                                                   scene.camera->aspect());
        GameObject* far = GameObject::Create("FarCamera");
        far->AddComponent<RangeFarCamera>();
        far->SetActive(false);
        player->FarAnimTrans = far->transform();
        director->ThePlayer = player;
        Battlefield::LocalPlayer = player;

        for (const DummySpot& d : kDummies) {
            if (!options.dummies) break;
            const float ground = GroundAt(level, d.at.x, d.at.z);
            GameObject* root = nullptr;
            std::vector<DamageEffects::Stage> stages;
            SparkPositions* sparks = nullptr;
            if (d.air) {
                content::FighterRig rig = content::BuildFighter(d.model);
                root = rig.root;
                root->transform()->SetPositionAndRotation(Vector3(d.at.x, ground + d.at.y, d.at.z),
                                                          Quaternion::Euler(0, 180.0f + 25.0f * d.model, 0));
                stages = {{0.5f, rig.smoke}, {0.25f, rig.fire}};
                sparks = root->AddComponent<SparkPositions>();
                for (engine::Transform* at : rig.sparkPositions) sparks->Positions.emplace_back(at);
            } else {
                content::GroundUnitRig rig = content::BuildGroundUnit(d.model);
                root = rig.root;
                root->transform()->SetPositionAndRotation(Vector3(d.at.x, ground, d.at.z),
                                                          Quaternion::Euler(0, 40.0f * d.model, 0));
                stages = {{0.65f, rig.effHalfLife}, {0.35f, rig.effMoreLife}};
            }
            root->AddComponent<DamageEffects>()->Stages = stages;
            // The list's size before this dummy is added numbers both its name and its pilot id,
            // so the two agree. Counting runs on across kinds: after five air dummies, 0 to 4,
            // comes "Ground Dummy 5".
            root->name = std::string(d.air ? "Air Dummy " : "Ground Dummy ") +
                         std::to_string(director->Dummies.size());
            auto* unit = root->AddComponent<RangeDummy>();
            InstrumentProps props;
            props.UID = d.model;
            props.MaxHitpoint = d.air ? 60.0f : 120.0f;
            unit->ResetFromDataBase(
                d.air ? FORCE_KIND::Air : FORCE_KIND::Ground,
                MakePilot(root->name, "dummy-" + std::to_string(director->Dummies.size()), 1, PILOT::AI),
                props);
            // Being in this list is what makes the director hide and respawn a unit; deaths of
            // units outside it, other than the player, are ignored.
            director->Dummies.emplace_back(unit);
            (d.air ? Battlefield::AIAirForces : Battlefield::AIGroundForces).emplace_back(unit);
        }

    }
    // After the batch: every part has woken, as at a mission's first spawn.
    GameManager::SetMode(GameMODE::Strike);
    InputControls::Initialize();
    ui::ShowStrikeHud();
    director->SpawnPlayer();
    return director;
}

void RegisterRangeScene() {
    engine::SceneManager::Register("Range", [] { BuildRangeScene(); });
}

} // namespace flow
