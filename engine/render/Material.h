#pragma once
// Materials: which shader draws a surface, its colour with alpha, its main
// texture and the named values that game code and effects set ("_Movement" of
// the naval level's water, "_FlashDns" of a gun barrel's glow).
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ShaderKind {
    Lit,         ///< lit by the sun and ambient, fogged
    Unlit,       ///< colour and texture only (lamps, glass glints, lit effects)
    Transparent, ///< unlit, alpha-blended
    Additive,    ///< unlit, added to what is behind (flames, flashes, tracers)
    Water,       ///< lit, scrolling by "_Movement", with sky reflection
    Terrain,     ///< lit per vertex, colour map and a detail layer
};

class Material {
public:
    Material();
    explicit Material(std::string materialName, ShaderKind kind = ShaderKind::Lit, Color c = Color::white);
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white;
    TexturePtr mainTexture;
    Vector2 mainTextureScale{1.0f, 1.0f};
    Vector2 mainTextureOffset{0.0f, 0.0f};
    /// Light the surface gives off by itself (added after lighting, not fogged away at night).
    Color emissionColor = Color::black;
    /// 0 matte .. 1 polished (the size and strength of the sun's highlight).
    float glossiness = 0.3f;
    /// Draws both faces (canopies, blades, flags).
    bool doubleSided = false;
    /// Lower draws first inside the opaque and the transparent passes.
    int renderQueue = 0;

    bool isTransparent() const { return shader == ShaderKind::Transparent || shader == ShaderKind::Additive; }

    /// Named float values ("_Movement", "_FlashDns", "_Glossiness"); unknown names read 0.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetFloat(int propertyId, float value);
    float GetFloat(int propertyId) const;
    bool HasFloat(std::string_view property) const;
    const std::map<int, float>& floats() const { return m_floats; }
    /// A stable id for a property name (same name, same id for the whole run).
    static int PropertyToID(std::string_view property);
    static std::string PropertyName(int propertyId);

    uint64_t id() const { return m_id; }

private:
    std::map<int, float> m_floats;
    uint64_t m_id;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
