/*
 * Checks the positions, rotations and parent links of transforms against vectors worked out by
 * hand. Rotations given as angles are quarter turns, so the expected vectors lie along axes, and a
 * wrong sign or order of operations shows up as a clearly different result. Objects are created in
 * the fixture's scene and their poses are read back in world or local space.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/common/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {
using TransformTest = SceneFixture;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

// Left-handed, y up: a positive turn about +y takes +z (forward) to +x (right).
TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    Transform* t = GameObject::Create("a")->transform();
    t->SetPosition(Vector3(1, 0, 0));
    t->RotateAround(Vector3(0, 0, 0), Vector3::up, 90);
    // The same turn that takes +z to +x takes +x to -z, so the position moves to -z while the
    // object ends up facing +x.
    ExpectNear(t->position(), Vector3(0, 0, -1));
    ExpectNear(t->forward(), Vector3(1, 0, 0));
    // About a point off the origin.
    t->SetPosition(Vector3(5, 0, 0));
    t->SetRotation(Quaternion::identity);
    t->RotateAround(Vector3(4, 0, 0), Vector3::forward, 90); // +x turns to +y about +z
    // The offset from the pivot is (1, 0, 0), which turns to (0, 1, 0); adding the pivot gives (4,
    // 1, 0).
    ExpectNear(t->position(), Vector3(4, 1, 0));
}

TEST_F(TransformTest, TransformPointThroughRotatedScaledParent) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    // Scale comes first, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (12, 0, 0).
    ExpectNear(parent->transform()->TransformPoint(Vector3(0, 0, 1)), Vector3(12, 0, 0));
    ExpectNear(parent->transform()->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1));
    // A direction is only rotated, so its length stays 1; a vector, on the next line, is also
    // scaled. Neither takes on the parent's position.
    ExpectNear(parent->transform()->TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));
    ExpectNear(parent->transform()->TransformVector(Vector3(0, 0, 1)), Vector3(2, 0, 0));

    GameObject* child = GameObject::Create("c", parent);
    child->transform()->SetLocalPosition(Vector3(0, 1, 1));
    // The local offset (0, 1, 1) is scaled to (0, 2, 2), turned to (2, 2, 0) and moved by 10 along
    // x.
    ExpectNear(child->transform()->position(), Vector3(12, 2, 0));
    ExpectNear(child->transform()->lossyScale(), Vector3(2, 2, 2));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition(Vector3(0, 5, 0));
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition(Vector3(1, 0, 0));
    // With true, the world pose stays and the local values have to change to make up for the
    // parent's turn and height.
    a->transform()->SetParent(parent->transform(), true);
    ExpectNear(a->transform()->position(), Vector3(1, 0, 0));
    ExpectNear(a->transform()->forward(), Vector3(0, 0, 1));
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition(Vector3(1, 0, 0));
    b->transform()->SetParent(parent->transform(), false);
    ExpectNear(b->transform()->localPosition(), Vector3(1, 0, 0));
    // With false, the local (1, 0, 0) is kept and read in the parent's space: turned to (0, 0,
    // -1), then raised by 5.
    ExpectNear(b->transform()->position(), Vector3(0, 5, -1));
    // No cycles.
    parent->transform()->SetParent(a->transform());
    // The object a is already a child of this parent, so the request is refused and the parent
    // stays a root.
    EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
    Transform* t = GameObject::Create("a")->transform();
    t->SetRotation(Quaternion::Euler(0, 90, 0)); // facing +x
    t->Rotate(Vector3(90, 0, 0), Space::Self);   // pitch about its own right axis: nose down
    ExpectNear(t->forward(), Vector3(0, -1, 0));
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->Rotate(Vector3(90, 0, 0), Space::World); // about world x: a forward along x stays
    ExpectNear(t->forward(), Vector3(1, 0, 0));
    t->SetLocalEulerAngles(Vector3(0, -90, 0));
    // The angle is read back as 270, which is the same turn as -90.
    ExpectNear(t->localEulerAngles(), Vector3(0, 270, 0), 1e-3f);
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
    Transform* t = GameObject::Create("a")->transform();
    t->LookAt(Vector3(0, 0, -5));
    ExpectNear(t->forward(), Vector3(0, 0, -1));
    ExpectNear(t->up(), Vector3(0, 1, 0));
    // Forward and world up are parallel here, so their cross product is zero and can't supply a
    // right axis. Only forward is checked, as the roll is open.
    t->LookAt(Vector3(0, 10, 0)); // straight up: forward still points at it
    ExpectNear(t->forward(), Vector3(0, 1, 0));
    Vector3 before = t->forward();
    t->LookAt(t->position()); // no direction: unchanged
    ExpectNear(t->forward(), before);
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("Left Container", root);
    GameObject* b = GameObject::Create("L", a);
    // The slash separates levels, and names may contain spaces.
    EXPECT_EQ(root->transform()->Find("Left Container/L"), b->transform());
    EXPECT_EQ(root->FindByPath("Left Container/missing"), nullptr);
    GameObject* c = GameObject::Create("Right Container", root);
    // Created last, this object starts at index 1; moving it to 0 pushes the left container back.
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0), c->transform());
}
