// The hangar scene headless: which fighter stands on show, what its pylons
// carry, and where the camera goes for each section of the navigator.
#include "tests/common/SceneFixture.h"

#include "flow/HangarCamera.h"
#include "flow/HangarFighter.h"
#include "flow/HangarManager.h"
#include "flow/HangarMissile.h"
#include "flow/HangarScene.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "ui/GUIManager.h"

#include <cmath>
#include <vector>

using namespace engine;
using flow::HangarCamera;
using flow::HangarFighter;
using flow::HangarManager;
using flow::HangarMissile;

namespace {

// Builds the hangar scene without a window and checks its state after simulated time. The fixture
// swaps in a small fleet and a player profile, both reached through globals, then builds the scene
// and lets one frame run. Tests steer it in two ways: by calling the manager or the MenuLinks
// hooks directly, or by setting the current section and stepping frames so the camera reacts.
// Because fleet table, profile hook and section are shared global state, teardown puts them back
// before the base fixture finishes.
constexpr int kFleet = 4;

class Hangar : public testing_support::SceneFixture {
protected:
    // The fleet table and the profile are filled before the scene is built, so the build and its
    // first frame already see four fighters, fighter 1 equipped, bomb 7 and missile 12. Tests that
    // expect fighter 1 or missile 12 at the start depend on these values.
    void SetUp() override {
        SceneFixture::SetUp();
        savedFighters = CommonDB::Fighters;
        CommonDB::Fighters.assign(kFleet, CommonDB::FighterData{});
        profile.fighter_id = 1;
        profile.slot_1 = 7;
        profile.slot_2 = 12;
        MenuLinks::Client = [this] { return &profile; };
        manager = flow::BuildHangarScene();
        StepFrames(1);
    }
    void TearDown() override {
        World::Clear();
        GUIManager::CurrentSection = SECTION::None;
        // The hook hands out a pointer to this fixture's own profile, so it must not outlive the
        // fixture.
        MenuLinks::Client = nullptr;
        CommonDB::Fighters = savedFighters;
        SceneFixture::TearDown();
    }
    // Only sets the global section; the camera does not react until frames are stepped afterwards.
    void GoTo(SECTION s) {
        GUIManager::CurrentSection = s;
    }
    HangarCamera& Cam() { return *manager->HangCamera.Get(); }
    Transform& CamTransform() { return *Cam().Cam->transform(); }
    HangarFighter& Fighter(int id) { return *manager->Fighters[static_cast<size_t>(id)].Get(); }
    // Returns the ids in ascending order, so comparing with a one-element list proves both that
    // this fighter is on and that the other three are off.
    std::vector<int> ActiveFighters() {
        std::vector<int> on;
        for (int i = 0; i < kFleet; ++i)
            if (Fighter(i).gameObject()->activeSelf()) on.push_back(i);
        return on;
    }

