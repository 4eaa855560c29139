/*
 * Checks that Instantiate turns a template into a live, independent copy. A template is built and
 * filled in while it sleeps, then copied, and the copy wakes during the call. Launcher carries a
 * plain value, a handle into its own template and a handle to an outside object, so one copy shows
 * how each is carried over.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/common/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {
struct Launcher : Component {
    float Acceleration = 50;
    Handle<Transform> muzzle;      // inside the template
    Handle<GameObject> outside;    // a live object elsewhere
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};
// Declaring the deleted copy constructor suppresses the implicit default one, so that has to be
// declared too.
struct NoCopy : Component {
    NoCopy() = default;
    NoCopy(const NoCopy&) = delete;
};
using InstantiateTest = SceneFixture;
} // namespace

TEST_F(InstantiateTest, DeepCopyWithFieldValuesAndRemappedHandles) {
    GameObject* world = GameObject::Create("world");
    GameObject* tpl = GameObject::CreateTemplate("Missile");
    GameObject* muzzle = GameObject::Create("Muzzle", tpl);
    muzzle->transform()->SetLocalPosition(Vector3(0, 0, 2));
    auto* l = tpl->AddComponent<Launcher>();
    l->Acceleration = 75;
    l->muzzle = muzzle->transform();
    l->outside = world;
    EXPECT_EQ(l->awakeCount, 0); // templates never wake

    GameObject* copy = Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    auto* cl = copy->GetComponent<Launcher>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->Acceleration, 75);
    EXPECT_EQ(cl->awakeCount, 1);
    ASSERT_TRUE(cl->muzzle);
    // A handle into the template is redirected to the matching object of the copy; otherwise the
    // new launcher would use the template's muzzle. The outside object has no counterpart in the
    // copy, so that handle stays as it was.
    EXPECT_NE(cl->muzzle.Get(), muzzle->transform());
    EXPECT_EQ(cl->muzzle->gameObject(), copy->FindChild("Muzzle"));
    EXPECT_EQ(cl->outside.Get(), world);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_FLOAT_EQ(copy->FindChild("Muzzle")->transform()->localPosition().z, 2.0f);
}

TEST_F(InstantiateTest, CopyUnderParentKeepsLocalPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* tpl = GameObject::CreateTemplate("t");
    tpl->transform()->SetLocalPosition(Vector3(1, 0, 0));
    GameObject* copy = Instantiate(tpl, parent);
    // The local x of 1 under a parent at 10 gives a world x of 11.
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_FLOAT_EQ(copy->transform()->position().x, 11.0f);
}

TEST_F(InstantiateTest, ComponentThatCannotBeCopiedIsAProgrammerError) {
    GameObject* tpl = GameObject::CreateTemplate("t");
    tpl->AddComponent<NoCopy>();
    EXPECT_THROW(Instantiate(tpl), testing_support::AssertionFailure);
}
