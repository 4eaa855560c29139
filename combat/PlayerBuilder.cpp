/*
 * Assembles the player's object tree in one pass, from engine sound to bomb marker, and hands back
 * a Player whose root is switched off. BuildPlayer makes one fighter rig per row, passes it to
 * AddFighter to copy the rig's parts into a PlayerFighter and set its handling, and stores it at
 * the index equal to its uid. The fighters and the sample store share one parent, so the layer is
 * set once for the whole branch after both exist.
 */
#include "combat/PlayerBuilder.h"

#include "combat/PlayerWeaponsBuilder.h"

#include "content/models/Fighters.h"
#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "content/models/Units.h"
#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>

using engine::GameObject;
using engine::Vector3;

namespace {

// Rows of the ammunition table that have models (bombs and missiles).
constexpr int kStoreRows = 15;

// Copies part references from the rig and derives the flight tuning. The lists are appended to,
// and PlayerFighter::Awake measures rest poses from them, so they have to be filled before it
// runs.
PlayerFighter* AddFighter(const content::FighterRig& rig, int uid) {
    auto* f = rig.root->AddComponent<PlayerFighter>();
    f->FighterModel = rig.model;
    f->CamDefaultpos = rig.camDefaultPos;
    for (auto* t : rig.camDFCPoses)
        f->CamDFCPoses.emplace_back(t);
    f->texCockpit = rig.texCockpit;
    for (auto* t : rig.turretPoses)
        f->TurretPoses.emplace_back(t);
    for (auto* t : rig.bombPoses)
        f->BombPoses.emplace_back(t);
    for (auto* t : rig.missilePoses)
        f->MissilePoses.emplace_back(t);
    for (auto* t : rig.elevators)
        f->Elevators.emplace_back(t);
    for (auto* t : rig.flapsL)
        f->FlapsL.emplace_back(t);
    for (auto* t : rig.flapsR)
        f->FlapsR.emplace_back(t);
    for (auto* t : rig.trails)
        f->Trails.emplace_back(t);
    f->Smoke = rig.smoke;
    f->Fire = rig.fire;
    f->EngineSpeed = rig.engineSpeed;
    f->StaticBlade = rig.staticBlade;
    f->RotatingBlade = rig.rotatingBlade;
    f->BladeMaterial = rig.matBlade;
    // Small airframes answer the stick faster. A full stick banks the model by about 100
    // degrees at rest, so these turn 75 to 100 degrees per second and pitch 40 to 55.
    const float agility = std::clamp(7.0f / std::max(4.0f, rig.length), 0.75f, 1.0f);
    // A length of 8 gives agility 0.875, so roll 0.0175 and pitch 0.9625. Lengths up to 7 get the
    // full 1, and from about 9.3 on the factor stays at 0.75.
    f->RollChangeSpeed = 0.02f * agility;
    f->PitchChangeSpeed = 1.1f * agility;
    // Cycles through 12, 14, 16, 18 and 20 by row: uid 7 gives 16.
    f->Acceleration = 12.0f + 2.0f * static_cast<float>(uid % 5);
    f->BrakeAcc = 18.0f;
    f->PitchExaggeration = 6.0f;
    f->RollExaggeration = 1.0f;
    return f;
}

GameObject* BuildSampleStore(GameObject* parent) {
    GameObject* go = GameObject::Create("SampleMissile", parent);
    auto* d = go->AddComponent<PlayerStoreDisplay>();
    // Models is indexed by ammunition row, so it covers at least the rows with models even while
    // the table is still empty.
    const int rows = std::max(kStoreRows, static_cast<int>(CommonDB::Ammos.size()));
    d->Models.resize(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        // A row without a model keeps an empty handle, which leaves the later rows at their own
        // index.
        if (!content::AmmoHasModel(row)) continue;
        GameObject* m = content::BuildAmmoModel(row, true, go);
        m->SetActive(false);
        d->Models[static_cast<size_t>(row)] = m;
    }
    return go;
}

GameObject* BuildBombMarker(GameObject* parent) {
    content::MeshKit k("Bomb Marker");
    k.SetColor(255, 90, 40, 160);
    k.Disc(Vector3(0, 0.4f, 0), 4.0f, 24, Vector3::up);
    auto mat = content::SharedMaterial("Bomb Marker", engine::ShaderKind::Transparent,
                                       engine::Color(1, 0.4f, 0.15f, 0.55f));
    return content::AddMeshObject("BombIndicator", parent, k.Finish(), mat);
}

} // namespace

Player* BuildPlayer(GameObject* parent, const PlayerBuildOptions& options) {
    engine::World::Batch batch;
    GameObject* root = GameObject::Create("Player", parent);
    root->tag = "Player";
    auto* sound = root->AddComponent<engine::AudioSource>();
    sound->clip = engine::AudioClips::Get("engine");
    sound->loop = true;
    sound->playOnAwake = true;
    sound->volume = 0.45f;
    auto* player = root->AddComponent<Player>();
    player->EngineSound = sound;

    GameObject* fightersObj = GameObject::Create("Fighters", root);
    auto* fighters = fightersObj->AddComponent<PlayerFighters>();
    // A positive option wins, then the size of the fighter table, then the number of models. With
    // option 0 and a table of 6 rows, 6 are built.
    const int count = options.fighterCount > 0     ? options.fighterCount
                      : CommonDB::Fighters.empty() ? content::FighterModelCount()
                                                   : static_cast<int>(CommonDB::Fighters.size());
    fighters->Fighters.resize(static_cast<size_t>(count));
    for (int uid = 0; uid < count; ++uid) {
        content::FighterRig rig = content::BuildFighter(uid, fightersObj);
        // Hidden from the start; PlayerFighters::SetFighterIndex later switches on the chosen one.
        rig.root->SetActive(false);
        fighters->Fighters[static_cast<size_t>(uid)] = AddFighter(rig, uid);
    }
    fighters->SampleMissile = BuildSampleStore(fightersObj)->GetComponent<PlayerStoreDisplay>();
    // The own fighter and its stores on their layer: the cockpit view leaves them out.
    fightersObj->SetLayerRecursively(Player::kFighterLayer);
    player->Fighters = fighters;
    // Hangs on the root, not on the model, so the evasive roll does not tilt the third-person
    // view.
    player->ThrdPerCamPos = GameObject::Create("ThrdPerCamPos", root)->transform();
    BuildPlayerWeapons(player);
    // A sibling of the player's root, so it neither moves nor hides with the fighter.
    player->BombIndicator = BuildBombMarker(parent)->transform();
    // Hidden until the mission spawns it.
    root->SetActive(false);
    return player;
}
