#include "combat/Player.h"

#include "combat/Battlefield.h"
#include "combat/InputControls.h"
#include "combat/PlayerWeapons.h"
#include "combat/SpecialEffects.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameMode.h"
#include "core/TextShaper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>

using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void Player::Awake() {
    Me = this;
    if (!EngineSound) EngineSound = GetComponent<engine::AudioSource>();
    m_shakeToken = SpecialEffects::CamHitNoiseAdded.Subscribe([this](float shake) { CamHitNoiseAdditive += shake; });
    // The evasive roll also lets go of the player's own target.
    PlayerFighters::OnEvadeStarted = [] {
        if (Me) Me->LoseLock();
    };
}

void Player::OnDestroy() {
    SpecialEffects::CamHitNoiseAdded.Unsubscribe(m_shakeToken);
    if (Me == this) {
        Me = nullptr;
        PlayerFighters::OnEvadeStarted = nullptr;
    }
}

float Player::ThrottleFactor(float u, float maxM, float minM) {
    return 1.0f + u * (maxM - minM) / 2.0f + u * u * ((maxM + minM) / 2.0f - 1.0f);
}

float Player::GroundBelow(const Vector3& p) const {
    return Battlefield::GroundY(p.x, p.z);
}

void Player::ResetFromDataBase(const SharedPlayerData& sharedData, const Vector3& position) {
    // The spawn may come before the object has woken (a scene built in one batch); the
    // weapons and the view need the live player now.
    Me = this;
    FighterUID = sharedData.fighter;
    Slot1UID = sharedData.slot1;
    Slot2UID = sharedData.slot2;
    Slot3UID = sharedData.slot3;

    const GameClient* profile = Profile ? Profile() : nullptr;
    int level = 1111; // a fighter bought and never upgraded
    if (profile && FighterUID >= 0 && FighterUID < static_cast<int>(profile->fighters_data.size()))
        if (int l = profile->fighters_data[static_cast<size_t>(FighterUID)].Level.Val(); l != 0) level = l;
    float speed = CommonDB::FighterValue(FighterUID, level, FighterValKind::Speed);
    float health = CommonDB::FighterValue(FighterUID, level, FighterValKind::Health);
    // Without the tables (a scene on its own) the model's own cruise speed and a sturdy airframe stand.
    if (speed <= 0) speed = 300;
    if (health <= 0) health = 100;

    const std::string name = TextShaper::LangFix(profile ? profile->name : sharedData.name);
    PilotRef pilot = MakePilot(name, GameClient::MainId(), sharedData.team, PILOT::Player, AI_MODE::None);
    Instrument::ResetFromDataBase(
        FORCE_KIND::Air, std::move(pilot),
        InstrumentProps::ForPlayer(FighterUID, health * HealthBoost, Slot1UID, Slot2UID, Slot3UID));

    if (PlayerFighters* fs = Fighters.Get()) {
        fs->SetFighterIndex(FighterUID);
        MyFighter = fs->MyFighter;
        // The bank and pitch of the last life do not carry over.
        if (PlayerFighter* f = MyFighter.Get()) fs->transform()->SetLocalRotation(f->InitQuaternion);
    }
    Transform* t = transform();
    t->SetPosition(position);
    // Looking level towards the map's origin; right above it there is no such direction
    // and the zero rotation stays.
    t->SetRotation(Quaternion::identity);
    const Vector3 look(-position.x, 0.0f, -position.z);
    if (look.sqrMagnitude() > 1e-8f) t->SetRotation(Quaternion::LookRotation(look, Vector3::up));
    OldEulerY = t->eulerAngles().y;
    PlayerFighter* f = MyFighter.Get();
    if (f) {
        f->NormalSpeed = speed * SpeedBoost * 0.1f;
        if (f->BladeMaterial) MatBlade = f->BladeMaterial;
        for (const auto& obj : {f->Smoke, f->Fire, f->EngineSpeed})
            if (engine::GameObject* g = obj.Get()) g->SetActive(false);
        for (const auto& trail : f->Trails)
            if (trail) trail->Clear();
    }
    // Nothing of the last life's lock, assist or camera motion carries over.
    LoseLock();
    LockPercent = DFCPercent = DFCPercentUnclamped = DfcRoll = DfcPitch = 0;
    DFCMinDist = 20;
    DFCMaxDist = 150;
    FastCamRoll = CamHitNoiseStatic = CamHitNoiseAdditive = 0;
    DFCFOV = OtherFOV = 1;
    CamDirNoiseEffect = Vector3::zero;
    DesCamDFCRot = t->rotation();
    if (f && f->CamDefaultpos) CamPosFinalLocal = f->CamDefaultpos->localPosition();
    CamDFCPos = DesCamDFCPos = f && !f->CamDFCPoses.empty() && f->CamDFCPoses[0]
                                   ? f->CamDFCPoses[0]->localPosition()
                                   : CamPosFinalLocal;
    gameObject()->SetActive(true);
    UserSpeedMltplyr = 1;
    if (auto* weapons = GetComponent<PlayerWeapons>()) weapons->ResetFromDatabase();
    Spawned.Raise(*this);
}

