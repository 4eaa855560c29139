/*
 * Gives each material a process-wide number and stores its named floats under small integer ids.
 * The string overloads turn a name into an id through one shared table, then call the integer
 * overloads. Code that sets a value often can keep the id and skip the string lookup.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextMaterialId{1};
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// Built on the first call, so static initialisers elsewhere can already register names.
PropertyNames& Names() {
    static PropertyNames p;
    return p;
}
} // namespace

Material::Material() : m_id(g_nextMaterialId++) {}
Material::Material(std::string materialName, ShaderKind kind, Color c)
    : name(std::move(materialName)), shader(kind), color(c), m_id(g_nextMaterialId++) {}
// A copy takes a fresh id but still points to the same texture.
Material::Material(const Material& o)
    : name(o.name), shader(o.shader), color(o.color), mainTexture(o.mainTexture), mainTextureScale(o.mainTextureScale),
      mainTextureOffset(o.mainTextureOffset), emissionColor(o.emissionColor), glossiness(o.glossiness),
      doubleSided(o.doubleSided), renderQueue(o.renderQueue), m_floats(o.m_floats), m_id(g_nextMaterialId++) {}

int Material::PropertyToID(std::string_view property) {
    auto& p = Names();
    auto it = p.ids.find(std::string(property));
    if (it != p.ids.end()) return it->second;
    // The id is the index in names: with three names stored, the next gets 3. Entries are never
    // removed, so ids stay valid.
    int id = static_cast<int>(p.names.size());
    p.names.emplace_back(property);
    p.ids.emplace(std::string(property), id);
    return id;
}

std::string Material::PropertyName(int propertyId) {
    auto& p = Names();
    return propertyId >= 0 && propertyId < static_cast<int>(p.names.size()) ? p.names[propertyId] : std::string();
}

void Material::SetFloat(std::string_view property, float value) { SetFloat(PropertyToID(property), value); }
float Material::GetFloat(std::string_view property) const { return GetFloat(PropertyToID(property)); }
void Material::SetFloat(int propertyId, float value) { m_floats[propertyId] = value; }
float Material::GetFloat(int propertyId) const {
    // Uses find so that reading an unset value does not insert it, which would make HasFloat true.
    auto it = m_floats.find(propertyId);
    return it == m_floats.end() ? 0.0f : it->second;
}
bool Material::HasFloat(std::string_view property) const { return m_floats.count(PropertyToID(property)) > 0; }

} // namespace engine
