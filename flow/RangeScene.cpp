#include "flow/RangeScene.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Levels.h"

#include "combat/Battlefield.h"
#include "combat/InputControls.h"
#include "combat/PlayerBuilder.h"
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

const GameClient* RangeProfile() {
    if (GameManager::Client) return GameManager::Client.get();
    if (!s_ownProfile) {
        s_ownProfile = std::make_unique<GameClient>(false);
        // The stored profile when there is one; a new player's otherwise (nothing is written).
        if (engine::Prefs::HasKey(GameClient::kClientDataKey) && !s_ownProfile->LoadFromPrefs())
            s_ownProfile = std::make_unique<GameClient>(false);
    }
    return s_ownProfile.get();
}

float GroundAt(int level, float x, float z) {
    return std::max(content::TerrainHeightAt(level, x, z),
                    content::HasWater(level) ? content::WaterLevel(level) : -1e9f);
}

struct DummySpot {
    bool air;
    int model;
    Vector3 at; // x, height over the ground, z
};
// Along the spawn's line of flight towards the origin, some off to the sides.
constexpr DummySpot kDummies[] = {
    {true, 3, {-30, 72, -470}}, {true, 5, {45, 85, -360}},  {true, 7, {0, 60, -220}},
    {true, 9, {-140, 95, -60}}, {true, 2, {170, 75, 90}},   {false, 0, {-25, 0, -420}},
    {false, 1, {35, 0, -330}},  {false, 2, {-70, 0, -180}}, {false, 3, {90, 0, -40}},
};

} // namespace

void RangeDirector::Awake() {
    Me = this;
    PlayerFighters::GetEnergy = [] { return Me ? Me->Energy : 1.0f; };
    PlayerFighters::SetEnergy = [](float e) {
        if (Me) Me->Energy = e;
    };
    Player::Profile = [] { return RangeProfile(); };
    m_deathToken = Instrument::Died.Subscribe([this](const DeathReport& r) {
        Instrument* killed = r.KilledIns.Get();
        if (!killed) return;
        const bool isPlayer = killed == ThePlayer.Get();
        // Units that are not the range's own come back their own way.
        if (!isPlayer && std::find(Dummies.begin(), Dummies.end(), engine::Handle<Instrument>(killed)) == Dummies.end())
            return;
        // The player's own death hides its fighter; a dummy is hidden here.
        if (!isPlayer) killed->gameObject()->SetActive(false);
        m_respawns.push_back({r.KilledIns, m_clock + (isPlayer ? PlayerRespawnDelay : DummyRespawnDelay)});
    });
}

void RangeDirector::OnDestroy() {
    Instrument::Died.Unsubscribe(m_deathToken);
    if (Me == this) {
        Me = nullptr;
        PlayerFighters::GetEnergy = nullptr;
        PlayerFighters::SetEnergy = nullptr;
        Player::Profile = nullptr;
        Battlefield::Reset();
    }
}

Vector3 RangeDirector::SpawnPosition() const {
    return Vector3(SpawnPoint.x, GroundAt(Level, SpawnPoint.x, SpawnPoint.z) + SpawnHeight, SpawnPoint.z);
}

void RangeDirector::SpawnPlayer() {
    Player* p = ThePlayer.Get();
    if (!p) return;
    const GameClient* profile = RangeProfile();
    SharedPlayerData record = profile ? SharedPlayerData::FromProfile(*profile) : SharedPlayerData();
    const int models = static_cast<int>(p->Fighters ? p->Fighters->Fighters.size() : 0);
    if (record.fighter < 0 || record.fighter >= models) record.fighter = 0;
    p->ResetFromDataBase(record, SpawnPosition());
    InputControls::ClearAll();
}

void RangeDirector::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime;
    m_clock += dt;
    Energy = std::min(1.0f, Energy + EnergyAdd * dt);
    // Flying into the ground ends the life, as in a mission.
    if (Player* p = ThePlayer.Get(); p && !p->IsDead && p->gameObject()->activeSelf()) {
        const Vector3 at = p->transform()->position();
        if (at.y < GroundAt(Level, at.x, at.z) + 0.5f) p->Kill(nullptr, nullptr, -1);
    }
    // Once a second of game time: how the fighter flies (trace "flight").
    if (engine::Trace::On("flight") && (engine::Time::fixedStepCount % 50) == 0)
        if (Player* p = ThePlayer.Get(); p && p->gameObject()->activeSelf()) {
            const Vector3 at = p->transform()->position(), f = p->transform()->forward();
            char line[160];
            std::snprintf(line, sizeof line,
                          "speed=%.2f normal=%.2f pos=(%.1f,%.1f,%.1f) fwd=(%.3f,%.3f,%.3f) hp=%.0f",
                          p->Speed, p->MyFighter ? p->MyFighter->NormalSpeed : 0.0f, at.x, at.y, at.z, f.x,
                          f.y, f.z, p->Hitpoint.Val());
            engine::Trace::Print("flight", line);
        }
    for (size_t i = 0; i < m_respawns.size();) {
        if (m_respawns[i].due > m_clock) {
            ++i;
            continue;
        }
        Instrument* unit = m_respawns[i].unit.Get();
        m_respawns.erase(m_respawns.begin() + static_cast<std::ptrdiff_t>(i));
        if (!unit) continue;
        if (unit == ThePlayer.Get()) {
            SpawnPlayer();
        } else {
            unit->ResetFromDataBase(unit->Kind, unit->MyPilot, unit->MyAIProps);
            unit->gameObject()->SetActive(true);
        }
    }
}

