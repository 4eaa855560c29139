/*
 * Draws the strike-mode overlay from scratch each frame: LateUpdate projects world points to the
 * screen, turns them into fractions of its size and hands those to the widgets. UpdateMarkers
 * pairs every slot of the Battlefield unit tables with a pooled marker and passes living units on
 * to ShowGUITargetOnAI. The gun reticle is moved before the hit marker because both sit at
 * m_reticle. The assist gauge runs its own Update and is steered only through ShowPercent, which
 * UpdateDFC writes. Combat code reaches the live layer through the static Me.
 */
#include "ui/UnitMarkers.h"

#include "combat/AIAirForce.h"
#include "combat/Battlefield.h"
#include "combat/Instrument.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "ui/GUIManager.h"
#include "ui/GameSettings.h"
#include "ui/WidgetStrike.h"

#include <cmath>
#include <numbers>

using engine::Color;
using engine::Mathf;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

// A whole screen left of and below the visible range, which runs from 0 to 1 on both axes.
constexpr Vector2 kOffScreen{-1, -1};

// Compares first, so calling it every frame with an unchanged state costs no activation. Null is
// accepted, which lets callers pass optional parts unchecked.
void SetActive(engine::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

void SetScale(engine::Component* c, float s) {
    if (c) c->transform()->SetLocalScale(Vector3(s, s, 1));
}

// Drops the depth, so a caller has to test z itself. On a screen 1920 wide, x = 480 gives 0.25; a
// screen without size gives 0 instead of a division by zero.
Vector2 ScreenFraction(const Vector3& projected) {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    return {w > 0 ? projected.x / w : 0, h > 0 ? projected.y / h : 0};
}

// The result is above zero even without a player, because ShowGUITargetOnAI divides by it.
float LockDuration() { return Player::Me && Player::Me->LockDuration > 0 ? Player::Me->LockDuration : 2.0f; }

} // namespace

// ---- lock ring ----------------------------------------------------------------------

void GUIIconLock::SetPercent(float p) {
    m_percent = p;
    // With the default curve and adjScale the ring tightens from 2.5 at p = 0 to 1 at p = 1.
    SetScale(this, adjScale.y * curvScale.Evaluate(adjScale.x * p));
    // Opaque from p = 0.2 on: 0.1 gives alpha 0.5, and 0 hides the ring. Only the alpha is clamped
    // here, since p passes 1 once a lock is held longer than it needs.
    if (sprMain) sprMain->alpha = Mathf::Clamp01(5 * p);
    transform()->SetLocalEulerAngles(Vector3(0, 0, curvRotate.Evaluate(p)));
}

// ---- the assist gauge ---------------------------------------------------------------

void GUIDFC::Update() {
    // Unscaled time keeps the blink and the spin at their own pace when game time is slowed.
    const float dt = Time::unscaledDeltaTime;
    const float now = static_cast<float>(Time::unscaledTime);
    const int n = static_cast<int>(icnPrgrs.size());
    if (ShowPercent < 0.99f) {
        for (auto& b : icnBack)
            if (b) b->color = colGreen;
        // The default curve spans 0 to 0.5, so the remainder plays it twice a second without a
        // jump at the seam.
        const float blink = BlicnkCurve.Evaluate(std::fmod(now, 0.5f));
        for (int i = 0; i < n; ++i) {
            engine::ui::Sprite* s = icnPrgrs[static_cast<size_t>(i)].Get();
            if (!s) continue;
            s->color = colGreen;
            // The ceiling makes a segment either lit or dark, never half lit. With 10 segments and
            // ShowPercent 0.25, segments 0 and 1 give 1, segment 2 gives 0.5 and rounds up to 1,
            // and segment 3 gives 0, so three are lit.
            s->alpha = std::ceil(Mathf::Clamp01(ShowPercent * static_cast<float>(n) - static_cast<float>(i))) * blink;
        }
        // Zero percent means zero size, which is how UpdateDFC hides the gauge. It reaches its
        // full 1.5 at 0.15.
        SetScale(this, std::min(1.5f, ShowPercent * 10));
        transform()->SetLocalEulerAngles(Vector3::zero);
    } else {
        for (auto& b : icnBack)
            if (b) b->color = colRed;
        for (auto& s : icnPrgrs)
            if (s) {
                s->color = colRed;
                s->alpha = 1;
            }
        // Eases from the current size, so a gauge that fills in one leap still grows smoothly.
        const float scale = Mathf::Lerp(transform()->localScale().x, 1.5f, Mathf::Clamp01(dt * 5));
        SetScale(this, scale);
        const Vector3 e = transform()->localEulerAngles();
        // Twenty degrees a second, added to the current angle; the other branch turns the gauge
        // upright again.
        transform()->SetLocalEulerAngles(Vector3(0, 0, e.z + 20 * dt));
    }
}

