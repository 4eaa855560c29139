/*
 * Chooses which of the player's fighters is shown, mounts copies of a sample store on the pylons
 * and runs the evasive roll. Start fills the pylons before it calls SetFighterIndex, which needs
 * those copies to show the ammunition of slots 2 and 3. The displays swap child models by row and
 * can hide them for a while, while the roll is a coroutine that turns the model body and not the
 * flying root.
 */
#include "combat/PlayerFighters.h"

#include "combat/AbstractMissile.h"
#include "combat/Player.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"

// A row without a model, such as -1, hides them all. It also cancels a pending return from Hide.
void PlayerStoreDisplay::Show(int ammoRow) {
    m_row = ammoRow;
    m_showAt = -1;
    for (size_t i = 0; i < Models.size(); ++i)
        if (engine::GameObject* g = Models[i].Get()) g->SetActive(static_cast<int>(i) == ammoRow);
}

void PlayerStoreDisplay::Hide(float seconds) {
    for (const auto& m : Models)
        if (engine::GameObject* g = m.Get()) g->SetActive(false);
    // The row is kept, so Update can bring the same store back. The display object itself stays
    // active, otherwise its Update would not run.
    m_showAt = engine::Time::time + seconds;
}

void PlayerStoreDisplay::Update() {
    if (m_showAt >= 0 && engine::Time::time >= m_showAt) Show(m_row);
}

void PlayerFighters::Awake() {
    Me = this;
}

void PlayerFighters::OnDestroy() {
    if (Me == this) Me = nullptr;
}

// Without a sample store it stops here, with nothing mounted and no fighter selected.
void PlayerFighters::Start() {
    PlayerStoreDisplay* sample = SampleMissile.Get();
    if (!sample) return;
    sample->gameObject()->SetActive(false);
    for (const auto& entry : Fighters) {
        PlayerFighter* f = entry.Get();
        if (!f || !f->FighterModel) continue;
        auto mount = [&](const std::vector<PlayerFighter::TransformRef>& pylons,
                         std::vector<PlayerFighter::ObjectRef>& out) {
            out.clear();
            for (const auto& pylon : pylons) {
                if (!pylon) {
                    // An empty pylon keeps its place, so store and pylon indices stay equal.
                    out.emplace_back();
                    continue;
                }
                if (auto* r = pylon->gameObject()->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
                engine::GameObject* copy = engine::Instantiate(sample->gameObject());
                copy->transform()->SetPositionAndRotation(pylon->position(), pylon->rotation());
                // Placed in world space first, then parented with that pose kept, so the store
                // sits on the pylon and rolls with the model.
                copy->transform()->SetParent(f->FighterModel.Get(), true);
                // The sample was switched off above, so its copy needs switching on.
                copy->SetActive(true);
                out.emplace_back(copy);
            }
        };
        mount(f->MissilePoses, f->Missiles);
        mount(f->BombPoses, f->Bombs);
    }
    SetFighterIndex(Index);
}

void PlayerFighters::SetFighterIndex(int index) {
    for (const auto& entry : Fighters)
        if (PlayerFighter* f = entry.Get()) f->gameObject()->SetActive(false);
    Index = index;
    // An index out of range leaves no current fighter and all of them hidden.
    MyFighter = (index >= 0 && index < static_cast<int>(Fighters.size()))
                    ? Fighters[static_cast<size_t>(index)]
                    : nullptr;
    Evading = 0;
    PlayerFighter* f = MyFighter.Get();
    if (!f) return;
    f->gameObject()->SetActive(true);
    if (engine::Transform* m = f->FighterModel.Get()) {
        engine::Vector3 e = m->localEulerAngles();
        // Clears roll left over from an evasion that was under way.
        m->SetLocalEulerAngles(engine::Vector3(e.x, e.y, 0));
    }
    auto show = [](const std::vector<PlayerFighter::ObjectRef>& stores, int row) {
        for (const auto& s : stores)
            if (engine::GameObject* g = s.Get())
                if (auto* d = g->GetComponent<PlayerStoreDisplay>()) d->Show(row);
    };
    show(f->Bombs, Player::Slot2UID);
    show(f->Missiles, Player::Slot3UID);
}

// Needs at least 0.99 energy and spends all of it, so another roll has to wait for a refill. With
// no GetEnergy hook the energy counts as full. An lr of 0 rolls as 1.
bool PlayerFighters::ManouverRoll(int lr) {
    const float energy = GetEnergy ? GetEnergy() : 1.0f;
    if (energy < 0.99f) return false;
    if (SetEnergy) SetEnergy(0.0f);
    if (OnEvadeStarted) OnEvadeStarted();
    // Two rolls at once would both write the model's angle.
    StopCoroutine(m_evade);
    m_evade = StartCoroutine(Evade(lr < 0 ? -1 : 1));
    return true;
}

engine::Routine PlayerFighters::Evade(int lr) {
    // Every missile homing on the player loses it and flies on unguided.
    AbstractMissile::LoseTargetsOn(Player::Me);
    Evading = lr;
    // Held for the whole roll, so a change of fighter does not move it to another model.
    engine::Handle<engine::Transform> model = MyFighter ? MyFighter->FighterModel : nullptr;
    const engine::Vector3 start = model ? model->localEulerAngles() : engine::Vector3();
    // A time of zero or less skips the loop and its division.
    const float duration = EvadeTime > 0 ? EvadeTime : 0.0f;
    float elapsed = 0;
    while (elapsed < duration) {
        // With lr 1 and the curve at 0.5 the roll is -180 degrees; pitch and yaw stay as they
        // began.
        if (engine::Transform* m = model.Get())
            m->SetLocalEulerAngles(
                engine::Vector3(start.x, start.y, -360.0f * lr * curvEvade.Evaluate(elapsed / duration)));
        co_await engine::WaitForFixedUpdate();
        elapsed += engine::Time::fixedDeltaTime;
    }
    // Ends level whatever the curve's last value is.
    if (engine::Transform* m = model.Get()) m->SetLocalEulerAngles(engine::Vector3(start.x, start.y, 0));
    Evading = 0;
}
