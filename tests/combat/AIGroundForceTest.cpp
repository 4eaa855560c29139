/*
 * Covers what is particular to ground units: a gun cone that turns with the hull, standing still
 * under a lock, damage effects, skins picked by table row, wrecks, bullet contact and the water
 * scroll. Most tests take a unit with one box-shaped skin from GroundUnit(), act on it and read
 * the skin's effects or the live bullets. The table in CommonDB is shared, so it is replaced in
 * SetUp and restored in TearDown.
 */
#include "combat/AIGroundForce.h"

#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "tests/combat/AIFixture.h"

#include <cmath>
#include <tuple>

namespace {

using namespace combat_testing;
using engine::Quaternion;
using engine::Vector3;

class AIGroundForceTest : public AIFixture {
protected:
    void SetUp() override {
        AIFixture::SetUp();
        m_savedRows = CommonDB::GroundUnits;
        // Row 0 keeps its defaults and serves the units from GroundUnit(), which sets UID 0; row 1
        // has values of its own so that a test can tell that it was read.
        CommonDB::GroundUnits.assign(2, {});
        CommonDB::GroundUnits[1].Skin = 0;
        CommonDB::GroundUnits[1].SprNo = 7;
        auto* b = engine::GameObject::CreateTemplate("Moving Bullet")->AddComponent<TurretBullet>();
        // The fixture's bullets are parked at speed 0; this one covers 200 x 0.02 = 4 units a step
        // and can cross a hull.
        b->Speed = 200;
        b->HitRadius = 0.5f; // only the contact test reaches the unit's volume
        movingBullet = b;
    }
    void TearDown() override {
        CommonDB::GroundUnits = m_savedRows;
        AIFixture::TearDown();
    }
    // An empty handle counts as not shown, just like an inactive object.
    static bool Shown(const engine::Handle<engine::GameObject>& g) { return g && g->activeSelf(); }

