#pragma once
// A mesh on a game object (MeshFilter) and the component that draws it with its
// materials (MeshRenderer). Copies made by Instantiate share the mesh and the
// shared materials; `material()` gives this renderer a copy of its own first.
#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr m) : mesh(std::move(m)) {}
    MeshPtr mesh;
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr m) { materials.push_back(std::move(m)); }
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    /// The materials (the shared ones; the first draws the mesh).
    std::vector<MaterialPtr> materials;
    /// Never merged with others: its own draw call (big or often-changed meshes).
    bool noBatching = false;
    /// Above 0: drawn after everything else of its pass; transparent ones also after the effects (cockpit frame).
    int sortingOrder = 0;

    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
    void SetSharedMaterial(MaterialPtr m);
    /// This renderer's own material: copied from the shared one on first use.
    Material* material();

    /// The filter's mesh on the same object.
    Mesh* mesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_ownMaterial = false;
};

} // namespace engine