// ---- the layer ----------------------------------------------------------------------

void GUIFightingHUD::Awake() { Me = this; }

void GUIFightingHUD::OnDestroy() {
    // A newer layer may have taken over Me in its Awake; destroying the old one must not clear
    // that.
    if (Me == this) Me = nullptr;
}

void GUIFightingHUD::Start() {
    // The samples are only templates for UpdateMarkers to copy and must not show themselves.
    for (auto* sample : {&SampleAirTarget, &SampleGroundTarget})
        if (*sample) (*sample)->gameObject()->SetActive(false);
    if (guiDFC) guiDFC->gameObject()->SetActive(true);
    // The hit marker stays active and is hidden by its zero scale, so a hit only has to change
    // scale and alpha.
    SetScale(icnReticle1.Get(), 0);
    SetActive(icnReticle1.Get(), true);
    SetActive(icnReticle2.Get(), true);
    if (texGoalIndic) texGoalIndic->alpha = 0;
}

// Sets both values to full and leaves the fading to LateUpdate. A second hit during the fade
// restarts the flash instead of adding to it, and without a layer the call does nothing.
void GUIFightingHUD::PlayerHitSth() {
    if (!Me) return;
    Me->m_hitScale = 1;
    Me->m_hitAlpha = 1;
}

Vector3 GUIFightingHUD::Project(const Vector3& world) const {
    if (projector) return projector(world);
    if (Player::Me && Player::Me->PlayerCamera) return Player::Me->PlayerCamera->WorldToScreenPoint(world);
    // With no camera the negative depth makes the point count as behind the viewer.
    return Vector3(0, 0, -1);
}

Vector3 GUIFightingHUD::TrackedPoint(const Instrument& unit, bool isAir) {
    // An air unit without a fighter model, or of another class, falls through to its own
    // transform.
    if (isAir)
        if (const auto* air = dynamic_cast<const AIAirForce*>(&unit); air && air->MyFighter)
            return air->MyFighter->transform()->position();
    return unit.transform()->position();
}

