/*
 * Builds the hangar room with its light, crew, camera and one fighter, and a viewer that cycles
 * through the generated content. BuildHangarRoom hands its pieces back in a HangarScene so that
 * callers can rearrange them. In the viewer, Awake fills a list of entries; Next removes the
 * previous item, restores the studio and runs the following entry, and Update ages that item and
 * circles the camera around it. An entry can replace the studio with its own surroundings and
 * camera.
 */
#include "flow/Levels.h"

#include "content/models/Cockpit.h"
#include "content/models/Effects.h"
#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "content/models/Sky.h"
#include "content/models/TerrainGen.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <functional>

namespace flow {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

void HangarLighting() {
    using engine::Color;
    using engine::RenderSettings;
    // Reset comes first so that settings not assigned below do not carry over from an earlier
    // scene; after the assignments it would undo them.
    RenderSettings::Reset();
    RenderSettings::ambientLight = Color(0.52f, 0.5f, 0.47f, 1);
    RenderSettings::fogColor = Color(0.7f, 0.78f, 0.88f, 1);
    RenderSettings::fogStartDistance = 200.0f;
    RenderSettings::fogEndDistance = 2500.0f;
    RenderSettings::skyTexture = content::SkyTexture(content::SkyKind::Clear);
}

} // namespace

HangarScene BuildHangarRoom(int fighterUid) {
    HangarScene s;
    engine::World::Batch batch;
    s.sun = GameObject::Create("Hangar Light");
    auto* light = s.sun->AddComponent<engine::Light>();
    light->color = engine::Color(1.0f, 0.96f, 0.9f, 1);
    light->intensity = 0.85f;
    s.sun->transform()->SetRotation(Quaternion::Euler(62, 200, 0));
    HangarLighting();
    s.room = content::BuildHangar();
    s.fighter = content::BuildFighter(fighterUid, s.room.root);
    s.fighter.landingGear->SetActive(true);
    // The fighter is a child of the room's root, so the spot's local pose is used. Raising it by
    // gearHeight puts the wheels, not the model's origin, on the spot.
    s.fighter.root->transform()->SetLocalPosition(s.room.fighterSpot->localPosition() + Vector3(0, s.fighter.gearHeight, 0));
    s.fighter.root->transform()->SetLocalRotation(s.room.fighterSpot->localRotation());
    s.worker = content::BuildGroundCrew(s.room.root);
    // Read only after the fighter is placed, because the marker moves with it. Its height is
    // replaced by 0 to stand the crew on the floor.
    Vector3 wp = s.fighter.workerPos->position();
    s.worker->transform()->SetPosition(Vector3(wp.x, 0, wp.z));
    s.worker->transform()->SetRotation(s.fighter.workerPos->rotation());
    GameObject* cam = GameObject::Create("Hangar Camera");
    cam->tag = "MainCamera";
    s.camera = cam->AddComponent<engine::Camera>();
    s.camera->fieldOfView = 50.0f;
    s.camera->nearClipPlane = 0.3f;
    s.camera->farClipPlane = 3000.0f;
    // The home screen's view: in front of the fighter, a little to the side and above.
    const float d = s.fighter.hangarDist;
    Vector3 target = s.room.promoTarget->position();
    // The camera stands 0.62 of the fighter's distance away, measured along the floor. With
    // hangarDist 18 the offset is about (6.7, 1.4, 8.9): the cosine of 2.5 is negative, and the
    // minus sign turns it to positive z.
    cam->transform()->SetPosition(target + Vector3(std::sin(2.5f) * d * 0.62f, 1.4f, std::cos(2.5f) * -d * 0.62f));
    cam->transform()->LookAt(target + Vector3(0, -0.3f, 0));
    return s;
}

namespace {

/// Shows every model, effect and level in turn, a few seconds each.
class ContentViewer : public engine::Component {
public:
    float SecondsPerItem = 4.0f;
    engine::Handle<engine::Camera> camera;
    // Parent of what the current entry builds; destroying it clears the entry away.
    engine::Handle<GameObject> item;
    // Holds the floor, which is hidden for entries that bring their own surroundings.
    engine::Handle<GameObject> studio;
    // Starts at -1 so that the first Next lands on entry 0.
    int index = -1;
    // Seconds the current item has been up; it also drives the orbit angle, so each item starts
    // from the same side.
    float shownFor = 0.0f;
    float orbitRadius = 14.0f;
    float orbitHeight = 3.0f;
    // Set while a level's own camera is in charge; Update then leaves the viewer's camera alone.
    bool flying = false;

    struct Entry {
        std::string name;
        std::function<void(ContentViewer&)> build;
    };
    // Must not be empty when Next runs, as the index is wrapped by its size.
    std::vector<Entry> entries;

