// The player's views: cockpit, behind the fighter, the far rig and the free
// inspector. The physics step moves the camera's own values (turn value, sway,
// shake, field of view, the third-person point); after every frame they place the
// camera. Nothing here feeds back into the flight.
#include "combat/Battlefield.h"
#include "combat/FreeInspectorCamera.h"
#include "combat/FxRandom.h"
#include "combat/InputControls.h"
#include "combat/Player.h"

#include "core/GameMode.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

#include <cmath>

using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The sway curves loop over their last key's time.
float Looped(const engine::AnimationCurve& curve, float t) {
    // An empty curve has no last key to read, so it counts as no sway.
    if (curve.length() == 0) return 0.0f;
    const float period = curve.keys().back().time;
    // With a last key at 4 seconds, time 9.5 reads the curve at 1.5. A period of zero skips the
    // wrap, which would divide by it.
    return curve.Evaluate(period > 0 ? Mathf::Repeat(t, period) : t);
}

void Attach(engine::Camera& cam, Transform* anchor, const Vector3& localPosition) {
    Transform* ct = cam.transform();
    ct->SetParent(anchor, false);
    ct->SetLocalPosition(localPosition);
    ct->SetLocalRotation(Quaternion::identity);
}

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

} // namespace

// Cycles through three views; the far camera, the free inspector and the stored preference all
// lead back to the cockpit.
CameraView Player::NextView(CameraView v) {
    switch (v) {
    case CameraView::Cockpit: return CameraView::ThirdPerson;
    case CameraView::ThirdPerson: return CameraView::FarCamera;
    default: return CameraView::Cockpit;
    }
}

void Player::SetCamView(CameraView v) {
    const int value = static_cast<int>(v);
    // Larger values are shown without replacing the remembered preference.
    if (value <= 9) {
        VeltraAnalytics::SetTag(kCamViewTag, value);
        PlayerPrefCamera = value;
    }
    CamView = v;
    if (v == CameraView::PlayerPref) {
        // The preference is resolved in three steps: the value in memory, the stored tag, then
        // third person. A value other than 1 or 2 is passed over at each step.
        if (PlayerPrefCamera != 1 && PlayerPrefCamera != 2)
            PlayerPrefCamera = VeltraAnalytics::GetTag<int>(kCamViewTag, static_cast<int>(CameraView::ThirdPerson));
        if (PlayerPrefCamera != 1 && PlayerPrefCamera != 2) PlayerPrefCamera = static_cast<int>(CameraView::ThirdPerson);
        CamView = static_cast<CameraView>(PlayerPrefCamera);
    }
    // With no player yet, the choice is just kept until a later ApplyView.
    if (Me) Me->ApplyView();
}

// Switches everything view-specific off first and then turns on what the current view needs, so
// views can follow each other in any order. Call it again after the fighter changes: the cockpit
// case reads its model, eye height and texture here.
void Player::ApplyView() {
    engine::Camera* cam = PlayerCamera.Get();
    if (!cam) return;
    // Out from under whatever is hidden next, so the camera itself never goes dark.
    cam->transform()->SetParent(transform()->parent(), true);
    cam->SetEnabled(true);
    Show(CockpitPlane.Get(), false);
    if (Transform* far = FarAnimTrans.Get()) Show(far->gameObject(), false);
    if (engine::Camera* fc = FighterCamera.Get()) fc->SetEnabled(false);
    if (FreeInspectorCamera* free = FreeCamera.Get()) Show(free->gameObject(), false);
    if (CockpitAlignmentShown) CockpitAlignmentShown(false);

    PlayerFighter* f = MyFighter.Get();
    switch (CamView) {
    case CameraView::Cockpit: {
        cam->cullingMask = CockpitCullMask;
        Transform* model = f ? f->FighterModel.Get() : nullptr;
        const float height = f && f->CamDefaultpos ? f->CamDefaultpos->localPosition().y : 0.0f;
        // The camera hangs on the model body, so the cockpit view rolls with an evasive manoeuvre.
        if (model) Attach(*cam, model, Vector3(0, height, -3.3f));
        if (engine::GameObject* plane = CockpitPlane.Get()) {
            plane->transform()->SetParent(cam->transform(), false);
            plane->SetActive(true);
        }
        if (matCockpitPlane && f && f->texCockpit) matCockpitPlane->mainTexture = f->texCockpit;
        if (CockpitAlignmentShown) CockpitAlignmentShown(true);
        break;
    }
    case CameraView::ThirdPerson:
        cam->cullingMask = ThrdPerCullMask;
        if (engine::Camera* fc = FighterCamera.Get()) fc->SetEnabled(true);
        // The offset is zero because LateCameraUpdate moves the anchor itself.
        if (Transform* anchor = ThrdPerCamPos.Get()) Attach(*cam, anchor, Vector3::zero);
        break;
    case CameraView::FarCamera:
        if (Transform* far = FarAnimTrans.Get()) {
            far->gameObject()->SetActive(true);
            // An inactive parent would keep the rig dark even after it is switched on. The camera
            // then stays where it was, with its former mask and field of view.
            if (far->gameObject()->activeInHierarchy()) {
                cam->cullingMask = FarCullMask;
                cam->fieldOfView = FarCamOV;
                Attach(*cam, far, Vector3::zero);
            }
        }
        break;
    case CameraView::FreeInspector:
        cam->cullingMask = FarCullMask;
        cam->fieldOfView = FreeInspectorFOV;
        if (FreeInspectorCamera* free = FreeCamera.Get()) {
            free->gameObject()->SetActive(true);
            Attach(*cam, free->transform(), Vector3::zero);
        }
        break;
    // SetCamView has already replaced this value by a real view.
    case CameraView::PlayerPref: break;
    }
}

