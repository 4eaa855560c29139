#pragma once
// The level of a mission scene: the size and height limits of its map, its
// terrain tiles, how high the ground is at a point, the swap to downloaded
// full-detail terrain textures, and the weather's look.
#include "core/DbEnums.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Terrain.h"

#include <functional>
#include <string>
#include <vector>

namespace flow {

/// The weather of a mission (the data tables' enumeration).
using WeatherCondition = ::WeatherCondition;
const char* WeatherName(WeatherCondition w);

class LevelManager : public engine::Component {
public:
    static inline LevelManager* Me = nullptr;

    /// Whether a mission is running (the game mode is `Strike`); tests put their own check here.
    static std::function<bool()> IsStrike;

    /// Level number; also the number in the texture file names.
    int LevelNo = 2;
    /// Half-width of the playing area: the map spans -TerrainSize..+TerrainSize on x and z.
    float TerrainSize = 1000.0f;
    float MaxAltitude = 100.0f;
    float MinAltitude = 0.0f;
    /// Name of the level's music clip.
    std::string BackgroundMusicClip;
    /// The tiles, in file-number order.
    std::vector<engine::Handle<engine::Terrain>> MainTerrains;
    /// Chosen per mission; `--set LevelManager.Weather=Rain` picks one by name or number.
    WeatherCondition Weather = WeatherCondition::Sunny;

    /// Height of the ground under the position's x and z (0 outside a running mission).
    float TerrainY(const engine::Vector3& position) const;
    /// Loads "Lv{LevelNo}-{i}.dat" into tile i when it is there and counts (kTerrainTextureMinBytes).
    void SwapTerrainTextures();
    /// Sets the sun, ambient light, fog, sky and rain for `Weather`.
    void ApplyWeather();
    void SetWeather(WeatherCondition w) {
        Weather = w;
        ApplyWeather();
    }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::GameObject> m_rain;
};

/// Render detail of a terrain tile by quality level (on the tile's object).
class TerrainDetail : public engine::Component {
public:
    int heightmapMaximumLOD = 0;
    float heightmapPixelError = 5.0f;
    float basemapDistance = 5000.0f;
    bool castShadows = false;
    bool draw = true;
    float treeDistance = 20000.0f;
    float detailObjectDistance = 250.0f;
    float detailObjectDensity = 1.0f;
    float treeBillboardDistance = 200.0f;
    float treeCrossFadeLength = 50.0f;
    int treeMaximumFullLODCount = 50;
    /// Set when the tile's shader does its own relief shading (it keeps its base-map distance).
    bool hasReliefShading = false;

    void Awake() override;
};

/// A tile's neighbours, for seamless joins (on the tile's object).
class TerrainNeighbors : public engine::Component {
public:
    engine::Handle<engine::Terrain> left, top, right, bottom;
    void Awake() override;
};

/// Keeps an object (the rain) around the main camera, upright.
class FollowCamera : public engine::Component {
public:
    engine::Vector3 offset{0.0f, 6.0f, 22.0f};
    void LateUpdate() override;
};

} // namespace flow
