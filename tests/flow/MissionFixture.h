#pragma once
// A mission on the null backend without the menus: the common tables, a flat
// field under a level manager, the mission manager with the player's fighter and
// the two AI templates, and a record of the sections the mission asks for.
#include "combat/AIBuilder.h"
#include "combat/Battlefield.h"
#include "combat/Player.h"
#include "combat/PlayerBuilder.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "flow/LevelManager.h"
#include "flow/MissionManager.h"
#include "tests/common/SceneFixture.h"

#include <string>
#include <vector>

namespace mission_testing {

/// One request of the mission to the navigator, with the mission time it came at.
struct SectionCall {
    MissionSection section;
    std::string data;
    double at;
};

class MissionFixture : public testing_support::SceneFixture {
protected:
    static constexpr float kGround = 20;

    void SetUp() override {
        SceneFixture::SetUp();
        if (auto text = CommonDB::BuiltInText()) CommonDB::LoadInfo(*text);
        engine::Random::Seed(5);
        Battlefield::Reset();
        me = GameClient::MainId();
        sections.clear();
        lastKills.clear();
        profile = std::make_unique<GameClient>(false);
        profile->ammo_data.resize(GameClient::kAmmoCount);
        profile->wave = 0;
        MissionManager::Profile = [this] { return profile.get(); };
        MissionManager::GoToSection = [this](MissionSection s, const std::string& d) {
            sections.push_back({s, d, mm ? mm->MissionTime() : 0});
        };
        MissionManager::StartLastKill = [this](Instrument* victim) { lastKills.push_back(victim); };
        MissionManager::MatchPlayers.clear();
        Battlefield::TerrainY = [](float, float) { return kGround; };
        flow::LevelManager::IsStrike = [] { return true; };
    }

    void TearDown() override {
        MissionManager::Profile = nullptr;
        MissionManager::GoToSection = nullptr;
        MissionManager::StartLastKill = nullptr;
        MissionManager::MatchPlayers.clear();
        flow::LevelManager::IsStrike = [] { return GameModeState::Current == GameMODE::Strike; };
        GameModeState::Current = GameMODE::Hangar;
        Battlefield::Reset();
        SceneFixture::TearDown();
    }

    /// The mission scene: level manager, mission manager, player and templates.
    void Build(int operation, int missionNo = 3) {
        MissionManager::Context = {};
        MissionManager::Context.OperationUID = operation;
        MissionManager::Context.MissionNo = missionNo;
        MissionManager::Context.SceneNo = 2;
        auto* level = engine::GameObject::Create("Level")->AddComponent<flow::LevelManager>();
        level->TerrainSize = 1000;
        level->MinAltitude = 80;
        level->MaxAltitude = 160;
        mm = engine::GameObject::Create("MissionManager")->AddComponent<MissionManager>();
        mm->AutoReadyDelay = 0;
        PlayerBuildOptions po;
        po.fighterCount = 2;
        Player* player = BuildPlayer(nullptr, po);
        mm->ThePlayer = player;
        const AIWeaponTemplates weapons = BuildAIWeaponTemplates();
        mm->SampleAIAirForce = BuildAIAirForceTemplate(weapons, skins);
        mm->SampleAIGroundForce = BuildAIGroundForceTemplate(weapons);
    }

    /// Set-up, then the steps until the fight is on.
    void Start(int operation, int missionNo = 3) {
        Build(operation, missionNo);
        mm->InitMission();
        StepFixed(2);
        ASSERT_EQ(GameModeState::Current, GameMODE::Strike);
    }

    /// Steps until `seconds` of mission time have passed.
    void RunFor(double seconds) {
        const double until = mm->MissionTime() + seconds;
        while (mm->MissionTime() + 1e-9 < until) StepFixed(1);
    }

    /// Living units in the mission's slots.
    int LivingAir(int team) const {
        int n = 0;
        for (const auto& h : mm->AIAirForces)
            if (h && !h->IsDead && h->MyPilot->Team == team) ++n;
        return n;
    }

    Player* player() const { return mm->ThePlayer.Get(); }
    /// Keeps the player's fighter in place (the fight around it goes on).
    void Park(engine::Vector3 at) {
        player()->transform()->SetPosition(at);
        player()->Speed = 0;
        if (PlayerFighter* f = player()->MyFighter.Get()) f->NormalSpeed = 0;
    }
    /// The player's fighter takes hits but does not die of them.
    void Armour() { player()->Hitpoint = 1e9f; }

    std::unique_ptr<GameClient> profile;
    /// The local player's id (the one the match records name it by).
    std::string me;
    MissionManager* mm = nullptr;
    int skins = 6;
    std::vector<SectionCall> sections;
    std::vector<Instrument*> lastKills;
};

} // namespace mission_testing
