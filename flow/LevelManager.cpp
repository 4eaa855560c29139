/*
 * Gives a level its ground and its look. When the manager wakes it applies the override settings,
 * puts downloaded textures on the terrain tiles and writes the weather into the global render
 * settings and the sun; later weather changes go through SetWeather, which repeats only the last
 * of these steps. TerrainY reads the same tile list to tell how high the ground is. The small
 * components below it set up a tile's render detail, join it to its neighbours and keep the rain
 * with the camera.
 */
#include "flow/LevelManager.h"

#include "flow/GameMode.h"
#include "flow/TerrainTextures.h"

#include "content/models/Effects.h"
#include "content/models/Sky.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace flow {

using engine::Color;

const char* WeatherName(WeatherCondition w) {
    switch (w) {
    case WeatherCondition::Sunny: return "Sunny";
    case WeatherCondition::Rain: return "Rain";
    case WeatherCondition::Night: return "Night";
    }
    // Reached only for a value outside the three cases, so the result is never null and can be
    // compared or logged as it is.
    return "Sunny";
}

std::function<bool()> LevelManager::IsStrike = [] { return GameModeState::Current == GameMODE::Strike; };

namespace {
// Tries the exact, case-sensitive names first and then a number. The range check comes before the
// cast, so "3" or "-1" ends at the warning and `w` keeps the weather it had.
void ApplyWeatherOverride(WeatherCondition& w) {
    auto v = engine::Overrides::Get("LevelManager.Weather");
    if (!v) return;
    for (WeatherCondition c : {WeatherCondition::Sunny, WeatherCondition::Rain, WeatherCondition::Night})
        if (*v == WeatherName(c)) {
            w = c;
            return;
        }
    if (auto n = engine::InvariantText::ParseInt(*v); n && *n >= 0 && *n <= 2) {
        w = static_cast<WeatherCondition>(*n);
        return;
    }
    engine::Log::Warning("LevelManager.Weather: '" + *v + "' is not Sunny, Rain or Night");
}
} // namespace

// The overrides must come first: LevelNo chooses the texture files and Weather chooses the case in
// ApplyWeather. A field changed after this shows only once the method that reads it is called
// again.
void LevelManager::Awake() {
    Me = this;
    engine::Overrides::Apply("LevelManager", "LevelNo", LevelNo);
    engine::Overrides::Apply("LevelManager", "TerrainSize", TerrainSize);
    engine::Overrides::Apply("LevelManager", "MaxAltitude", MaxAltitude);
    engine::Overrides::Apply("LevelManager", "MinAltitude", MinAltitude);
    ApplyWeatherOverride(Weather);
    SwapTerrainTextures();
    ApplyWeather();
}

void LevelManager::OnDestroy() {
    // A newer manager may have taken `Me` in its own Awake before this one is destroyed, so only
    // the current holder clears it.
    if (Me == this) Me = nullptr;
}

// The first tile that contains the point decides. Its sampled height is added to the tile's own y,
// so tiles may stand at different levels; a point off every tile gives 0, just as when no mission
// runs.
float LevelManager::TerrainY(const engine::Vector3& p) const {
    // An empty function counts as no mission; calling it would throw.
    if (!IsStrike || !IsStrike()) return 0.0f;
    for (const auto& h : MainTerrains) {
        const engine::Terrain* t = h.Get();
        if (!t || !t->terrainData) continue;
        if (t->Contains(p)) return t->GetPosition().y + t->SampleHeight(p);
    }
    return 0.0f;
}

