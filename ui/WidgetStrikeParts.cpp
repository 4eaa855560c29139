/*
 * Drives small pieces of the combat HUD: weapon slots, hold buttons, the missile warning, kill
 * messages, banners and hit marks. The timed ones share a pattern: a call such as Show or Start
 * activates the object and stamps m_start, then Update reads curves by the time since and
 * deactivates the object at the end. They run on unscaledTime, so a changed timeScale does not
 * alter them. GUIHitmanager turns the battlefield's hit events into glass marks and camera noise.
 */
#include "ui/WidgetStrikeParts.h"

#include "combat/Battlefield.h"
#include "combat/InputControls.h"
#include "combat/Player.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "ui/GameColors.h"

#include <algorithm>
#include <cmath>

using engine::Mathf;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

float Now() { return static_cast<float>(Time::unscaledTime); }

void SetAlpha(engine::ui::Widget* w, float a) {
    if (w) w->alpha = a;
}

void SetScale(engine::Component* c, float s) {
    if (c) c->transform()->SetLocalScale(Vector3(s, s, 1));
}

} // namespace

// ---- slots --------------------------------------------------------------------------

void GUISlot::SetData(const std::string& spriteName, int amount, int minAmmo) {
    if (icnMain) icnMain->spriteName = spriteName;
    if (!lblAmount) return;
    lblAmount->SetFormat("{0:N0}", {engine::Arg(amount)});
    static const GameColors kFallback;
    const GameColors& colors = GameColors::Me ? *GameColors::Me : kFallback;
    lblAmount->color = colors.AmmoColor(amount, minAmmo);
}

// The curve is read over one-second cycles, so 12.25 s gives 0.25; slots with the same curve blink
// in step because they share the clock.
void GUISlot::Update() {
    if (icnBlink) icnBlink->alpha = BlinkCurve.Evaluate(std::fmod(Now(), 1.0f));
}

// ---- press-and-hold buttons ---------------------------------------------------------

void GUIUseMissile::Awake() {
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) return;
    // The listeners hold a handle rather than this, so an event after the component is gone finds
    // null and does nothing.
    engine::Handle<GUIUseMissile> self(this);
    button->onPress.AddListener([self](const engine::ui::PointerEvent&) {
        if (GUIUseMissile* s = self.Get()) {
            s->m_down = true;
            InputControls::SetHudButton(s->SlotNo, true);
        }
    });
    button->onRelease.AddListener([self](const engine::ui::PointerEvent&) {
        if (GUIUseMissile* s = self.Get()) {
            s->m_down = false;
            InputControls::SetHudButton(s->SlotNo, false);
        }
    });
}

void GUIUseMissile::OnDisable() {
    // A button that goes away under the finger lets go of its flag.
    if (m_down) InputControls::SetHudButton(SlotNo, false);
    m_down = false;
}

// ---- warnings -----------------------------------------------------------------------

void GUIMissileWarning::ShowAlert() {
    if (Shown()) return;
    gameObject()->SetActive(true);
    for (auto& w : Widgets)
        if (w) w->gameObject()->SetActive(true);
    // With m_next at 0 the next Update flips at once, and from false it flips to colBlink1 first.
    m_next = 0;
    m_phase = false;
}