void Player::RollArcade(float roll) {
    if (PlayerFighters* fs = Fighters.Get())
        fs->transform()->Rotate(Vector3::forward, 4.0f * roll, engine::Space::Self);
}

float Player::LimitPitch(float pitch, float f, float height, float dt) const {
    // The factor reaches 0 at the steepest slope and turns negative beyond it, pushing the nose back.
    if (pitch < 0 && f > 0)
        pitch = pitch * (MaxSlope - f) / MaxSlope;
    else if (pitch > 0 && f < 0)
        pitch = pitch * (f + MaxSlope) / MaxSlope;
    // Above the ceiling a climb is pushed nose-down, harder the higher (up to 50 units) and steeper.
    if (f > 0) pitch = pitch + f * 10.0f * Mathf::Clamp(height - MaxAltitude, 0.0f, 50.0f) * dt;
    return pitch;
}

void Player::PitchArcade(float pitch) {
    PlayerFighter* f = MyFighter.Get();
    Transform* t = transform();
    pitch = LimitPitch(pitch, t->forward().y, t->position().y, engine::Time::fixedDeltaTime);
    const float pitchSpeed = f ? f->PitchChangeSpeed : 10.0f;
    t->RotateAround(t->position(), t->right(), pitch * pitchSpeed);
    if (PlayerFighters* fs = Fighters.Get())
        fs->transform()->Rotate(Vector3::right, pitch * (f ? f->PitchExaggeration : 1.0f) * 0.2f,
                                engine::Space::Self);
}

void Player::MoveControlSurfaces(PlayerFighter& f, const Vector3& oldRight, const Vector3& oldUp) {
    const Transform* ft = Fighters->transform();
    const float e = Vector3::Dot(oldUp, ft->forward());
    const float r = Vector3::Dot(oldRight, ft->up());
    auto deflect = [](const std::vector<PlayerFighter::TransformRef>& parts, const std::vector<Vector3>& rest,
                      float angle) {
        for (size_t i = 0; i < parts.size() && i < rest.size(); ++i)
            if (Transform* p = parts[i].Get()) p->SetLocalEulerAngles(rest[i] + Vector3(0, 0, angle));
    };
    deflect(f.Elevators, f.InitElevatorsLocalRot, e * f.MaxElevatorAngle * 40.0f);
    deflect(f.FlapsL, f.InitFlapsLLocalRot, r * f.MaxFlapsAngle * -40.0f);
    deflect(f.FlapsR, f.InitFlapsRLocalRot, r * f.MaxFlapsAngle * 40.0f);
}