    void Awake() override {
        // The builders run long after this loop has ended, so they capture their loop values by
        // copy.
        for (int f = 0; f < content::FighterModelCount(); ++f)
            entries.push_back({content::FighterModelName(f), [f](ContentViewer& v) {
                                   content::FighterRig rig = content::BuildFighter(f, v.item.Get());
                                   rig.engineSpeed->SetActive(true);
                                   // Propeller models swap the resting blade for the spinning one;
                                   // a rotating blade is taken to come with a static one.
                                   if (rig.rotatingBlade) {
                                       rig.rotatingBlade->gameObject()->SetActive(true);
                                       rig.staticBlade->gameObject()->SetActive(false);
                                   }
                                   // The radius grows with the model: a length of 10 gives 14
                                   // units.
                                   v.Orbit(rig.length * 1.15f + 2.5f, 2.2f);
                               }});
        for (int row = 5; row <= 14; ++row)
            entries.push_back({std::string(content::AmmoIsBomb(row) ? "Bomb " : "Missile ") + std::to_string(row), [row](ContentViewer& v) {
                                   // Each row is built twice, with the flag true at x -0.6 and
                                   // false at x 0.6, so both forms stand side by side.
                                   GameObject* n = content::BuildAmmoModel(row, true, v.item.Get());
                                   n->transform()->SetLocalPosition(Vector3(-0.6f, 0, 0));
                                   GameObject* f = content::BuildAmmoModel(row, false, v.item.Get());
                                   f->transform()->SetLocalPosition(Vector3(0.6f, 0, 0));
                                   v.Orbit(4.5f, 1.0f);
                               }});
        for (int k = 0; k < content::GroundUnitModelCount(); ++k)
            entries.push_back({content::GroundUnitName(k), [k](ContentViewer& v) {
                                   content::GroundUnitRig rig = content::BuildGroundUnit(k, v.item.Get());
                                   if (rig.isShip) rig.effHalfLife->SetActive(true);
                                   // A unit of radius 5 is circled at 19 units from a height of 5.
                                   v.Orbit(rig.radius * 2.6f + 6.0f, rig.radius * 0.6f + 2.0f);
                               }});
        // Kinds are stepped through as integers up to and including Flare, so one placed after
        // Flare in the enum would not be shown.
        for (int e = 0; e <= static_cast<int>(content::EffectKind::Flare); ++e)
            entries.push_back({content::EffectName(static_cast<content::EffectKind>(e)), [e](ContentViewer& v) {
                                   // Nothing is built here. A timer of 0 makes Update start the
                                   // effect at once and then repeat it.
                                   v.effect = static_cast<content::EffectKind>(e);
                                   v.effectTimer = 0.0f;
                                   v.Orbit(e >= 2 && e <= 6 ? 30.0f : 10.0f, 2.0f);
                               }});
        entries.push_back({"Hangar", [](ContentViewer& v) { v.ShowHangar(); }});
        entries.push_back({"Cockpit", [](ContentViewer& v) {
                               // The level has to be built first: ShowLevel disables the viewer's
                               // camera, and the cockpit is attached to whichever camera is the
                               // main one after that.
                               v.ShowLevel(4, WeatherCondition::Sunny);
                               if (engine::Camera* c = engine::Camera::main())
                                   content::BuildCockpitPlane(c->gameObject(), c->fieldOfView, c->aspect(), 5);
                           }});
        int w = 0;
        // The weather values rotate through 0, 1 and 2, so levels 1 and 4 share one, as do 2 and
        // 5, and 3 and 15.
        for (int level : {1, 2, 3, 4, 5, 15}) {
            WeatherCondition weather = static_cast<WeatherCondition>(w++ % 3);
            entries.push_back({"Level " + std::to_string(level) + " (" + WeatherName(weather) + ")",
                               [level, weather](ContentViewer& v) { v.ShowLevel(level, weather); }});
        }
    }

    content::EffectKind effect = content::EffectKind::ExplosionBig;
    // Seconds until the next effect; negative means the current item has none.
    float effectTimer = -1.0f;

    void Orbit(float radius, float height) {
        orbitRadius = radius;
        orbitHeight = height;
        flying = false;
    }

    // Switching on also resets the render settings, which a hangar or level entry may have
    // changed. Switching off leaves them to the entry.
    void Studio(bool on) {
        if (GameObject* s = studio.Get()) s->SetActive(on);
        if (on) {
            engine::RenderSettings::Reset();
            engine::RenderSettings::skyTexture = content::SkyTexture(content::SkyKind::Clear);
            if (engine::Light* sun = engine::Light::Sun()) {
                sun->color = engine::Color(1.0f, 0.95f, 0.86f, 1);
                sun->intensity = 1.1f;
                sun->transform()->SetRotation(Quaternion::Euler(42, -35, 0));
            }
        }
    }