void GUIFightingHUD::LateUpdate() {
    const bool strike = GameModeState::Current == GameMODE::Strike;
    // Set before the early return, so that leaving strike mode also hides what the last frame
    // drew.
    if (engine::ui::Widget* root = GetComponent<engine::ui::Widget>()) root->alpha = strike ? 1.0f : 0.0f;
    if (!strike) return;
    const float dt = Time::deltaTime;

    // The reticle trails the point the gun aims at, a hundred units ahead.
    const engine::Transform* gun = nullptr;
    // The first turret gives the aim; the player's own transform stands in until there is one.
    if (PlayerWeapons::Me && !PlayerWeapons::Me->Turrets.empty() && PlayerWeapons::Me->Turrets[0])
        gun = PlayerWeapons::Me->Turrets[0]->transform();
    else if (Player::Me)
        gun = Player::Me->transform();
    if (gun) {
        const Vector3 p = Project(gun->position() + gun->forward() * 100);
        // A point behind the camera has no usable screen position, so the reticle keeps its last
        // one.
        if (p.z > 0) {
            const Vector2 f = ScreenFraction(p);
            // At speed 2 and a frame of 0.02 the reticle covers 4 percent of the remaining gap.
            // The clamp stops a long frame from overshooting the target.
            const float k = Mathf::Clamp01(dt * Reticle2LerpSpeed);
            m_reticle = {Mathf::Lerp(m_reticle.x, f.x, k), Mathf::Lerp(m_reticle.y, f.y, k)};
        }
    }
    if (icnReticle2) icnReticle2->SetScreenFraction(m_reticle);

    UpdateMarkers(iconAirTargets, SampleAirTarget, Battlefield::AIAirForces, true);
    UpdateMarkers(iconGroundTargets, SampleGroundTarget, Battlefield::AIGroundForces, false);
    UpdateDFC(dt);
    UpdateGoalArrow(dt);

    // Scale and alpha lose the same share each frame, 16 percent at a frame of 0.02, so the flash
    // drops fast and then tails off.
    m_hitScale = Mathf::Lerp(m_hitScale, 0.0f, Mathf::Clamp01(dt * 8));
    m_hitAlpha = Mathf::Lerp(m_hitAlpha, 0.0f, Mathf::Clamp01(dt * 8));
    if (engine::ui::Widget* hit = icnReticle1.Get()) {
        hit->SetScreenFraction(m_reticle);
        SetScale(hit, m_hitScale);
        hit->alpha = m_hitAlpha;
    }
}

// A marker belongs to a slot index, not to a unit. When another unit takes the slot the same
// marker shows it, so whatever ShowGUITargetOnAI changes for one unit it has to set again for the
// next.
void GUIFightingHUD::UpdateMarkers(std::vector<engine::Handle<GUITarget>>& pool,
                                   const engine::Handle<GUITarget>& sample,
                                   const std::vector<engine::Handle<Instrument>>& units, bool isAir) {
    // One marker per slot of the table; a table longer than the pool grows it.
    while (sample && pool.size() < std::max<size_t>(10, units.size())) {
        engine::GameObject* s = sample->gameObject();
        engine::GameObject* copy = engine::Instantiate(s, s->transform()->parent()->gameObject());
        copy->name = s->name + " " + std::to_string(pool.size());
        copy->SetActive(false);
        auto* target = copy->GetComponent<GUITarget>();
        SetScale(target, 1);
        if (target->effLock) target->effLock->SetPercent(0);
        pool.emplace_back(target);
    }
    for (size_t i = 0; i < pool.size(); ++i) {
        GUITarget* marker = pool[i].Get();
        if (!marker) continue;
        const Instrument* unit = i < units.size() ? units[i].Get() : nullptr;
        // Dead, inactive and missing units switch their marker off, but it stays in the pool for
        // later use of the slot.
        if (unit && !unit->IsDead && unit->gameObject()->activeInHierarchy())
            ShowGUITargetOnAI(*marker, *unit, isAir);
        else
            SetActive(marker, false);
    }
}