void Player::FixedUpdate() {
    PlayerFighter* f = MyFighter.Get();
    PlayerFighters* fs = Fighters.Get();
    if (!f || !fs || IsDead) return;
    const float dt = engine::Time::fixedDeltaTime;
    // The autopilot only moves the controls; the flight step below is the player's own.
    if (Autopilot) m_autopilot.Drive(*this, dt);
    const float speedAtStart = Speed, normalAtStart = f->NormalSpeed;
    Transform* t = transform();
    Transform* ft = fs->transform();

    // 1. Target search.
    TargetSearch(dt);

    // 2. Throttle.
    const float u = InputControls::UserAccBrake;
    UserSpeedMltplyr = ThrottleFactor(u, MaxSpeedMltplyr, MinSpeedMltplyr);

    // 3. The bank before this step's commands.
    const Vector3 oldRight = ft->right(), oldUp = ft->up();
    float bank = ft->localEulerAngles().z;
    if (bank > 180.0f) bank -= 360.0f;

    // 4. Yaw from bank: a bank to the left turns left; the assist damps it.
    t->RotateAround(t->position(), Vector3::up,
                    -50.0f * dt * bank * f->RollChangeSpeed * (1.0f - 0.7f * DFCPercent));

    // 5. Lock and assist.
    const float assistSpeed = LockAndAssist(dt);

    // 6, 7. Roll and pitch commands.
    RollArcade(dt * DfcRoll * 200.0f + dt * InputControls::RollAmount * 50.0f);
    PitchArcade(dt * DfcPitch * 200.0f + dt * InputControls::PitchAmount * 50.0f);

    // 8. Fast-roll tilt of the model.
    const float k = InputControls::InputMethod == INPUT_METHOD::TouchLook ? 0.75f : 1.5f;
    f->transform()->SetLocalEulerAngles(
        Vector3(0, 0, k * curvFasctCamRollAngle.Evaluate(InputControls::RollFast) * f->RollExaggeration));

    // 9. Camera follow.
    CameraFollow(dt);

    // 10. Self-levelling.
    ft->SetLocalRotation(Quaternion::Slerp(ft->localRotation(), f->InitQuaternion, 2.0f * dt));

    // 11. Control surfaces follow how far the model turned this step.
    MoveControlSurfaces(*f, oldRight, oldUp);

    // 12. Propeller.
    if (Transform* blade = f->RotatingBlade.Get()) {
        blade->Rotate(Vector3::forward, dt * RotatingBladeSpeed, engine::Space::Self);
        if (MatBlade) MatBlade->color = engine::Color(1, 1, 1, m_cosmetic.Value01());
    }

    // 13. Afterburner at more than half throttle; exactly half leaves it as it is.
    if (engine::GameObject* ab = f->EngineSpeed.Get()) {
        if (u < 0.5f)
            ab->SetActive(false);
        else if (u > 0.5f)
            ab->SetActive(true);
    }

    // 14. Speed streaks show above cruise speed.
    if (engine::ParticleSystem* streaks = effSpeed.Get())
        streaks->startColor =
            engine::Color(1, 1, 1, f->NormalSpeed > 0 ? Speed / f->NormalSpeed - 1.0f : 0.0f);

    // 15. Bomb marker where a bomb released now would land.
    if (Transform* marker = BombIndicator.Get()) {
        const Vector3 p = t->position(), fwd = t->forward();
        const float g = GroundBelow(p);
        const float fall = BombGravity != 0 ? std::sqrt(2.0f * std::fabs((p.y - g) / BombGravity)) : 0.0f;
        marker->SetPosition(Vector3(p.x + fall * Speed * fwd.x, g, p.z + fall * Speed * fwd.z));
    }

    // 16. Speed and position, only while the fight is on.
    const GameMODE mode = GameModeState::Current;
    if (mode == GameMODE::StrikeBegining || mode == GameMODE::Strike) {
        const float target = f->NormalSpeed * assistSpeed * UserSpeedMltplyr;
        Acceleration = std::min(f->Acceleration, std::max(-f->BrakeAcc, target - Speed));
        Speed = Speed + dt * Acceleration;
        t->SetPosition(t->position() + t->forward() * (dt * Speed));
    }

    // 17. Engine note.
    if (engine::AudioSource* s = EngineSound.Get())
        s->pitch = 0.7f + 0.3f * (normalAtStart > 0 ? speedAtStart / normalAtStart : 0.0f);

    // 18. Cockpit sway.
    if (engine::GameObject* cockpit = CockpitPlane.Get())
        cockpit->transform()->SetLocalPosition(
            Vector3(Mathf::Clamp(InputControls::RollAmount, -0.5f, 0.5f) * CockpitMovement,
                    Mathf::Clamp(InputControls::PitchAmount, -0.5f, 0.5f) * CockpitMovement, 0.76f));
}

void Player::ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) {
    Instrument::ApplyDamage(hitter, hitterIns, damage, missileIndex);
    PlayerFighter* f = MyFighter.Get();
    if (!f) return;
    const float max = MyAIProps.MaxHitpoint;
    if (Hitpoint < 0.5f * max) {
        engine::GameObject* smoke = f->Smoke.Get();
        if (smoke && !smoke->activeSelf()) {
            smoke->SetActive(true);
            const GameClient* profile = Profile ? Profile() : nullptr;
            const size_t fix = static_cast<size_t>(CommonDB::EqFixId);
            if (profile && fix < profile->ammo_data.size() && profile->ammo_data[fix].Ammo.Val() > 0)
                RepairOffered.Raise(*this);
        }
        if (Hitpoint < 0.25f * max)
            if (engine::GameObject* fire = f->Fire.Get(); fire && !fire->activeSelf()) fire->SetActive(true);
    }
}

void Player::Repair() {
    Hitpoint = MyAIProps.MaxHitpoint;
    if (PlayerFighter* f = MyFighter.Get())
        for (const auto& obj : {f->Smoke, f->Fire})
            if (engine::GameObject* g = obj.Get()) g->SetActive(false);
}

void Player::OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) {
    // The view stays where the fighter blew up.
    if (engine::Camera* cam = PlayerCamera.Get())
        if (cam->transform()->IsChildOf(transform()))
            cam->transform()->SetParent(transform()->parent(), true);
    Instrument::OnDead(killer, killerIns, missileIndex);
    if (SpecialEffects* fx = SpecialEffects::Me)
        fx->ShowFXOn(SpecialEffects::EffectName::ExplosionBigPlayer, transform());
    gameObject()->SetActive(false);
}
