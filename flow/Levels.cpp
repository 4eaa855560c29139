/*
 * Builds mission levels in code and registers a scene for each. BuildLevel makes the sun, the
 * terrain tiles, the sea or plain around them, the level manager and the main camera, and returns
 * pointers to the parts later steps need. A level opened while a mission manager exists then gets
 * the mission's units; otherwise it may get a preview flight, whose component moves the fighters
 * and camera each frame. The water's scrolling runs as a separate component.
 */
#include "flow/Levels.h"

#include "flow/MissionManager.h"
#include "flow/MissionScene.h"

#include "content/models/Effects.h"
#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "content/models/Sky.h"
#include "content/models/TerrainGen.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <cmath>

namespace flow {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Adds to the offset kept in the material and takes off 1 once it passes 1, which keeps the
// fraction so the movement doesn't jump. At the default speed of 0.02 a full turn takes 50
// seconds. The value is written to the shared material, so everything drawn with that material
// moves along.
void WaterScroll::Update() {
    auto* r = GetComponent<engine::MeshRenderer>();
    if (!r || !r->sharedMaterial()) return;
    float m = r->sharedMaterial()->GetFloat("_Movement") + engine::Time::deltaTime * WaterSpeed;
    if (m > 1.0f) m -= 1.0f;
    r->sharedMaterial()->SetFloat("_Movement", m);
}

namespace {

/// Flies the camera over the level behind a loose formation of fighters.
class LevelPreview : public engine::Component {
public:
    int level = 1;
    engine::Handle<engine::Camera> camera;
    std::vector<engine::Handle<GameObject>> fighters;
    float radius = 650.0f;
    float speed = 55.0f;
    float angle = 0.6f;
    float smoothedGround = 0.0f;

