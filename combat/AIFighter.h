#pragma once
// The model holder of an AI aircraft: its flight tuning and one skin per fighter
// model, of which the reset shows the aircraft's own.
#include "combat/AbstractFighter.h"

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
} // namespace engine

/// One fighter model of an AI aircraft.
class AIFighterSkin : public engine::Component {
public:
    /// The colour of a burnt hull.
    engine::Color colBlack{0.08f, 0.07f, 0.06f, 1};
    /// The hull's renderers at each level of detail.
    std::vector<engine::Handle<engine::MeshRenderer>> MainBodyLods;
    /// Hidden at start (the parts only the player's own fighter shows).
    std::vector<engine::Handle<engine::GameObject>> DestroyObjects;
    /// The spinning propeller (optional).
    engine::Handle<engine::Transform> BladeRotating;

    void Start() override;
    void Update() override;
    /// The burnt look: every hull material takes `colBlack`.
    void DestroyEffect();
    /// The hull's own colours again (a respawned aircraft).
    void RestoreColours();

private:
    /// Takes this skin's own copies of its hull materials, so a burnt hull blackens only this aircraft.
    void TakeMaterials();
    std::vector<engine::MaterialPtr> m_materials;
    std::vector<engine::Color> m_colours;
};

class AIFighter : public AbstractFighter {
public:
    /// Degrees per second the steering never exceeds.
    float SatRotationSpeed = 50;
    /// Indexed by fighter UID; entries may be empty.
    std::vector<engine::Handle<AIFighterSkin>> Skins;
};