// Each tile is handled on its own: a missing or unreadable file skips that tile and the loop goes
// on. The index in MainTerrains becomes the number in the file name, so the order of the list
// matters.
void LevelManager::SwapTerrainTextures() {
    if (LevelNo < 2) return;
    for (size_t i = 0; i < MainTerrains.size(); ++i) {
        engine::Terrain* t = MainTerrains[i].Get();
        if (!t || !t->terrainData) continue;
        const std::string file = TerrainTextureFile(LevelNo, static_cast<int>(i));
        if (!TerrainTexturePresent(file)) continue;
        engine::Log::Info("Texture Downloaded: " + file);
        auto bytes = engine::Files::ReadBytes(file);
        auto tex = std::make_shared<engine::Texture2D>(2048, 2048);
        tex->name = file;
        tex->wrapMode = engine::TextureWrapMode::Clamp;
        tex->releaseAfterUpload = true;
        tex->filterMode = engine::FilterMode::Bilinear;
        // Checked before the layers are touched, so a failed read or decode leaves the tile as it
        // was.
        if (!bytes || !tex->LoadImage(*bytes)) {
            engine::Log::Warning("Could not load the terrain texture " + file + "; the tile keeps its built-in one");
            continue;
        }
        auto& layers = t->terrainData->terrainLayers;
        // New layers are filled in rather than the old ones edited, because layers are held by
        // shared pointers and another holder would see the change. All of them share the one new
        // texture; only tile size and offset are carried over, and a null layer is replaced by one
        // with default values.
        std::vector<std::shared_ptr<engine::TerrainLayer>> rebuilt;
        rebuilt.reserve(layers.size());
        for (const auto& old : layers) {
            auto layer = std::make_shared<engine::TerrainLayer>();
            layer->diffuseTexture = tex;
            if (old) {
                layer->tileSize = old->tileSize;
                layer->tileOffset = old->tileOffset;
            }
            rebuilt.push_back(layer);
        }
        layers = std::move(rebuilt);
        t->terrainData->MarkChanged();
    }
}

// Can be called again at any time. It starts from reset settings, so what one case sets, such as
// Night's unlit sky texture, doesn't carry over into the next weather. The sun is optional;
// without one only the global settings change.
void LevelManager::ApplyWeather() {
    using engine::RenderSettings;
    RenderSettings::Reset();
    engine::Light* sun = engine::Light::Sun();
    // Night alone raises this, so setting it to 1 here is what ends the boost when the weather
    // changes.
    RenderSettings::effectBoost = 1.0f;
    // The old rain goes before the new case runs, so Rain chosen twice in a row still leaves one
    // rain object.
    if (m_rain) {
        Object::Destroy(m_rain.Get());
        m_rain.Reset();
    }
    switch (Weather) {
    case WeatherCondition::Sunny:
        RenderSettings::ambientLight = Color(0.44f, 0.5f, 0.6f, 1);
        RenderSettings::fogColor = Color(0.68f, 0.78f, 0.9f, 1);
        RenderSettings::fogStartDistance = 500.0f;
        RenderSettings::fogEndDistance = 4200.0f;
        RenderSettings::skyZenith = Color(0.16f, 0.36f, 0.74f, 1);
        RenderSettings::skyHorizon = Color(0.66f, 0.78f, 0.92f, 1);
        RenderSettings::skyGround = Color(0.55f, 0.6f, 0.62f, 1);
        RenderSettings::skyTexture = content::SkyTexture(content::SkyKind::Clear);
        RenderSettings::sunDisc = 1.0f;
        if (sun) {
            sun->color = Color(1.0f, 0.95f, 0.86f, 1);
            sun->intensity = 1.1f;
            sun->transform()->SetRotation(engine::Quaternion::Euler(42, -35, 0));
        }
        break;
    case WeatherCondition::Rain: {
        RenderSettings::ambientLight = Color(0.42f, 0.44f, 0.48f, 1);
        // The same colour as the horizon below, so distant ground fades into the sky without an
        // edge. The fog also starts and ends nearer than in the other two cases.
        RenderSettings::fogColor = Color(0.44f, 0.47f, 0.52f, 1);
        RenderSettings::fogStartDistance = 60.0f;
        RenderSettings::fogEndDistance = 1500.0f;
        RenderSettings::skyZenith = Color(0.3f, 0.32f, 0.36f, 1);
        RenderSettings::skyHorizon = Color(0.44f, 0.47f, 0.52f, 1);
        RenderSettings::skyGround = Color(0.36f, 0.38f, 0.4f, 1);
        RenderSettings::skyTexture = content::SkyTexture(content::SkyKind::Overcast);
        RenderSettings::sunDisc = 0.0f;
        if (sun) {
            sun->color = Color(0.62f, 0.64f, 0.68f, 1);
            sun->intensity = 0.8f;
            sun->transform()->SetRotation(engine::Quaternion::Euler(60, -20, 0));
        }
        engine::GameObject* rain = content::BuildEffect(content::EffectKind::Rain);
        rain->AddComponent<FollowCamera>();
        m_rain = rain;
        break;
    }
    case WeatherCondition::Night:
        RenderSettings::ambientLight = Color(0.1f, 0.13f, 0.22f, 1);
        RenderSettings::fogColor = Color(0.04f, 0.06f, 0.11f, 1);
        RenderSettings::fogStartDistance = 300.0f;
        RenderSettings::fogEndDistance = 3200.0f;
        RenderSettings::skyZenith = Color(0.006f, 0.01f, 0.035f, 1);
        RenderSettings::skyHorizon = Color(0.05f, 0.075f, 0.13f, 1);
        RenderSettings::skyGround = Color(0.03f, 0.04f, 0.06f, 1);
        RenderSettings::skyTexture = content::SkyTexture(content::SkyKind::Stars);
        RenderSettings::skyTextureLit = false;
        RenderSettings::sunDisc = 0.7f;
        RenderSettings::effectBoost = 1.5f;
        if (sun) {
            sun->color = Color(0.5f, 0.6f, 0.85f, 1);
            sun->intensity = 0.55f;
            sun->transform()->SetRotation(engine::Quaternion::Euler(30, 140, 0));
        }
        break;
    }
}

