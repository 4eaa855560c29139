#pragma once
// Shared pieces of the generated content: materials kept once per kind (so the
// renderer can merge everything drawn with them), the objects a model is made of,
// and the small procedural textures the models use.
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace content {

/// A material shared by every model that asks for the same name.
engine::MaterialPtr SharedMaterial(const std::string& name, engine::ShaderKind kind, engine::Color color = engine::Color::white,
                                   engine::TexturePtr texture = nullptr);
/// A child object carrying `mesh` drawn with `material`.
engine::GameObject* AddMeshObject(const std::string& name, engine::GameObject* parent, engine::MeshPtr mesh,
                                  engine::MaterialPtr material);
/// An empty child placed at a local position and rotation.
engine::GameObject* AddMarker(const std::string& name, engine::GameObject* parent, const engine::Vector3& localPosition,
                              const engine::Quaternion& localRotation = engine::Quaternion::identity);
/// Drops every cached material and texture (tests that count objects).
void ClearContentCaches();

} // namespace content