// Works in order: lock ring, visibility and place, texts, then colours, where allies and locked
// enemies each leave early. Without a local player nobody counts as an ally and the distance reads
// 0.
void GUIFightingHUD::ShowGUITargetOnAI(GUITarget& t, const Instrument& unit, bool isAir) {
    const Instrument* me = Battlefield::LocalPlayer.Get();
    const bool ally = me && unit.IsFriendOf(*me);
    const Vector3 point = TrackedPoint(unit, isAir);
    const Vector3 projected = Project(point);
    const float lockDuration = LockDuration();
    if (GUIIconLock* lock = t.effLock.Get()) {
        SetActive(lock, !ally);
        if (!ally) lock->SetPercent(unit.LockTimePassed / lockDuration);
    }
    engine::ui::Widget* anchor = t.wdgMe ? t.wdgMe.Get() : t.GetComponent<engine::ui::Widget>();
    if (projected.z <= 0) {
        // Behind the camera: off screen, and not drawn at all.
        if (anchor) anchor->SetScreenFraction(kOffScreen);
        SetActive(&t, false);
        return;
    }
    if (t.prgsHealth) t.prgsHealth->value = unit.HitpointFraction();
    SetActive(&t, true);
    if (anchor) anchor->SetScreenFraction(ScreenFraction(projected));
    const Vector3 from = me ? me->transform()->position() : point;
    const float distance = Vector3::Distance(from, point);
    if (t.lblDistant) t.lblDistant->SetFormat("{0:N0} m", {engine::Arg(distance)});
    // Pilots carry their names shaped for the screen already.
    if (t.lblName) t.lblName->text = unit.MyPilot ? unit.MyPilot->Name : std::string();
    SetActive(t.icnMain.Get(), distance < IconRange);
    // Closeness rather than distance feeds the name curves: with IconRange 150, 75 units give 2
    // and 300 units give 0.5, halfway between the alpha keys for gone and full. The 100 replaces a
    // division by zero.
    const float near = distance > 0 ? IconRange / distance : 100.0f;
    if (t.lblName) {
        SetScale(t.lblName.Get(), curvNameScale.Evaluate(near));
        t.lblName->alpha = curvNameAlpha.Evaluate(near);
    }
    auto tint = [&](const Color& icon, const Color& label) {
        if (t.icnMain) t.icnMain->color = icon;
        if (t.lblDistant) t.lblDistant->color = label;
    };
    // Reset every frame, because the blink at the end lowers it and the branches for allies and
    // locked enemies return before reaching that.
    if (t.lblDistant) t.lblDistant->alpha = 1;
    const bool strong = GameSettings::StrongMarkers;
    // These locals deliberately shadow the members of the same names, so the code below serves
    // both palettes. Reading a member through this would bypass the setting.
    const Color& colLocked = strong ? colStrongLocked : this->colLocked;
    const Color& colSecLocked = strong ? colStrongSecLocked : this->colSecLocked;
    const Color& colSupport = strong ? colStrongSupport : this->colSupport;
    const bool lockedNow = !ally && unit.LockTimePassed >= lockDuration;
    SetScale(t.icnMain.Get(), strong && lockedNow ? StrongLockedScale : 1.0f);
    if (ally) {
        SetActive(t.icnLocked.Get(), false);
        tint(colSupport, colSupport);
        if (t.lblName) t.lblName->outlineColor = Color(colSupport.r * 0.3f, colSupport.g * 0.3f, colSupport.b * 0.3f, 0.8f);
        if (t.icnGrad) {
            t.icnGrad->color = colSupport;
            t.icnGrad->alpha = 0.8f;
        }
        return;
    }
    if (t.lblName) t.lblName->outlineColor = Color(colLocked.r * 0.35f, colLocked.g * 0.35f, colLocked.b * 0.35f, 0.8f);
    if (t.icnGrad) {
        t.icnGrad->color = colLocked;
        t.icnGrad->alpha = 0.8f;
    }
    // Allies have already returned, so this holds exactly when lockedNow does.
    if (unit.LockTimePassed >= lockDuration) {
        tint(colLocked, colLocked);
        SetActive(t.icnLocked.Get(), true);
        return;
    }
    SetActive(t.icnLocked.Get(), false);
    // Only the gun and the guided missile lock; no secondary lock is held yet, so
    // the missile-lock colour waits for one.
    constexpr float kSecLockTimePassed = 0;
    if (kSecLockTimePassed > 0) {
        tint(colSecLocked, colSecLocked);
        return;
    }
    tint(Color::white, Color::white);
    const float range = PlayerWeapons::Me ? PlayerWeapons::Me->LockRange : 150.0f;
    // The distance blinks only while a lock is building on an enemy within range; a finished lock
    // returned above.
    if (unit.LockTimePassed > 0.01f && t.lblDistant && distance < range)
        t.lblDistant->alpha = BlinkCurve.Evaluate(std::fmod(static_cast<float>(Time::unscaledTime), 0.5f));
}