void TerrainDetail::Awake() {
    engine::Terrain* t = GetComponent<engine::Terrain>();
    if (!t) return;
    const int q = engine::Screen::qualityLevel;
    // Scales the allowed error by quality: with the default of 5, level 0 gives 7.5, level 1 gives
    // 5 and level 2 gives 2.5. A smaller error means a finer mesh.
    t->heightmapPixelError = heightmapPixelError * (1.0f + (1.0f - static_cast<float>(q)) * 0.5f);
    t->heightmapMaximumLOD = heightmapMaximumLOD;
    if (!hasReliefShading) t->basemapDistance = basemapDistance;
    t->castShadows = castShadows;
    // With `draw` off, trees and ground details get a distance of 0 while the terrain surface
    // itself is still drawn.
    t->treeDistance = draw ? treeDistance : 0.0f;
    t->detailObjectDistance = draw ? detailObjectDistance : 0.0f;
    t->detailObjectDensity = detailObjectDensity;
    t->treeMaximumFullLODCount = treeMaximumFullLODCount;
    t->treeBillboardDistance = treeBillboardDistance;
    t->treeCrossFadeLength = treeCrossFadeLength;
}

// Reads the handles once, so they must be filled before this runs; an unset side is passed on as
// null, which is how the outer edges of the map are left.
void TerrainNeighbors::Awake() {
    if (engine::Terrain* t = GetComponent<engine::Terrain>()) t->SetNeighbors(left.Get(), top.Get(), right.Get(), bottom.Get());
}

// The view direction is flattened and normalised again, so looking up or down doesn't pull the
// object closer: with the default offset it stays 22 ahead and 6 above the camera.
void FollowCamera::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform* c = cam->transform();
    engine::Vector3 f = c->forward();
    f.y = 0;
    f = f.normalized();
    transform()->SetPosition(c->position() + engine::Vector3(0, offset.y, 0) + f * offset.z);
    transform()->SetRotation(engine::Quaternion::identity);
}

} // namespace flow