    engine::Handle<TurretBullet> movingBullet;

private:
    std::vector<CommonDB::GroundUnitData> m_savedRows;
};

TEST_F(AIGroundForceTest, FiresAtAircraftOnlyWithinItsConeAroundTheHull) {
    // Cone 90 degrees, range 300: (degrees off the hull's nose, fires)
    for (auto [off, fires] : {std::tuple{0.0f, true}, {60.0f, true}, {89.0f, true}, {91.0f, false}, {150.0f, false}}) {
        SCOPED_TRACE(off);
        auto* unit = GroundUnit<Recording<AIGroundForce>>(1, {0, 0, 0});
        unit->transform()->SetRotation(Quaternion::Euler(0, 30, 0)); // the cone turns with the hull
        const float a = (off + 30.0f) * engine::Mathf::Deg2Rad;
        // The bearing adds the hull's 30 degrees, so 89 off the nose is 119 from +z. At a height
        // of 60 the aircraft is about 209 away, inside the range of 300, and the height cannot
        // carry it across the 90 degree limit, since that plane stands upright.
        Instrument* plane = Unit(FORCE_KIND::Air, 2, {200 * std::sin(a), 60, 200 * std::cos(a)});
        StepFixed(10);
        EXPECT_EQ(!unit->shots.empty(), fires);
        if (fires) {
            // Aimed from the gun's pivot at the aircraft, with no speed of its own.
            const TurretBullet* b = TurretBullet::Live().front();
            EXPECT_EQ(b->transform()->position(), unit->transform()->TransformPoint({0, 2, 0}));
            const Vector3 to = plane->transform()->position() - b->transform()->position();
            EXPECT_LT(Vector3::Angle(b->transform()->forward(), to), 0.6f);
            EXPECT_FLOAT_EQ(b->Speed, 0.0f);
        }
        // The check above reads the first live bullet, which must belong to the current case.
        for (TurretBullet* b : TurretBullet::Live()) engine::Object::Destroy(b->gameObject());
        Battlefield::AIAirForces.clear();
        Battlefield::AIGroundForces.clear();
        engine::Object::Destroy(unit->gameObject());
        engine::Object::Destroy(plane->gameObject());
        StepFixed(1);
    }
}

TEST_F(AIGroundForceTest, NeverMovesNorEvadesEvenWhenLocked) {
    // Evading is allowed here with an interval of only 0.2 s, so the 6 s below would leave plenty
    // of time for it if ground units did evade.
    auto* unit = GroundUnit(1, {5, 0, 5}, AIProps(20, 90, 300, 30, 60, 100, true, true, 0.2f));
    Unit(FORCE_KIND::Air, 2, {0, 50, 100});
    locked = unit;
    const Vector3 at = unit->transform()->position();
    const Quaternion rot = unit->transform()->rotation();
    StepFixed(300);
    EXPECT_EQ(unit->transform()->position(), at);
    EXPECT_TRUE(unit->transform()->rotation() == rot);
    EXPECT_EQ(unit->Speed, 0.0f);
    EXPECT_EQ(lockBreaks, 0);
}

TEST_F(AIGroundForceTest, DamageStagesShowAtTheirThresholdsAndStay) {
    // (hit points after one blow out of 100, half-life shown, more-life shown)
    for (auto [left, half, more] : {std::tuple{70.0f, false, false}, {64.0f, true, false}, {30.0f, true, true}}) {
        SCOPED_TRACE(left);
        auto* unit = GroundUnit(1, {0, 0, 0});
        // Each case hits a new unit once. A blow of 36 leaves 64 and shows the first stage only,
        // while a blow of 70 leaves 30 and must bring up both stages together.
        unit->ApplyDamage(nullptr, nullptr, 100 - left, kGun);
        const AIGroundSkin* skin = unit->MySkin();
        EXPECT_EQ(Shown(skin->EffHalfLife), half);
        EXPECT_EQ(Shown(skin->EffMoreLife), more);
        EXPECT_FALSE(Shown(skin->EffDeadLife));
    }
}

TEST_F(AIGroundForceTest, TheTableRowPicksTheSkinAndTheRadarIcon) {
    auto* unit = GroundUnit(1, {0, 0, 0});
    auto* second = engine::GameObject::Create("Skin 2", unit->gameObject())->AddComponent<AIGroundSkin>();
    unit->Skins.emplace_back(second);
    InstrumentProps p = AIProps();
    p.UID = 1; // row 1: skin 0, icon 7
    // The second skin was added after GroundUnit() had reset the unit, so another reset is needed
    // to choose between the two.
    unit->ResetFromDataBase(unit->MyPilot, p);
    EXPECT_EQ(unit->MySkin(), unit->Skins[0].Get());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(unit->RadarSprNo, 7);
}

TEST_F(AIGroundForceTest, AShipWithoutBowWaveOrAnimatorBurnsOutAsAWreckAndIsRemoved) {
    auto* unit = GroundUnit(1, {0, 0, 0});
    engine::Handle<AIGroundForce> handle = unit;
    unit->MySkin()->DestroyAfterDead = 3;
    unit->Kill(nullptr, nullptr, -1);
    EXPECT_TRUE(Shown(unit->MySkin()->EffDeadLife));
    StepFixed(50 * 2);
    EXPECT_TRUE(handle) << "the wreck stays for the skin's delay";
    // That makes 4 s since the kill, past the delay of 3 s.
    StepFixed(50 * 2);
    EXPECT_FALSE(handle);
}

TEST_F(AIGroundForceTest, DeathHidesTheBowWaveAndStartsTheDeathAnimation) {
    auto* unit = GroundUnit(1, {0, 0, 0});
    AIGroundSkin* skin = unit->MySkin();
    auto* wake = engine::GameObject::Create("Wake", skin->gameObject());
    skin->WaterLine = wake;
    auto dead = std::make_shared<engine::AnimationClip>("Dead", false);
    dead->length = 1;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Alive", std::make_shared<engine::AnimationClip>("Alive", true));
    c->AddState("Dead", dead);
    c->AddTransition("", "Dead", "Death");
    auto* animator = skin->gameObject()->AddComponent<engine::Animator>(c);
    skin->MyAnimator = animator;
    // The wake and the animator were attached after the first reset, so the unit is reset again
    // with both in place before it is killed.
    unit->ResetFromDataBase(unit->MyPilot, unit->MyAIProps);
    EXPECT_TRUE(wake->activeSelf());
    unit->Kill(nullptr, nullptr, -1);
    StepFrames(2);
    EXPECT_FALSE(wake->activeSelf());
    EXPECT_EQ(animator->currentState(), "Dead");
}

TEST_F(AIGroundForceTest, BulletsThatCrossTheVolumeHitAtOnceButNeverTheUnitThatFiredThem) {
    auto* unit = GroundUnit(1, {0, 0, 0});
    Instrument* shooter = Unit(FORCE_KIND::Air, 2, {0, 3, -100});
    // An enemy's bullet through the hull (6 wide): one step carries it 4 units, further than half the box.
    movingBullet->Fire(shooter->MyPilot, shooter, kGun, 10, 0, {0, 2, -6}, Quaternion::identity, nullptr, false);
    // The unit's own shot starts inside its volume, aimed at an aircraft far away.
    movingBullet->Fire(unit->MyPilot, unit, kGun, 10, 0, {0, 2, 0}, Quaternion::identity, shooter, false);
    // The enemy's bullet starts 1 unit in front of the box, which begins at z = -5, and three
    // steps would take it from -6 to 6, out at the back. The hit uses it up, so the one bullet
    // left is the unit's own.
    StepFixed(3);
    EXPECT_FLOAT_EQ(unit->Hitpoint.Val(), 90.0f) << "one hit: the enemy's bullet, not its own";
    EXPECT_EQ(TurretBullet::Live().size(), 1u);
}

TEST_F(AIGroundForceTest, TheWaterScrollLoopsBetweenZeroAndOne) {
    auto* unit = GroundUnit(1, {0, 0, 0});
    unit->matWater = std::make_shared<engine::Material>("Water", engine::ShaderKind::Water);
    unit->WaterSpeed = 0.3f;
    StepFrames(60 * 5, 1.0 / 60.0);
    EXPECT_GE(unit->Movement, 0.0f);
    EXPECT_LE(unit->Movement, 1.0f);
    // After 5 s at 0.3 a second the scroll has covered 1.5, so it has wrapped once and stands near
    // 0.5.
    EXPECT_NEAR(unit->Movement, std::fmod(0.3f * 5.0f, 1.0f), 0.02f);
    EXPECT_FLOAT_EQ(unit->matWater->GetFloat("_Movement"), unit->Movement);
}

} // namespace
