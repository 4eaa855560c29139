#include "combat/InputControls.h"
#include "combat/Player.h"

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
        InputControls::ClearAll();
        AIFixture::TearDown();
    }
    Player* player = nullptr;

private:
    float m_ceiling = 0;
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

} // namespace
