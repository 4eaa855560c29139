/*
 * Spins the propeller of one aircraft model, hides listed parts at its start, and blackens or
 * restores the hull through the skin's own material copies, made by whichever of start or burnt
 * look comes first.
 */
#include "combat/AIFighter.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

void AIFighterSkin::Start() {
    TakeMaterials();
    for (const auto& obj : DestroyObjects)
        if (engine::GameObject* g = obj.Get()) g->SetActive(false);
}

void AIFighterSkin::Update() {
    if (engine::Transform* blade = BladeRotating.Get())
        blade->Rotate(engine::Vector3::forward, 150.0f * engine::Time::deltaTime, engine::Space::Self);
}

void AIFighterSkin::TakeMaterials() {
    // Once copies exist nothing is taken again; a second pass after blackening would store the
    // burnt colour as the original.
    if (!m_materials.empty()) return;
    for (const auto& handle : MainBodyLods) {
        engine::MeshRenderer* r = handle.Get();
        if (!r) continue;
        for (auto& m : r->materials) {
            if (!m) continue;
            m = std::make_shared<engine::Material>(*m);
            m_materials.push_back(m);
            m_colours.push_back(m->color);
        }
    }
}

void AIFighterSkin::DestroyEffect() {
    TakeMaterials();
    for (auto& m : m_materials) m->color = colBlack;
}

void AIFighterSkin::RestoreColours() {
    for (size_t i = 0; i < m_materials.size(); ++i) m_materials[i]->color = m_colours[i];
}
