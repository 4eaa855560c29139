/*
 * Keeps one material per name and creates the child objects that models are assembled from.
 * Builders fetch a material here, then attach it with a mesh, or add bare markers as pivots and
 * positions.
 */
#include "content/models/Library.h"

#include "engine/Transform.h"

#include <map>

namespace content {

namespace {
std::map<std::string, engine::MaterialPtr>& Materials() {
    static std::map<std::string, engine::MaterialPtr> m;
    return m;
}
} // namespace

// The name alone is the key: on a hit the kind, colour and texture arguments are ignored, and a
// change to the returned material shows on every object using it.
engine::MaterialPtr SharedMaterial(const std::string& name, engine::ShaderKind kind, engine::Color color,
                                   engine::TexturePtr texture) {
    auto& cache = Materials();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto m = std::make_shared<engine::Material>(name, kind, color);
    m->mainTexture = std::move(texture);
    cache.emplace(name, m);
    return m;
}

engine::GameObject* AddMeshObject(const std::string& name, engine::GameObject* parent, engine::MeshPtr mesh,
                                  engine::MaterialPtr material) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>(std::move(material));
    return go;
}

engine::GameObject* AddMarker(const std::string& name, engine::GameObject* parent, const engine::Vector3& p,
                              const engine::Quaternion& q) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(p);
    go->transform()->SetLocalRotation(q);
    return go;
}

// Objects already built keep their materials through their own shared pointers; the next request
// for a name makes a new one.
void ClearContentCaches() { Materials().clear(); }

} // namespace content
