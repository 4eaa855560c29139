#include "combat/InputControls.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "core/GameClient.h"

#include <cmath>
#include <memory>

#include "tests/combat/AIFixture.h"

namespace {

using namespace combat_testing;
using engine::GameObject;
using engine::Vector3;

// The player's fighter as the builder lays it out, without the generated meshes, flown by the autopilot.
class AIAutopilotTest : public AIFixture {
protected:
    void SetUp() override {
        AIFixture::SetUp();
        InputControls::ClearAll();
        // Rounds in stock: the autopilot only fights while it has something to fight with.
        m_slot1 = Player::Slot1UID;
        Player::Slot1UID = 0;
        profile = std::make_unique<GameClient>(true);
        profile->ammo_data.resize(GameClient::kAmmoCount);
        profile->ammo_data[0].Ammo = 1000;
        PlayerWeapons::Profile = [this] { return profile.get(); };
        m_ceiling = Player::MaxAltitude;
        Player::MaxAltitude = 400;
        GameObject* root = GameObject::Create("Player");
        player = root->AddComponent<Player>();
        auto* fighters = GameObject::Create("Fighters", root)->AddComponent<PlayerFighters>();
        GameObject* model = GameObject::Create("Fighter 0", fighters->gameObject());
        auto* fighter = model->AddComponent<PlayerFighter>();
        fighter->FighterModel = GameObject::Create("FighterModel", model)->transform();
        fighter->Acceleration = 12;
        fighter->BrakeAcc = 18;
        fighter->RollChangeSpeed = 0.02f;
        fighter->PitchChangeSpeed = 1.1f;
        fighters->Fighters.emplace_back(fighter);
        player->Fighters = fighters;
        SharedPlayerData record;
        record.fighter = 0;
        record.team = 0;
        player->ResetFromDataBase(record, {0, 150, -400});
        Battlefield::LocalPlayer = player;
        Player::Autopilot = true;
    }
    void TearDown() override {
        Player::Autopilot = false;
        Player::MaxAltitude = m_ceiling;
        Player::Slot1UID = m_slot1;
        PlayerWeapons::Profile = nullptr;
        InputControls::ClearAll();
        AIFixture::TearDown();
    }
    /// Steps `seconds` of flight; the farthest the fighter got from the middle on x or z.
    float FlyFor(float seconds) {
        float farthest = 0;
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            StepFixed(1);
            const Vector3 p = player->transform()->position();
            farthest = std::max(farthest, std::max(std::fabs(p.x), std::fabs(p.z)));
        }
        return farthest;
    }
    Player* player = nullptr;
    std::unique_ptr<GameClient> profile;

private:
    float m_ceiling = 0;
    int m_slot1 = -1;
};

TEST_F(AIAutopilotTest, TurnsOntoAnEnemyOffTheWingAndPullsTheTriggerOnlyWhenItIsAhead) {
    // Spawned looking at the origin (+z); the enemy sits far off the right wing, slowly flying away.
    AIAirForce* enemy = Aircraft(1, {400, 150, -300});
    enemy->MyPilot->AIMode = AI_MODE::None;
    enemy->MyPilot->PilotMode = PILOT::Human; // holds its course
    enemy->ReceiveRemotePosition(0, enemy->transform()->position());
    int triggerOffTarget = 0, triggerOn = 0;
    float bestOff = 180;
    for (int i = 0; i < 50 * 30; ++i) {
        // The controls of a step answer the positions at its start.
        const Vector3 to = enemy->transform()->position() - player->transform()->position();
        const float off = Vector3::Angle(player->transform()->forward(), to);
        StepFixed(1);
        bestOff = std::min(bestOff, off);
        if (InputControls::TurretButtonDown) {
            ++triggerOn;
            if (off > 10 || to.magnitude() > 170) ++triggerOffTarget;
        }
    }
    EXPECT_TRUE(player->AutopilotState().Target() == enemy);
    EXPECT_LT(bestOff, 6.0f);
    EXPECT_GT(triggerOn, 0);
    EXPECT_EQ(triggerOffTarget, 0);
    EXPECT_GT(player->transform()->position().y, 100.0f) << "never dived into the ground";
}

TEST_F(AIAutopilotTest, DoesNotFollowAnEnemyOutOfTheMap) {
    // The enemy flies straight out past the edge; the outside warning starts at the edge itself.
    AIAirForce* enemy = Aircraft(1, {300, 150, -300});
    enemy->MyPilot->AIMode = AI_MODE::None;
    enemy->MyPilot->PilotMode = PILOT::Human;
    enemy->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3::right));
    enemy->ReceiveRemotePosition(0, {3000, 150, -300});
    EXPECT_LT(FlyFor(90), AIAirForce::TerrainSize);
    EXPECT_GT(enemy->transform()->position().x, AIAirForce::TerrainSize) << "the enemy did leave";
}

TEST_F(AIAutopilotTest, WithNothingLeftToFireItStopsChasingAndStaysInsideTheMap) {
    profile->ammo_data[0].Ammo = 0;
    AIAirForce* enemy = Aircraft(1, {0, 150, -300});
    enemy->MyPilot->AIMode = AI_MODE::None;
    enemy->MyPilot->PilotMode = PILOT::Human;
    enemy->ReceiveRemotePosition(0, enemy->transform()->position());
    const float farthest = FlyFor(120);
    EXPECT_EQ(player->AutopilotState().Target(), nullptr);
    EXPECT_FALSE(InputControls::TurretButtonDown);
    EXPECT_LT(farthest, AIAirForce::TerrainSize);
}

} // namespace