    void ShowHangar() {
        Studio(false);
        // The remainder keeps the id within the existing models, whatever the entry's position in
        // the list.
        HangarScene h = BuildHangarRoom(index % content::FighterModelCount());
        // These pieces are created outside the item, so they are moved under it, world pose kept,
        // to disappear with it on the next change.
        h.room.root->transform()->SetParent(item->transform(), true);
        h.sun->transform()->SetParent(item->transform(), true);
        if (engine::Camera* c = h.camera) {
            c->transform()->SetParent(item->transform(), true);
            // The viewer's own camera keeps orbiting; the room's would compete with it.
            c->SetEnabled(false);
        }
        Orbit(h.fighter.hangarDist * 0.8f, 3.0f);
        h.worker->GetComponent<engine::Animator>()->SetTrigger("Start");
    }

    void ShowLevel(int level, WeatherCondition weather) {
        Studio(false);
        LevelOptions o;
        o.weather = weather;
        o.preview = true;
        LevelScene s = BuildLevel(level, o);
        // Loops over a copy because SetParent takes objects out of the root list. The new level is
        // collected by taking the scene's roots other than the viewer's own object, item, studio
        // and camera.
        for (GameObject* root : std::vector<GameObject*>(engine::World::roots()))
            if (root != gameObject() && root != item.Get() && root != studio.Get() && root->sceneId() == gameObject()->sceneId() &&
                root != camera->gameObject())
                root->transform()->SetParent(item->transform(), true);
        // The level's own camera flies; ours waits.
        if (engine::Camera* c = camera.Get()) c->SetEnabled(false);
        flying = true;
        (void)s;
    }

    // The camera, studio and effect timer are put back to their defaults before the entry is
    // built, since the entry may override any of them. Doing it afterwards would undo a level's
    // camera or an effect's timer.
    void Next() {
        if (GameObject* old = item.Get()) engine::Object::Destroy(old);
        if (engine::Camera* c = camera.Get()) c->SetEnabled(true);
        index = (index + 1) % static_cast<int>(entries.size());
        GameObject* root = GameObject::Create("Item");
        item = root;
        Studio(true);
        effectTimer = -1.0f;
        entries[static_cast<size_t>(index)].build(*this);
        shownFor = 0.0f;
        engine::Log::Info("ContentViewer: " + entries[static_cast<size_t>(index)].name);
    }

    // The first item waits for Start because camera and studio are assigned only after
    // AddComponent returns.
    void Start() override { Next(); }

    void Update() override {
        shownFor += engine::Time::deltaTime;
        if (shownFor >= SecondsPerItem) Next();
        // With 4 seconds per item, effects start at about 0, 1.6 and 3.2 seconds. Each lives up to
        // 6 seconds, so they overlap, but they hang under the item and go with it.
        if (effectTimer >= 0.0f) {
            effectTimer -= engine::Time::deltaTime;
            if (effectTimer <= 0.0f && item) {
                GameObject* fx = content::BuildEffect(effect, item.Get());
                engine::Object::Destroy(fx, 6.0f);
                effectTimer = 1.6f;
            }
        }
        if (flying || !camera) return;
        // Starts at 2.2 radians and turns 0.45 a second, about 103 degrees in 4 seconds.
        float a = shownFor * 0.45f + 2.2f;
        camera->transform()->SetPosition(Vector3(std::sin(a) * orbitRadius, orbitHeight, std::cos(a) * orbitRadius));
        camera->transform()->LookAt(Vector3(0, 0.3f, 0));
    }
};

} // namespace

void RegisterHangarAndViewerScenes() {
    engine::SceneManager::Register("Hangar", [] { BuildHangarRoom(); });
    engine::SceneManager::Register("ContentViewer", [] {
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<engine::Light>();
        GameObject* cam = GameObject::Create("Viewer Camera");
        cam->tag = "MainCamera";
        auto* c = cam->AddComponent<engine::Camera>();
        c->fieldOfView = 45.0f;
        c->nearClipPlane = 0.1f;
        GameObject* studio = GameObject::Create("Studio");
        content::MeshKit k("Studio Floor");
        k.planarUv = false;
        k.SetColor(86, 92, 98);
        // The floor lies between y -1.6 and -1.5, leaving room below the origin, around which the
        // items are shown.
        k.Cylinder(Vector3(0, -1.6f, 0), Vector3(0, -1.5f, 0), 30.0f, 30.0f, 48);
        content::AddMeshObject("Floor", studio, k.Finish(),
                               content::SharedMaterial("Studio Floor", engine::ShaderKind::Lit, engine::Color::white))
            ->GetComponent<engine::MeshRenderer>()
            ->noBatching = true;
        GameObject* viewer = GameObject::Create("ContentViewer");
        auto* v = viewer->AddComponent<ContentViewer>();
        v->camera = c;
        v->studio = studio;
    });
}

} // namespace flow