    // An ellipse around the origin with y left at 0: angle 0 is at z = 520 and a quarter turn
    // later the point is at x = 650. Place adds the height.
    Vector3 PathPoint(float a) const {
        return Vector3(std::sin(a) * radius, 0.0f, std::cos(a) * radius * 0.8f);
    }
    // Takes the higher of terrain and water, so the flight keeps its height over the sea surface
    // and not over the sea bed.
    float GroundAt(const Vector3& p) const {
        return std::max(content::TerrainHeightAt(level, p.x, p.z), content::WaterLevel(level));
    }
    // Moves the flight on by `dt` seconds and sets the fighters and the camera from the same point
    // and heading, so they can't drift apart. A step of 0 only places them.
    void Place(float dt) {
        // Speed over radius is the turn rate in radians: 55 / 650 is about 0.085 a second, or
        // roughly 74 seconds a lap.
        angle += speed / radius * dt;
        // Formation offsets from the lead (right, up, forward).
        const Vector3 slots[3] = {{0, 0, 0}, {10, 2.0f, 14}, {-13, -2.0f, 26}};
        const float lead = angle + 34.0f / radius;
        Vector3 p = PathPoint(lead), ahead = PathPoint(lead + 0.05f);
        float ground = 0;
        // Looks up to 0.2 radians ahead, about 130 units, and keeps the highest ground found, so
        // the climb begins before a hill is reached. Starting from 0 also means ground below 0
        // doesn't pull the flight down.
        for (float k = 0.0f; k <= 0.2f; k += 0.04f) ground = std::max(ground, GroundAt(PathPoint(lead + k)));
        // Closes part of the gap each frame, about 1.3% at 60 frames a second. The cap of 1 stops
        // a long frame from overshooting, and a step of 0 takes the ground height at once.
        smoothedGround = dt > 0 ? smoothedGround + (ground - smoothedGround) * std::min(1.0f, dt * 0.8f) : ground;
        const float alt = smoothedGround + 70.0f;
        Vector3 fwd = (ahead - p).normalized();
        Quaternion bank = Quaternion::LookRotation(fwd) * Quaternion::Euler(0, 0, 22.0f);
        for (size_t i = 0; i < fighters.size(); ++i) {
            GameObject* f = fighters[i].Get();
            if (!f) continue;
            Vector3 right = bank * Vector3::right, up = bank * Vector3::up;
            // Height is added straight up, but the slots lie along the banked axes, so the
            // formation leans as one. A fourth fighter would share the first one's slot.
            Vector3 pos = p + Vector3(0, alt, 0) + right * slots[i % 3].x + up * slots[i % 3].y + fwd * slots[i % 3].z;
            f->transform()->SetPositionAndRotation(pos, bank);
        }
        if (engine::Camera* c = camera.Get()) {
            Vector3 lp = p + Vector3(0, alt, 0);
            // The camera sits 24 behind the lead, 6 above and 6 to its banked side, and looks at a
            // point 30 ahead and 4 below, which puts the fighters in the view with the ground
            // beyond.
            Vector3 cp = lp - fwd * 24.0f + Vector3(0, 6.0f, 0) + (bank * Vector3::right) * 6.0f;
            c->transform()->SetPosition(cp);
            c->transform()->LookAt(lp + fwd * 30.0f - Vector3(0, 4.0f, 0));
        }
    }
    int frames = 0;
    // Jumps straight to 70 above the ground ahead; otherwise smoothedGround would have to rise
    // from 0 during the first seconds.
    void Start() override { Place(0.0f); }
    void LateUpdate() override {
        Place(engine::Time::deltaTime);
        // The first frames place the formation: no vapour from where the models were built.
        if (++frames <= 2)
            for (auto& f : fighters)
                if (GameObject* g = f.Get())
                    for (auto* t : g->GetComponentsInChildren<engine::TrailRenderer>(true)) t->Clear();
    }
};

// Makes a new material on each call, so WaterScroll moves only the water of the level it was made
// for.
engine::MaterialPtr WaterMaterial(int level) {
    auto m = std::make_shared<engine::Material>("Water", engine::ShaderKind::Water,
                                                level == 4 ? engine::Color(0.08f, 0.36f, 0.44f, 1) : engine::Color(0.05f, 0.2f, 0.3f, 1));
    return m;
}

} // namespace

LevelScene BuildLevel(int level, const LevelOptions& options) {
    LevelScene scene;
    engine::World::Batch batch;
    // ApplyWeather looks for a sun light, so one has to exist by the time the level manager wakes.
    // This rotation matches the Sunny case; other weathers turn it.
    scene.sun = GameObject::Create("Sun");
    scene.sun->AddComponent<engine::Light>();
    scene.sun->transform()->SetRotation(Quaternion::Euler(42, -35, 0));

    GameObject* levelRoot = GameObject::Create("Level " + std::to_string(level));
    std::vector<engine::Terrain*> tiles;
    for (const content::GeneratedTile& tile : content::BuildTerrainTiles(level)) {
        GameObject* t = GameObject::Create("Terrain " + std::to_string(tile.index), levelRoot);
        t->transform()->SetPosition(tile.position);
        tiles.push_back(t->AddComponent<engine::Terrain>(tile.data));
    }
    // A second pass, because a tile's right and top neighbours come later in the list and must
    // exist before they can be linked.
    for (size_t i = 0; i < tiles.size(); ++i) {
        GameObject* t = tiles[i]->gameObject();
        t->AddComponent<TerrainDetail>();
        auto* n = t->AddComponent<TerrainNeighbors>();
        // Tiles are laid 2 x 2: 0 and 1 in the south row, 2 and 3 in the north row.
        const int col = static_cast<int>(i) % 2, row = static_cast<int>(i) / 2;
        // For example, tile 1 gets tile 0 on its left and tile 3 above; tile 2 gets tile 3 on its
        // right and tile 0 below. The size checks leave a side unset when the list is shorter than
        // four.
        if (col == 1) n->left = tiles[i - 1];
        if (col == 0 && i + 1 < tiles.size()) n->right = tiles[i + 1];
        if (row == 0 && i + 2 < tiles.size()) n->top = tiles[i + 2];
        if (row == 1) n->bottom = tiles[i - 2];
    }
    // Beyond the tiles: sea, or a plain that fades into the fog.
    {
        content::MeshKit k("Far Ground");
        k.planarUv = false;
        // From anywhere inside the map's 1000 limit the edge is at least 8000 away, past the
        // camera's far plane of 7000, so it is never seen.
        const float e = 9000.0f;
        const bool water = content::HasWater(level);
        const float y = water ? content::WaterLevel(level) : -2.0f;
        k.SetColor(255, 255, 255);
        // A grid rather than one quad: fog is worked out at its corners.
        const int n = 24;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Cells are 750 wide. A cell's far corner uses the same formula as the next cell's
                // near one, so the two match exactly and no gaps open.
                float x0 = -e + 2 * e * i / n, x1 = -e + 2 * e * (i + 1) / n, z0 = -e + 2 * e * j / n, z1 = -e + 2 * e * (j + 1) / n;
                k.Quad(Vector3(x0, y, z0), Vector3(x1, y, z0), Vector3(x1, y, z1), Vector3(x0, y, z1), Vector3(x0, y - 10, z0));
            }
        engine::MaterialPtr mat;
        if (water) mat = WaterMaterial(level);
        else mat = std::make_shared<engine::Material>("Far Ground", engine::ShaderKind::Lit,
                                                      level == 2 ? engine::Color(0.7f, 0.55f, 0.38f, 1) : engine::Color(0.38f, 0.42f, 0.3f, 1));
        mat->renderQueue = 1; // fills only what the tiles leave uncovered
        GameObject* g = content::AddMeshObject(water ? "Water" : "Far Ground", levelRoot, k.Finish(), mat);
        g->GetComponent<engine::MeshRenderer>()->noBatching = true;
        if (water) g->AddComponent<WaterScroll>();
    }
    // LevelManager's Awake reads the level number, weather and tile list set below, so all of them
    // must be in place before it runs.
    auto* lm = levelRoot->AddComponent<LevelManager>();
    lm->LevelNo = level;
    lm->TerrainSize = 1000.0f;
    lm->MaxAltitude = level == 3 ? 160.0f : 100.0f;
    lm->MinAltitude = 0.0f;
    lm->BackgroundMusicClip = "Level" + std::to_string(level);
    lm->Weather = options.weather;
    for (engine::Terrain* t : tiles) lm->MainTerrains.emplace_back(t);
    scene.manager = lm;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    scene.camera = cam->AddComponent<engine::Camera>();
    scene.camera->fieldOfView = 60.0f;
    scene.camera->nearClipPlane = 0.5f;
    scene.camera->farClipPlane = 7000.0f;
    // A standing view of the map's middle; the preview flight, when added, replaces it every
    // frame.
    cam->transform()->SetPosition(Vector3(0, 120, -600));
    cam->transform()->LookAt(Vector3(0, 60, 0));

