/*
 * Keeps one fighter on show in the hangar and connects the menus to it. Awake publishes the
 * manager in Me and installs three MenuLinks callbacks, which look up Me when called; OnDestroy
 * takes them away again. Start hangs the stores before it shows the first fighter, and later
 * changes arrive through ShowHangarFighter. Update only switches the purchase animation with the
 * section.
 */
#include "flow/HangarManager.h"

#include "flow/HangarCamera.h"
#include "flow/HangarFighter.h"
#include "flow/HangarMissile.h"

#include "core/GameClient.h"
#include "engine/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "ui/GUIManager.h"

#include <string>

namespace flow {

void HangarManager::Awake() {
    Me = this;
    MenuLinks::MoveHangarCamera = [](float promoAngle, float promoHeight) {
        if (Me && Me->HangCamera) Me->HangCamera->Move(promoAngle, promoHeight);
    };
    MenuLinks::ShowHangarFighter = [](int fighterId) {
        if (Me) Me->UpdateFighterModels(fighterId);
    };
    MenuLinks::SpecialPrizePoint = [](engine::Vector2& screenFraction) {
        if (!Me || !Me->TransSpecialPrize || !Me->HangCamera || !Me->HangCamera->Cam) return false;
        const engine::Vector3 v = Me->HangCamera->Cam->WorldToViewportPoint(Me->TransSpecialPrize->position());
        // A point behind the camera has no usable place on the screen. Whenever false is returned,
        // screenFraction is left untouched.
        if (v.z <= 0.0f) return false;
        screenFraction = engine::Vector2(v.x, v.y);
        return true;
    };
}

void HangarManager::Start() {
    const HangarMissile* sample = SampleMissile.Get();
    if (sample) sample->gameObject()->SetActive(false);
    for (auto& f : Fighters)
        if (f && sample) f->CreateMounts(*sample);
    // The stores go on the fighter that stands in the hangar from the first frame:
    // the equipped one, or the one the scene left on show.
    int first = -1;
    if (const GameClient* profile = MenuLinks::Profile()) {
        const int id = profile->fighter_id.Val();
        if (id >= 0 && id < static_cast<int>(Fighters.size()) && Fighters[static_cast<size_t>(id)]) first = id;
    }
    // Searched only when the profile gave no usable id; the lowest-numbered active model wins. If
    // none is active, `first` stays -1 and nothing is shown.
    for (size_t i = 0; first < 0 && i < Fighters.size(); ++i)
        if (Fighters[i] && Fighters[i]->gameObject()->activeSelf()) first = static_cast<int>(i);
    if (first >= 0) UpdateFighterModels(first);
}

void HangarManager::Update() {
    const bool buying = GUIManager::CurrentSection == SECTION::BuyFighter;
    if (engine::GameObject* anim = objHangarAnimation.Get())
        if (anim->activeSelf() != buying) anim->SetActive(buying);
}

void HangarManager::OnDestroy() {
    // If another manager's Awake has since taken over Me, the callbacks are left in place for it.
    if (Me != this) return;
    Me = nullptr;
    MenuLinks::MoveHangarCamera = nullptr;
    MenuLinks::ShowHangarFighter = nullptr;
    MenuLinks::SpecialPrizePoint = nullptr;
}

void HangarManager::UpdateFighterModels(int currentFighterID) {
    // All models are hidden before the id is checked, so an unknown id leaves the hangar empty and
    // ShownFighter at -1. Hiding first also matters for the crew, which each MakeActive moves.
    for (auto& f : Fighters)
        if (f) f->MakeActive(false);
    const bool known = currentFighterID >= 0 && currentFighterID < static_cast<int>(Fighters.size()) &&
                       Fighters[static_cast<size_t>(currentFighterID)];
    if (!known) {
        engine::Log::Warning("Hangar: no model for fighter " + std::to_string(currentFighterID));
        m_shown = -1;
        return;
    }
    HangarFighter* shown = Fighters[static_cast<size_t>(currentFighterID)].Get();
    // Only the wanted radius changes here; the camera closes the gap over the next frames.
    if (HangCamera) HangCamera->PromoCamInitDist = shown->Dist;
    shown->MakeActive(true);
    m_shown = currentFighterID;
}

void HangarManager::StartPilotAnim(engine::Animator* animator, float delay) {
    StartCoroutine(PilotAnim(engine::Handle<engine::Animator>(animator), delay));
}

// The animator is held by handle and looked up after the wait, since it may be gone by then.
engine::Routine HangarManager::PilotAnim(engine::Handle<engine::Animator> animator, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Start");
}

} // namespace flow