void RangeCamera::LateUpdate() {
    engine::Camera* cam = Cam.Get();
    Player* p = Player::Me;
    if (!cam || !p || !p->gameObject()->activeInHierarchy()) return;
    if (InputControls::CameraButtonPressed) View = (View + 1) % 3;
    const engine::Transform* pt = p->transform();
    // The view banks with a share of the model's bank, so turns read as turns.
    Quaternion bank = Quaternion::identity;
    if (PlayerFighters* fs = p->Fighters.Get())
        bank = Quaternion::Slerp(Quaternion::identity, fs->transform()->localRotation(), 0.35f);
    const Quaternion want = pt->rotation() * bank;
    const float k = engine::Mathf::Clamp01(FollowRate * engine::Time::deltaTime);
    engine::Transform* ct = cam->transform();
    // The follow lags the fighter's turns; the look-down below is not fed back into it.
    m_rot = m_placed ? Quaternion::Slerp(m_rot, want, k) : want;
    m_placed = true;
    Quaternion rot = m_rot;
    const Vector3 offsets[3] = {{0, 4.2f, -15.0f}, {0, 11.0f, -38.0f}, {0, 1.1f, 2.6f}};
    if (View == 2)
        rot =
            pt->rotation() * (p->Fighters ? p->Fighters->transform()->localRotation() : Quaternion::identity);
    ct->SetPositionAndRotation(pt->position() + rot * offsets[View], rot);
    // Look a little down on the fighter in the chase views.
    if (View != 2) ct->LookAt(pt->position() + rot * Vector3(0, 1.2f, 22.0f), rot * Vector3::up);
}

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

        GameObject* controlsObj = GameObject::Create("InputControls");
        auto* controls = controlsObj->AddComponent<InputControls>();
        controls->Tilt = controlsObj->AddComponent<Accelometer>();
        auto* look = GameObject::Create("LookTouch", controlsObj)->AddComponent<GUILookTouchPad>();
        look->Smoothing = 3;
        controls->LookTouch = look;
        controls->JoyTouch = GameObject::Create("JoyTouch", controlsObj)->AddComponent<GUIMoveTouchPad>();
        // On the desktop the keys and a pad steer unless the settings or the bindings pick another way.
        InputControls::DefaultMethod = INPUT_METHOD::GamePad;

        director = GameObject::Create("RangeDirector")->AddComponent<RangeDirector>();
        director->Level = level;
        engine::Handle<LevelManager> lm = scene.manager;
        Player::MaxAltitude = scene.manager->MaxAltitude;
        Battlefield::TerrainY = [lm, level](float x, float z) {
            return lm ? lm->TerrainY(Vector3(x, 0, z)) : content::TerrainHeightAt(level, x, z);
        };

        Player* player = BuildPlayer();
        player->PlayerCamera = scene.camera;
        director->ThePlayer = player;
        Battlefield::LocalPlayer = player;

        for (const DummySpot& d : kDummies) {
            if (!options.dummies) break;
            const float ground = GroundAt(level, d.at.x, d.at.z);
            GameObject* root = nullptr;
            if (d.air) {
                content::FighterRig rig = content::BuildFighter(d.model);
                root = rig.root;
                root->transform()->SetPositionAndRotation(Vector3(d.at.x, ground + d.at.y, d.at.z),
                                                          Quaternion::Euler(0, 180.0f + 25.0f * d.model, 0));
            } else {
                content::GroundUnitRig rig = content::BuildGroundUnit(d.model);
                root = rig.root;
                root->transform()->SetPositionAndRotation(Vector3(d.at.x, ground, d.at.z),
                                                          Quaternion::Euler(0, 40.0f * d.model, 0));
            }
            root->name = std::string(d.air ? "Air Dummy " : "Ground Dummy ") +
                         std::to_string(director->Dummies.size());
            auto* unit = root->AddComponent<Instrument>();
            InstrumentProps props;
            props.UID = d.model;
            props.MaxHitpoint = d.air ? 60.0f : 120.0f;
            unit->ResetFromDataBase(
                d.air ? FORCE_KIND::Air : FORCE_KIND::Ground,
                MakePilot(root->name, "dummy-" + std::to_string(director->Dummies.size()), 1, PILOT::AI),
                props);
            director->Dummies.emplace_back(unit);
            (d.air ? Battlefield::AIAirForces : Battlefield::AIGroundForces).emplace_back(unit);
        }

        auto* follow = scene.camera->gameObject()->AddComponent<RangeCamera>();
        follow->Cam = scene.camera;
    }
    // After the batch: every part has woken, as at a mission's first spawn.
    GameManager::SetMode(GameMODE::Strike);
    InputControls::Initialize();
    director->SpawnPlayer();
    return director;
}

void RegisterRangeScene() {
    engine::SceneManager::Register("Range", [] { BuildRangeScene(); });
}

} // namespace flow
