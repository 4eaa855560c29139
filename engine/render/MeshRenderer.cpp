/*
 * Registers enabled renderers for drawing and manages the change from shared to own material,
 * which m_ownMaterial records for the first slot only.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o), materials(o.materials), noBatching(o.noBatching), sortingOrder(o.sortingOrder) {}

MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this); }

// Clearing the flag makes the next material() call copy this one, so edits made through it don't
// reach other users of the shared material.
void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
    m_ownMaterial = false;
}

Material* MeshRenderer::material() {
    if (materials.empty()) materials.push_back(std::make_shared<Material>());
    if (!m_ownMaterial) {
        // Later calls return this same copy, so changes to it accumulate.
        materials[0] = std::make_shared<Material>(*materials[0]);
        m_ownMaterial = true;
    }
    return materials[0].get();
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

void MeshRenderer::OnEnable() { Registry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { Registry<MeshRenderer>::Remove(this); }

} // namespace engine
