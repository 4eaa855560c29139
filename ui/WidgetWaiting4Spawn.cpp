/*
 * Counts down to the player's respawn and offers a paid one meanwhile if the money is there.
 * SetData starts a wait by setting the delay, the price and the timer; Update then runs the timer
 * down and redraws the bar, number and buttons. Both buttons end in the Respawn callback, and
 * `m_spawned` lets only one of them through per wait.
 */
#include "ui/WidgetWaiting4Spawn.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"

#include <cmath>

using engine::Arg;
using engine::Format;

namespace {
template <typename W> void SetActive(const engine::Handle<W>& w, bool on) {
    if (W* p = w.Get(); p && p->gameObject()->activeSelf() != on) p->gameObject()->SetActive(on);
}
} // namespace

void WidgetWaiting4Spawn::Awake() { Me = this; }

void WidgetWaiting4Spawn::OnDestroy() {
    // An instance that is no longer the current one must not clear the pointer to its successor.
    if (Me == this) Me = nullptr;
}

bool WidgetWaiting4Spawn::CanPay() const {
    const GameClient* c = MenuLinks::Profile();
    return c && c->money.Val() >= RespawnCost;
}

void WidgetWaiting4Spawn::ShowButtons() {
    const bool waiting = Timer.Val() > 0;
    SetActive(btnRespawnFree, !waiting);
    // Without the money the early respawn is not offered: the balance never goes below zero for it.
    SetActive(btnRespawnPaid, waiting && CanPay());
}

void WidgetWaiting4Spawn::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    m_delay = SpawnDelay ? SpawnDelay() : CommonDB::RespawnDelay;
    // Avoids dividing by zero when the configured delay is 0.
    const float full = CommonDB::RespawnDelay > 0 ? CommonDB::RespawnDelay : 1.0f;
    // The price scales with the wait: half the configured delay costs half the configured price.
    RespawnCost = engine::Mathf::RoundToInt(m_delay / full * static_cast<float>(CommonDB::RespawnCost.Val()));
    if (engine::ui::Label* l = lblRespawnPrice.Get()) l->text = Format("{0:N0}", {Arg(RespawnCost)});
    Timer = m_delay;
    // Rounded up, so 4.2 seconds left shows 5, and 0 is reached only when the time is up.
    IntTimer = static_cast<int>(std::ceil(m_delay));
    if (engine::ui::Label* l = lblRespawnTimer.Get()) l->text = Format("{0:N0}", {Arg(IntTimer)});
    m_spawned = false;
    // Comes after the timer and the price are set, because the choice of button depends on both.
    ShowButtons();
    if (InspectorView) InspectorView();
}

void WidgetWaiting4Spawn::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
    if (m_spawned) return;
    const float dt = engine::Time::deltaTime;
    Timer = std::max(0.0f, Timer.Val() - dt);
    if (engine::ui::Sprite* s = sprSlider.Get()) {
        const float frac = m_delay > 0 ? Timer.Val() / m_delay : 0;
        // The width runs from 800 at the full delay, (1600 + 400) * 0.4, down to 160 at zero.
        s->sizeDelta.x = static_cast<float>(engine::Mathf::RoundToInt(frac * 1600) + 400) * 0.4f;
    }
    if (engine::ui::Label* l = lblRespawnTimer.Get()) {
        // Eases the number back to normal size after each change: at scale 5 and a frame of 0.02 s
        // it shrinks to 4.84.
        l->transform()->SetLocalScale(engine::Vector3::one *
                                      engine::Mathf::Lerp(l->transform()->localScale().x, 1, engine::Mathf::Clamp01(2 * dt)));
        const int shown = static_cast<int>(std::ceil(Timer.Val()));
        if (shown != IntTimer) {
            IntTimer = shown;
            l->transform()->SetLocalScale(engine::Vector3::one * 5.0f);
            l->text = shown > 0 ? Format("{0:N0}", {Arg(shown)}) : std::string();
        }
    }
    ShowButtons();
    if (AutoAnswer && Timer.Val() <= 0) btnSpawnedFree_Clicked();
}

void WidgetWaiting4Spawn::btnSpawnedFree_Clicked() {
    // The timer is checked here too, so an early call does nothing.
    if (m_spawned || Timer.Val() > 0) return;
    m_spawned = true;
    if (Respawn) Respawn();
}

void WidgetWaiting4Spawn::btnSpawnedPaid_Clicked() {
    // CanPay is true only with a profile, which is why `c` is used below without a null check.
    if (m_spawned || !CanPay()) return;
    GameClient* c = MenuLinks::Profile();
    // Set before the money is taken, so a second click cannot charge again.
    m_spawned = true;
    // The booking at the end of the match tells the server the balance.
    c->money = c->money.Val() - RespawnCost;
    if (Respawn) Respawn();
}