void Player::CameraFollow(float dt) {
    if (GameModeState::Current != GameMODE::Strike) return;
    Transform* t = transform();

    // 1. Turn value.
    const float heading = t->eulerAngles().y;
    // DeltaAngle takes the short way round, so going from 358 to 2 degrees counts as 4 degrees and
    // not 356. This is the turn per step, not per second.
    const float turn = Mathf::DeltaAngle(heading, OldEulerY);
    OldEulerY = heading;
    const INPUT_METHOD method = InputControls::InputMethod;
    const float k = method == INPUT_METHOD::TouchLook || method == INPUT_METHOD::Acceleration ? 0.5f : 1.0f;
    // Eases toward the scaled turn; the clamp keeps a long step from overshooting it.
    FastCamRoll += (k * turn - FastCamRoll) * Mathf::Clamp(dt * FastCamRollYAngle, 0.0f, 1.0f);

    // 2. Shake strength, then its decay.
    engine::RandomSource& fx = combat::FxRandom();
    // Drawn even when there is no shake, so each step that gets here takes three numbers from the
    // shared effects source.
    const float r1 = fx.Range(-1.0f, 1.0f), r2 = fx.Range(-1.0f, 1.0f), r3 = fx.Range(-1.0f, 1.0f);
    // Read before the decay below, so a fresh hit shows at full strength. With a step of 0.02 the
    // strengths then lose 4 percent per step.
    const float h = CamHitNoiseStatic + CamHitNoiseAdditive;
    CamHitNoiseStatic = Mathf::Lerp(CamHitNoiseStatic, 0.0f, 2.0f * dt);
    CamHitNoiseAdditive = Mathf::Lerp(CamHitNoiseAdditive, 0.0f, 2.0f * dt);

    // 3. Sway.
    const float s = Mathf::Lerp(CamNormalDirNoise * UserSpeedMltplyr, CamDFCDirNoise, DFCPercent);
    const float now = static_cast<float>(engine::Time::time) * CamSpeedMltplyr;
    CamDirNoiseEffect = CamDirNoiseEffect + Vector3(Looped(CamCurveX, now), Looped(CamCurveY, now), 0) * (dt * s);

    // 4. Shake.
    CamDirNoiseEffect = CamDirNoiseEffect + Vector3(r1, r2, r3) * (90.0f * h);
    // Sway and shake both add up in this vector, and this pull toward zero is what keeps them from
    // drifting away: 2 percent per step at 0.02.
    CamDirNoiseEffect = Vector3::Lerp(CamDirNoiseEffect, Vector3::zero, Mathf::Clamp(dt, 0.0f, 1.0f));

    // 5. Field of view factors: full throttle widens the view, full brake narrows it.
    DFCFOV = curvDFC.Evaluate(0.5f * DFCPercentUnclamped);
    const float g = InputControls::TurretButtonDown ? TurretFOV : 1.0f;
    // The target is 1.2 at full throttle and 0.8 at full brake, multiplied by TurretFOV while the
    // turret button is held. The step is not clamped, so dt * OtherFOVLerp has to stay below 1 for
    // a smooth approach.
    OtherFOV += (g * (1.0f + 0.2f * InputControls::UserAccBrake) - OtherFOV) * dt * OtherFOVLerp;

    // 6. The assist camera moves to the side away from the target.
    PlayerFighter* f = MyFighter.Get();
    if (LockedEnemy && DFCPercent > 0.01f && f && f->CamDFCPoses.size() >= 2)
        if (engine::Camera* cam = PlayerCamera.Get()) {
            const float x = cam->WorldToScreenPoint(LockedEnemy->transform()->position()).x;
            const float w = static_cast<float>(engine::Screen::width);
            // The band between 45 and 55 percent of the width keeps the previous side, so a target
            // near the middle does not make the camera swap. On a screen 1000 wide the sides
            // change above 550 and below 450.
            if (x > 0.55f * w && f->CamDFCPoses[0]) DesCamDFCPos = f->CamDFCPoses[0]->localPosition();
            else if (x < 0.45f * w && f->CamDFCPoses[1]) DesCamDFCPos = f->CamDFCPoses[1]->localPosition();
        }
    CamDFCPos = Vector3::Lerp(CamDFCPos, DesCamDFCPos, Mathf::Clamp(dt, 0.0f, 1.0f));

    // 7. Third-person point: back under throttle, closer under brake.
    const float z = Mathf::Clamp(curvZoom.Evaluate(DFCPercent), 0.0f, 1.0f);
    // Without a default pose the current point serves as home, so it does not jump.
    const Vector3 home = f && f->CamDefaultpos ? f->CamDefaultpos->localPosition() : CamPosFinalLocal;
    const Vector3 wanted = Vector3::Lerp(home, CamDFCPos, z);
    CamPosFinalLocal = Vector3::Lerp(CamPosFinalLocal, wanted, Mathf::Clamp(2.0f * dt * DFCFOVLerp, 0.0f, 1.0f));
    // Added per step against the easing above, so it settles instead of growing. If the easing
    // covers a tenth of the way per step, full throttle rests 1 unit behind the wanted point.
    CamPosFinalLocal.z -= 0.1f * InputControls::UserAccBrake;
}