void GUIFightingHUD::UpdateDFC(float dt) {
    GUIDFC* dfc = guiDFC.Get();
    if (!dfc) return;
    const Player* p = Player::Me;
    const Instrument* locked = p ? p->LockedEnemy.Get() : nullptr;
    if (!locked || locked->IsDead) {
        // Shrinks the gauge to nothing, while DFCGUIRelative keeps its last place for the next
        // lock.
        dfc->ShowPercent = 0;
        return;
    }
    if (locked->Kind != FORCE_KIND::Air) return;
    const Vector3 projected = Project(TrackedPoint(*locked, true));
    const Vector2 f = ScreenFraction(projected);
    // Far slower than the reticle: the gauge closes the gap by the bare frame time, so it drifts
    // after the aircraft.
    const float k = Mathf::Clamp01(dt);
    if (projected.z > 0)
        DFCGUIRelative = {Mathf::Lerp(DFCGUIRelative.x, f.x, k), Mathf::Lerp(DFCGUIRelative.y, f.y, k)};
    if (engine::ui::Widget* w = dfc->wdgMe ? dfc->wdgMe.Get() : dfc->GetComponent<engine::ui::Widget>())
        w->SetScreenFraction(DFCGUIRelative);
    // Filling starts only when the lock is complete. With LockDuration 2 and DFCStartDuration 4, a
    // lock time of 3 gives 0.25; anything up to 2 clamps to 0.
    dfc->ShowPercent =
        p->DFCStartDuration > 0 ? Mathf::Clamp01((locked->LockTimePassed - p->LockDuration) / p->DFCStartDuration) : 0;
}

void GUIFightingHUD::UpdateGoalArrow(float dt) {
    engine::ui::Widget* arrow = texGoalIndic.Get();
    if (!arrow) return;
    const StrikeMissionState mission = StrikeLinks::Read();
    if (!mission.Offline || mission.RemainingEnemies == 0) {
        arrow->alpha = 0;
        return;
    }
    const engine::Transform* candidate = Player::Me ? Player::Me->CandidatedEnemyTrans.Get() : nullptr;
    if (!candidate) return;
    const Vector3 p = Project(candidate->position());
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    const float s = p.z < 0 ? -1.0f : 1.0f;
    const float dx = s * (p.x / w) - 0.5f, dy = s * (p.y / h) - 0.5f;
    const float v = std::sqrt(dx * dx + dy * dy);
    // At the very centre there is no direction, and the division by v would fail.
    if (v > 1e-5f) {
        // The arrow keeps within a quarter of the screen from the centre. An offset of dx = 0.4,
        // dy = 0 is cut to 0.25 and aims for x = 0.75; a nearer enemy is followed to its own
        // place.
        const float m = std::min(v, 0.25f);
        const float k = dt * 5;
        IndicPosX = Mathf::Lerp(IndicPosX, 0.5f + m * dx / v, k);
        IndicPosY = Mathf::Lerp(IndicPosY, 0.5f + m * dy / v, k);
        // The arrow points away from the centre, towards the enemy.
        const float angle = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float> - 90.0f;
        arrow->transform()->SetLocalEulerAngles(Vector3(0, 0, angle));
    }
    arrow->SetScreenFraction({IndicPosX, IndicPosY});
    // For an enemy in front the arrow fades as it nears the centre: full at v = 0.5, gone at 0.25.
    // Behind the camera it is always fully shown.
    arrow->alpha = p.z < 0 ? 1.0f : Mathf::Clamp01(4 * v - 1);
}