    if (options.preview) {
        auto* p = levelRoot->AddComponent<LevelPreview>();
        p->level = level;
        p->camera = scene.camera;
        // The remainder keeps large levels within the model list. Steps of 0, 4 and 7 give three
        // different models unless the model count divides 3, 4 or 7.
        const int models[3] = {(level * 3) % content::FighterModelCount(), (level * 3 + 4) % content::FighterModelCount(),
                               (level * 3 + 7) % content::FighterModelCount()};
        for (int m : models) {
            content::FighterRig rig = content::BuildFighter(m);
            rig.engineSpeed->SetActive(true);
            p->fighters.emplace_back(rig.root);
        }
    }
    return scene;
}

// Each builder runs when its scene is built, not here, so it reads the weather and looks for a
// mission manager at that moment; both must be ready before the load. `level` is captured by value
// because the loop variable is gone by then.
void RegisterLevelScenes() {
    for (int level : {1, 2, 3, 4, 5, 15})
        engine::SceneManager::Register("Level " + std::to_string(level), [level] {
            LevelOptions o;
            o.weather = MissionManager::Context.Weather;
            // A mission level holds the mission's units; a level seen on its own, the preview flight.
            const bool mission = MissionManager::Me != nullptr;
            o.preview = ShowLevelPreview && !mission;
            LevelScene scene = BuildLevel(level, o);
            if (mission) {
                // BuildLevel's own batch ended when it returned, so the mission's units are built
                // under a new one.
                engine::World::Batch batch;
                BuildMissionRig(scene, level);
            }
        });
}

} // namespace flow