void GUIMissileWarning::HideAlert() {
    for (auto& w : Widgets)
        if (w) w->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

bool GUIMissileWarning::Shown() const { return gameObject()->activeSelf(); }

void GUIMissileWarning::Update() {
    const double now = Time::unscaledTime;
    if (now < m_next) return;
    m_phase = !m_phase;
    for (auto& w : Widgets)
        if (w) w->color = m_phase ? colBlink1 : colBlink2;
    m_next = now + BlinkDuration;
}

// ---- kill feed ----------------------------------------------------------------------

void GUIKillItem::Start(const std::string& missileSprite, const std::string& killer, engine::Color killerColor,
                        const std::string& killed, engine::Color killedColor) {
    gameObject()->SetActive(true);
    m_start = Time::unscaledTime;
    if (icnMissile) icnMissile->spriteName = missileSprite;
    if (lblKiller) {
        lblKiller->text = killer;
        lblKiller->color = killerColor;
    }
    if (lblKilled) {
        lblKilled->text = killed;
        lblKilled->color = killedColor;
    }
    // An item used before starts from the origin again; Update then eases it to whatever TargetPos
    // is set afterwards.
    TargetPos = {};
    transform()->SetLocalPosition(Vector3::zero);
    SetScale(this, curveScale.Evaluate(0));
}

void GUIKillItem::Update() {
    const float elapsed = static_cast<float>(Time::unscaledTime - m_start);
    if (elapsed >= Duration) {
        gameObject()->SetActive(false);
        return;
    }
    const Vector3 at = transform()->localPosition();
    // A frame of 0.02 s covers a tenth of the remaining way; the clamp stops a frame over 0.2 s
    // from overshooting.
    const float k = Mathf::Clamp01(Time::unscaledDeltaTime * 5);
    transform()->SetLocalPosition(Vector3::Lerp(at, Vector3(TargetPos.x, TargetPos.y, 0), k));
    SetScale(this, curveScale.Evaluate(elapsed / Duration));
}

// ---- kill reward --------------------------------------------------------------------

void GUIKillEffect::Show(int money) {
    const Vector3 home = transform()->localPosition();
    // Home is recorded only while inactive: during a running effect the position is a shaken one,
    // and taking it would let home drift with each further kill.
    if (!gameObject()->activeSelf()) m_home = {home.x, home.y};
    gameObject()->SetActive(true);
    m_start = Time::unscaledTime;
    if (lblAmount) lblAmount->SetFormat("+{0:N0}", {engine::Arg(money)});
    Update();
}

bool GUIKillEffect::Active() const { return gameObject()->activeSelf(); }

void GUIKillEffect::Update() {
    // A Duration of 0 or less yields 2, which ends the effect at once instead of dividing by it.
    const float t = Duration > 0 ? static_cast<float>(Time::unscaledTime - m_start) / Duration : 2.0f;
    if (t > 1) {
        // Back at home before it goes inactive, since the next Show records this position as home.
        transform()->SetLocalPosition(Vector3(m_home.x, m_home.y, 0));
        gameObject()->SetActive(false);
        return;
    }
    SetAlpha(sprGlow.Get(), GlowCurve.Evaluate(t) * AmountMltplyr);
    SetAlpha(lblAmount.Get(), AlphaCurve.Evaluate(t) * AmountMltplyr);
    SetScale(lblAmount.Get(), ScaleCurve.Evaluate(t) * AmountMltplyr);
    engine::RandomSource& fx = engine::Random::Fx();
    Vector3 at = transform()->localPosition();
    // When the roll is 0 the effect jumps up to m units from home on each axis, and the Lerp below
    // pulls it back in the same frame: a jump of 10 with a frame of 0.02 s, so k = 0.2, shows as
    // 8.
    if (fx.Range(0, 3) == 0) {
        const float m = MoveCurve.Evaluate(t);
        at = Vector3(m_home.x + fx.Range(-1.0f, 1.0f) * m, m_home.y + fx.Range(-1.0f, 1.0f) * m, 0);
    }
    const float k = Mathf::Clamp01(Time::unscaledDeltaTime * 10);
    transform()->SetLocalPosition(Vector3::Lerp(at, Vector3(m_home.x, m_home.y, 0), k));
}

// ---- next-wave banner ---------------------------------------------------------------

void GUINextWaveEffect::Show(NextWaveID, const std::string& text) {
    gameObject()->SetActive(true);
    m_start = Time::unscaledTime;
    if (lblText) lblText->text = text;
    Update();
}

bool GUINextWaveEffect::Active() const { return gameObject()->activeSelf(); }

void GUINextWaveEffect::Update() {
    // The curves are read on a clock from 0 to 5, not 0 to 1: with SpeedMltplyr at 2 the banner
    // goes after 2.5 s.
    const float u = static_cast<float>(Time::unscaledTime - m_start) * SpeedMltplyr;
    if (u > 5) {
        gameObject()->SetActive(false);
        return;
    }
    SetAlpha(sprGlow.Get(), GlowCurve.Evaluate(u) * AmountMltplyr);
    SetAlpha(icnMain.Get(), AlphaCurve.Evaluate(u) * AmountMltplyr);
    SetScale(icnMain.Get(), ScaleCurve.Evaluate(u) * AmountMltplyr);
}

// ---- glass hits and the low-health fade ---------------------------------------------

void GUIHitEffect::HitTurret() {
    engine::RandomSource& fx = engine::Random::Fx();
    auto* w = GetComponent<engine::ui::Widget>();
    if (w) w->SetScreenFraction({fx.Range(0.2f, 0.8f), fx.Range(0.2f, 0.8f)});
    transform()->SetLocalEulerAngles(Vector3(0, 0, fx.Range(-90.0f, 90.0f)));
    SetScale(this, fx.Range(0.75f, 1.2f));
    gameObject()->SetActive(true);
    m_start = Time::unscaledTime;
    Update();
}

// The curve alone decides the end. HitTurret calls this at time 0, so ShowCurve has to start above
// 0.01 or the mark is switched off at once, and has to fall to 0.01 or the effect never frees
// itself.
void GUIHitEffect::Update() {
    const float a = ShowCurve.Evaluate(static_cast<float>(Time::unscaledTime - m_start) * SpeedMltplyr);
    SetAlpha(GetComponent<engine::ui::Widget>(), a);
    if (a <= 0.01f) gameObject()->SetActive(false);
}

void GUIHitmanager::Awake() { Me = this; }

void GUIHitmanager::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void GUIHitmanager::OnEnable() {
    m_turretToken = Battlefield::PlayerHitByTurret.Subscribe([] { HitTurret(); });
    m_missileToken = Battlefield::PlayerHitByMissile.Subscribe([] { HitMissile(); });
    if (BloodFade) BloodFade->alpha = 0;
}

void GUIHitmanager::OnDisable() {
    Battlefield::PlayerHitByTurret.Unsubscribe(m_turretToken);
    Battlefield::PlayerHitByMissile.Unsubscribe(m_missileToken);
}

// Takes the first inactive effect. With all of them showing, a further hit adds no mark but still
// sets the camera noise.
void GUIHitmanager::HitTurret() {
    if (!Me) return;
    for (auto& h : Me->HitEffects)
        if (h && !h->gameObject()->activeSelf()) {
            h->HitTurret();
            break;
        }
    if (Player::Me) Player::Me->CamHitNoiseAdditive = 0.003f;
}

// Missiles leave no glass mark, only noise of 0.01 against a turret's 0.003; both values replace
// the current one.
void GUIHitmanager::HitMissile() {
    if (Player::Me) Player::Me->CamHitNoiseAdditive = 0.01f;
}

void GUIHitmanager::Update() {
    engine::ui::Widget* fade = BloodFade.Get();
    if (!fade) return;
    const Player* p = Player::Me;
    const float max = p ? p->MyAIProps.MaxHitpoint : 0;
    // The max > 0 test keeps the division below defined. Under the 30% limit the clamp is reached:
    // 25 of 100 gives 1 - 0.25 = 0.75, cut to 0.6, so the pulse is 0.6 times the curve.
    const bool low = GameModeState::Current == GameMODE::Strike && p && max > 0 && p->Hitpoint.Val() < 0.3f * max;
    fade->alpha = low ? BloodCurve.Evaluate(std::fmod(Now(), 1.0f)) *
                            Mathf::Clamp(1 - p->Hitpoint.Val() / max, 0.0f, 0.6f)
                      : 0.0f;
}
