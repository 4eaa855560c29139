/*
 * Shows at most one ammunition model on a mount and brings it back after a reload. ShowMissile
 * stores the id even when no model matches it, and Hide leaves it alone, so the coroutine restores
 * the last id asked for, even one set during the wait.
 */
#include "flow/HangarMissile.h"

namespace flow {

void HangarMissile::HideAll() {
    for (auto& m : Missiles)
        if (engine::GameObject* go = m.Get()) go->SetActive(false);
}

void HangarMissile::ShowMissile(int uid) {
    UID = uid;
    HideAll();
    if (uid < 0 || uid >= static_cast<int>(Missiles.size())) return;
    if (engine::GameObject* go = Missiles[static_cast<size_t>(uid)].Get()) go->SetActive(true);
}

void HangarMissile::Hide(float reloadDur) {
    HideAll();
    // A second launch from the same pylon waits for its own reload, not the first one's.
    if (m_showAgain) StopCoroutine(m_showAgain);
    m_showAgain = StartCoroutine(ShowAgainAfter(reloadDur));
}

engine::Routine HangarMissile::ShowAgainAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Zero means no reload is pending, so the next Hide has nothing to stop.
    m_showAgain = 0;
    ShowMissile(UID);
}

int HangarMissile::ShownModel() const {
    int shown = -1;
    for (size_t i = 0; i < Missiles.size(); ++i) {
        const engine::GameObject* go = Missiles[i].Get();
        if (!go || !go->activeSelf()) continue;
        if (shown != -1) return -2;
        shown = static_cast<int>(i);
    }
    return shown;
}

} // namespace flow