// Turns the values from CameraFollow into a camera pose. The far and free views keep the field of
// view set by ApplyView.
void Player::LateCameraUpdate() {
    const float f = DFCFOV * OtherFOV;
    engine::Camera* cam = PlayerCamera.Get();
    if (!cam) return;
    switch (CamView) {
    case CameraView::Cockpit: {
        cam->fieldOfView = NormalCockpitFOV * Mathf::Clamp(f, 0.7f, 1.5f);
        // The overlay grows with the widened view so its edges stay outside the picture: a factor
        // of 1.2 scales it by 1.2. It does not shrink when the view narrows.
        const float scale = std::max(cam->fieldOfView / NormalCockpitFOV, 1.0f);
        if (engine::GameObject* plane = CockpitPlane.Get()) plane->transform()->SetLocalScale(Vector3::one * scale);
        break;
    }
    case CameraView::ThirdPerson: {
        const float c = curvFasctCamRollPos.Evaluate(FastCamRoll);
        const float free = 1.0f - DFCPercent;
        if (Transform* anchor = ThrdPerCamPos.Get()) {
            // The sideways shift follows the sign of the turn while the height uses its size, so
            // left and right turns move the point vertically the same way. Both fade out as
            // DFCPercent nears 1.
            anchor->SetLocalPosition(CamPosFinalLocal + Vector3(c * FastCamRollX * free, std::fabs(c) * FastCamRollY * free, 0));
            const Quaternion look = Quaternion::Slerp(transform()->rotation(), DesCamDFCRot, 0.02f * DFCPercent);
            anchor->SetRotation(look * Quaternion::Euler(CamDirNoiseEffect));
        }
        // Rolls the camera only while it hangs on this anchor; under another parent its rotation
        // is left alone.
        if (cam->transform()->parent() == ThrdPerCamPos.Get())
            cam->transform()->SetLocalEulerAngles(Vector3(0, 0, FastCamRoll * CamZRotMax));
        cam->fieldOfView = NormalFOV * f;
        // Capped at 1, so throttle widens the main view but not the fighter's own.
        if (engine::Camera* fc = FighterCamera.Get()) fc->fieldOfView = NormalFighterFOV * Mathf::Clamp(f, 0.7f, 1.0f);
        break;
    }
    default: break;
    }
}

void Player::LateUpdate() {
    LateCameraUpdate();
}

// A null aircraft clears the choice, leaves the label as it was and lets LateUpdate pick a unit.
// Without a player the label takes the enemy colour.
void FreeInspectorCamera::SetAirForce(Instrument* aircraft) {
    m_followed = aircraft;
    if (!aircraft || !ShowAirForceLabel) return;
    const bool ally = Player::Me && aircraft->IsFriendOf(*Player::Me);
    ShowAirForceLabel(aircraft->MyPilot ? aircraft->MyPilot->Name : std::string(), ally ? colAlly : colEnemy);
}

void FreeInspectorCamera::LateUpdate() {
    Instrument* followed = m_followed.Get();
    // The substitute is the first living handle in the list and is not stored, so it is looked up
    // again on the next frame.
    if (!followed)
        for (const auto& handle : Battlefield::AIAirForces)
            if (Instrument* unit = handle.Get()) {
                followed = unit;
                break;
            }
    if (!followed) return;
    const Transform* at = followed->transform();
    const Vector3 p = at->position();
    transform()->SetPosition(p + at->up() * pos.y + at->forward() * pos.z + at->right() * pos.x);
    // Aims above the aircraft, 4 units up for a pos.y of 5. World up keeps the horizon level while
    // the aircraft rolls.
    transform()->LookAt(p + at->up() * (0.8f * pos.y), Vector3::up);
}
