/*
 * Stages the reveal of a bought fighter as a coroutine. SetData reads the fighter's id, hides the
 * top bar and starts Celebrate, which locks the back button, fades the name in and unlocks the
 * button at the end. Finished reads the button's own state, so the button is the single record of
 * whether the player may leave. Hide returns the top bar if this widget took it.
 */
#include "ui/WidgetBuyFighter.h"

#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/FleetPrice.h"
#include "ui/GUIManager.h"
#include "ui/GUITop.h"

#include <algorithm>
#include <charconv>

namespace {
void TopBar(bool on) {
    if (GUIManager::Me && GUIManager::Me->TopWidget) GUIManager::Me->TopWidget->gameObject()->SetActive(on);
}
} // namespace

void WidgetBuyFighter::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* p = contMain.Get()) p->alpha = ShowPercent;
}

void WidgetBuyFighter::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    FighterID = -1;
    const std::string& field = DataField(0);
    std::from_chars(field.data(), field.data() + field.size(), FighterID);
    TopBar(false);
    m_hidTopBar = true;
    // A second showing must stop the first routine, or two of them would drive the same label and
    // button.
    if (m_routine) StopCoroutine(m_routine);
    m_routine = StartCoroutine(Celebrate());
}

void WidgetBuyFighter::Hide() {
    MenuWidget::Hide();
    // Every section hides the others when it shows: only a celebration that took the bar gives it back.
    if (m_hidTopBar) TopBar(true);
    m_hidTopBar = false;
}

bool WidgetBuyFighter::Finished() const {
    const engine::ui::Button* b = btnBack.Get();
    return b && b->interactable;
}

engine::Routine WidgetBuyFighter::Celebrate() {
    if (engine::ui::Button* b = btnBack.Get()) b->SetInteractable(false);
    if (engine::ui::Label* l = lblTitle.Get()) {
        const bool known = FighterID >= 0 && FighterID < static_cast<int>(CommonDB::Fighters.size());
        fleet::SetText(l, known ? CommonDB::Fighters[static_cast<size_t>(FighterID)].Name : std::string());
        l->alpha = 0;
    }
    if (engine::GameObject* fx = objEffects.Get()) fx->SetActive(false);
    co_await engine::WaitForSecondsRealtime(0.5f);
    if (engine::GameObject* fx = objEffects.Get()) fx->SetActive(true);
    // The handle is resolved again after each wait, so the loop ends if the label is gone. At 3
    // per second of unscaled time, alpha passes 0.95 after about a third of a second.
    while (engine::ui::Label* l = lblTitle.Get()) {
        l->alpha = std::min(1.0f, l->alpha + engine::Time::unscaledDeltaTime * 3.0f);
        if (l->alpha >= 0.95f) break;
        co_await engine::NextFrame();
    }
    if (engine::ui::Label* l = lblTitle.Get()) l->alpha = 1;
    if (engine::ui::Button* b = btnBack.Get()) b->SetInteractable(true);
    // Zero means no routine is running, so the next SetData has nothing to stop.
    m_routine = 0;
}

void WidgetBuyFighter::btnBack_Clicked() {
    if (Finished()) GUIManager::GoBacK();
}