    std::vector<CommonDB::FighterData> savedFighters;
    GameClient profile{true};
    HangarManager* manager = nullptr;
};

float Dist(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

TEST_F(Hangar, EveryFighterHasAModelAndTheEquippedOneStands) {
    EXPECT_EQ(HangarManager::Me, manager);
    ASSERT_EQ(manager->Fighters.size(), static_cast<size_t>(kFleet));
    EXPECT_EQ(ActiveFighters(), std::vector<int>{1});
    EXPECT_EQ(manager->ShownFighter(), 1);
    EXPECT_FALSE(manager->SampleMissile->gameObject()->activeSelf()) << "the template hides at start";
    EXPECT_FALSE(manager->objHangarAnimation->activeSelf());
}

TEST_F(Hangar, MountsHangAtEveryPylonAndTheMarkersHide) {
    for (int id = 0; id < kFleet; ++id) {
        HangarFighter& f = Fighter(id);
        ASSERT_FALSE(f.BombPoses.empty());
        ASSERT_FALSE(f.MissilePoses.empty());
        ASSERT_EQ(f.Bombs.size(), f.BombPoses.size());
        ASSERT_EQ(f.Missiles.size(), f.MissilePoses.size());
        for (size_t i = 0; i < f.Bombs.size(); ++i) {
            // Mounts are parented to the fighter, not to the pylon marker, so the match has to be
            // checked on world positions.
            EXPECT_LT(Dist(f.Bombs[i]->transform()->position(), f.BombPoses[i]->position()), 1e-4f);
            EXPECT_EQ(f.Bombs[i]->transform()->parent(), f.transform());
        }
        // Just the marker's renderer is switched off; its transform still supplies the pylon
        // position compared above.
        for (auto* poses : {&f.TurretPoses, &f.BombPoses, &f.MissilePoses})
            for (auto& p : *poses) EXPECT_FALSE(p->gameObject()->GetComponent<MeshRenderer>()->enabled());
    }
}

TEST_F(Hangar, ShowingAFighterHidesTheOthersAndMountsTheProfilesStores) {
    struct Case {
        int id, bomb, missile;
    };
    // A slot of -1 means nothing is mounted: Case{0, 9, -1} shows bomb 9 on the bomb pylons of
    // fighter 0 and leaves its missile pylons bare. The slots are set before UpdateFighterModels
    // because that call mounts what the profile holds; no frame is stepped in between, so the
    // effect is immediate.
    for (Case c : {Case{2, 7, 12}, Case{0, 9, -1}, Case{3, -1, 14}, Case{1, 5, 10}}) {
        profile.slot_1 = c.bomb;
        profile.slot_2 = c.missile;
        manager->UpdateFighterModels(c.id);
        EXPECT_EQ(ActiveFighters(), std::vector<int>{c.id});
        HangarFighter& f = Fighter(c.id);
        for (auto& m : f.Bombs) {
            EXPECT_EQ(m->UID, c.bomb);
            EXPECT_EQ(m->ShownModel(), c.bomb);
        }
        for (auto& m : f.Missiles) EXPECT_EQ(m->ShownModel(), c.missile);
        Transform* worker = manager->Worker->transform();
        EXPECT_LT(Dist(worker->position(), f.transWorker->position()), 1e-4f) << "the crew stands by fighter " << c.id;
        EXPECT_NEAR(worker->position().y, 0.0f, 1e-3f) << "on the floor";
        EXPECT_FLOAT_EQ(Cam().PromoCamInitDist, f.Dist);
    }
}

TEST_F(Hangar, AMountShowsExactlyTheModelOfItsUid) {
    HangarMissile& m = *Fighter(1).Missiles.front().Get();
    struct Case {
        int uid, shown;
    };
    // Uids 3 and 99 have no model here: the mount still records the uid, but ShownModel reports
    // -1, the same as for an empty mount.
    for (Case c : {Case{-1, -1}, Case{5, 5}, Case{9, 9}, Case{10, 10}, Case{14, 14}, Case{3, -1}, Case{99, -1}}) {
        m.ShowMissile(c.uid);
        EXPECT_EQ(m.UID, c.uid);
        EXPECT_EQ(m.ShownModel(), c.shown) << "uid " << c.uid;
    }
}

TEST_F(Hangar, AMountHiddenByALaunchComesBackAfterTheDelay) {
    HangarMissile& m = *Fighter(1).Missiles.front().Get();
    ASSERT_EQ(m.ShownModel(), 12);
    // Comes to 2 seconds. The checks fall at about 1.9 s, still hidden, and 2.1 s, back again, so
    // small frame rounding cannot tip either one.
    const float halfReload = 4.0f * 0.5f;
    m.Hide(halfReload);
    EXPECT_EQ(m.ShownModel(), -1);
    StepSeconds(halfReload - 0.1);
    EXPECT_EQ(m.ShownModel(), -1);
    StepSeconds(0.2);
    EXPECT_EQ(m.ShownModel(), 12);
}

TEST_F(Hangar, TheNavigatorsHooksReachTheHangar) {
    ASSERT_TRUE(MenuLinks::ShowHangarFighter);
    MenuLinks::ShowHangarFighter(3);
    EXPECT_EQ(ActiveFighters(), std::vector<int>{3});
    ASSERT_TRUE(MenuLinks::MoveHangarCamera);
    // The hook adds to the current values rather than setting them, so the starting angle and
    // height are read first.
    const float a = Cam().PromoAngle, h = Cam().PromoHeight;
    MenuLinks::MoveHangarCamera(0.15f, 3.0f);
    EXPECT_FLOAT_EQ(Cam().PromoAngle, a + 0.15f);
    EXPECT_FLOAT_EQ(Cam().PromoHeight, h + 3.0f);
    GoTo(SECTION::Home);
    StepFrames(30);
    Vector2 fraction;
    ASSERT_TRUE(MenuLinks::SpecialPrizePoint);
    EXPECT_TRUE(MenuLinks::SpecialPrizePoint(fraction));
    EXPECT_GT(fraction.x, 0.0f);
    EXPECT_LT(fraction.x, 1.0f);
    // Destroying the manager must also clear its static pointer and unhook the menu functions,
    // otherwise the navigator would call into a dead scene. The frame step lets the destruction
    // take effect before the checks.
    Object::Destroy(manager->gameObject());
    StepFrames(1);
    EXPECT_EQ(HangarManager::Me, nullptr);
    EXPECT_FALSE(MenuLinks::ShowHangarFighter);
    EXPECT_FALSE(MenuLinks::MoveHangarCamera);
}

TEST_F(Hangar, ThePrizeIconsPointHangsJustOverThePrizeCrate) {
    // The home screen pins its prize icon to this point: with nothing under it, the icon
    // reads as a loose star on the floor.
    GameObject* crate = GameObject::Find("Special Prize");
    ASSERT_NE(crate, nullptr);
    const Mesh* mesh = crate->GetComponent<MeshRenderer>()->mesh();
    ASSERT_NE(mesh, nullptr);
    // Mesh bounds are in the crate's local space, so they are moved to world space before being
    // compared with the prize point.
    const Bounds b = mesh->bounds().Transformed(crate->transform()->localToWorldMatrix());
    const Vector3 p = manager->TransSpecialPrize->position();
    EXPECT_GT(p.x, b.min().x);
    EXPECT_LT(p.x, b.max().x);
    EXPECT_GT(p.z, b.min().z);
    EXPECT_LT(p.z, b.max().z);
    EXPECT_GT(p.y, b.max().y);
    EXPECT_LT(p.y, b.max().y + 1.5f);
}

TEST_F(Hangar, DraggingStopsAtTheHeightLimits) {
    GoTo(SECTION::FreeHangarCam);
    struct Case {
        float drag, height;
    };
    // The drags run in sequence on one camera. +100 stops at 20, -100 stops at 10, and +4 then
    // gives 14, which shows that the excess of an earlier drag is discarded and not stored up.
    for (Case c : {Case{+100.0f, 20.0f}, Case{-100.0f, 10.0f}, Case{+4.0f, 14.0f}}) {
        MenuLinks::MoveHangarCamera(0, c.drag);
        StepFrames(1);
        EXPECT_FLOAT_EQ(Cam().PromoHeight, c.height);
    }
}

TEST_F(Hangar, TheOrbitWidensSmoothlyToTheNextFighter) {
    // The distances are set before UpdateFighterModels, which copies the shown fighter's Dist into
    // PromoCamInitDist as the goal; PromoCamDist then moves towards it over the following frames.
    Fighter(0).Dist = 18;
    Fighter(2).Dist = 25;
    GoTo(SECTION::Home);
    manager->UpdateFighterModels(0);
    StepSeconds(4);
    ASSERT_NEAR(Cam().PromoCamDist, 18.0f, 0.05f);
    manager->UpdateFighterModels(2);
    EXPECT_FLOAT_EQ(Cam().PromoCamInitDist, 25.0f);
    StepFrames(1);
    EXPECT_LT(Cam().PromoCamDist, 18.1f) << "no jump";
    // One frame has already run, so this completes the first second: 18 + 3 * 1 = 21. The
    // remaining 4 units take under 2 more seconds, and the 5 seconds below also show that the
    // distance settles at 25 without passing it.
    StepSeconds(1.0 - 1.0 / 60.0);
    EXPECT_NEAR(Cam().PromoCamDist, 21.0f, 0.1f) << "3 units a second";
    StepSeconds(5);
    EXPECT_NEAR(Cam().PromoCamDist, 25.0f, 0.05f);
    EXPECT_LE(Cam().PromoCamDist, 25.0f);
}

TEST_F(Hangar, HomeAndFreeCameraOrbitSlowly) {
    for (SECTION s : {SECTION::Home, SECTION::FreeHangarCam}) {
        GoTo(s);
        // Starts the lens at a chosen value so the later check shows the camera bringing it to
        // PromoFOV by itself.
        Cam().Cam->fieldOfView = 30;
        const float a0 = Cam().PromoAngle;
        StepSeconds(5);
        EXPECT_NEAR(Cam().PromoAngle - a0, Cam().StaticSpeed * 5.0f, 1e-4f);
        EXPECT_LT(Dist(CamTransform().position(), Cam().OrbitPoint()), 0.05f);
        Vector3 toTarget = (Cam().PromoTarget->position() - CamTransform().position()).normalized();
        EXPECT_GT(Vector3::Dot(CamTransform().forward(), toTarget), 0.999f);
        EXPECT_NEAR(Cam().Cam->fieldOfView, Cam().PromoFOV, 0.05f);
        EXPECT_LT(Dist(Cam().PromoTransform->position(), Cam().OrbitPoint()), 1e-3f);
    }
}

TEST_F(Hangar, FleetScreensLookFromTheFixedViewpoint) {
    for (SECTION s : {SECTION::Ammo, SECTION::Equipments, SECTION::AirPlanes, SECTION::Upgrade}) {
        // Going back to Home first moves the camera off the fixed viewpoint; without it, the
        // second section would start already in place and the easing check would fail.
        GoTo(SECTION::Home);
        StepSeconds(2);
        GoTo(s);
        StepFrames(1);
        EXPECT_GT(Dist(CamTransform().position(), Cam().TranAirPlaneCam->position()), 0.5f) << "eases, does not jump";
        StepSeconds(3);
        EXPECT_LT(Dist(CamTransform().position(), Cam().TranAirPlaneCam->position()), 0.01f) << SectionName(s);
        EXPECT_GT(Vector3::Dot(CamTransform().forward(), Cam().TranAirPlaneCam->forward()), 0.9999f);
        EXPECT_FALSE(manager->objHangarAnimation->activeSelf());
    }
}

TEST_F(Hangar, ThePurchaseTakesItsViewpointAndPlaysTheAnimation) {
    GoTo(SECTION::Home);
    StepSeconds(1);
    GoTo(SECTION::BuyFighter);
    StepFrames(1);
    EXPECT_LT(Dist(CamTransform().position(), Cam().BuyAnimationCamera->position()), 1e-4f);
    // The dot product is squared because a quaternion and its negative describe the same rotation,
    // so a result near -1 is as good as one near 1.
    EXPECT_GT(Quaternion::Dot(CamTransform().rotation(), Cam().BuyAnimationCamera->rotation()) *
                  Quaternion::Dot(CamTransform().rotation(), Cam().BuyAnimationCamera->rotation()),
              0.9999f);
    EXPECT_TRUE(manager->objHangarAnimation->activeSelf());
    GoTo(SECTION::Home);
    StepFrames(1);
    EXPECT_FALSE(manager->objHangarAnimation->activeSelf());
}

TEST_F(Hangar, OtherSectionsAndNoSectionLeaveTheCamera) {
    GoTo(SECTION::Home);
    StepSeconds(1);
    for (bool noSection : {true, false}) {
        if (noSection) GUIManager::CurrentSection = SECTION::None;
        else GoTo(SECTION::Profile);
        // Position and angle are captured after the section changes but before any frame runs, so
        // drift during the next second would show up.
        const Vector3 p = CamTransform().position();
        const float a = Cam().PromoAngle;
        StepSeconds(1);
        EXPECT_LT(Dist(CamTransform().position(), p), 1e-5f);
        EXPECT_FLOAT_EQ(Cam().PromoAngle, a);
    }
}

TEST_F(Hangar, PilotAnimationStartsAfterItsDelay) {
    auto* animator = manager->Worker->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    manager->StartPilotAnim(animator, 1.0f);
    StepSeconds(0.9);
    // Either sign counts as started, since the trigger may still be pending or the animator may
    // already have used it to enter the state.
    EXPECT_FALSE(animator->IsTriggerSet("Start") || animator->IsInState("Signal"));
    StepSeconds(0.2);
    EXPECT_TRUE(animator->IsTriggerSet("Start") || animator->IsInState("Signal"));
}

TEST_F(Hangar, RegisteredAsTheHangarScene) {
    flow::RegisterHangarScene();
    ASSERT_TRUE(SceneManager::LoadScene("Hangar"));
    StepFrames(1);
    ASSERT_NE(HangarManager::Me, nullptr);
    // Loading by name must produce a new manager, not reuse the fixture's. The old pointer is only
    // compared here, not dereferenced, and the new manager again shows fighter 1 from the profile.
    EXPECT_NE(HangarManager::Me, manager);
    EXPECT_EQ(HangarManager::Me->ShownFighter(), 1);
}

} // namespace
