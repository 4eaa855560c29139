/*
 * Checks that scenes registered as builder functions load by name, at once or over several frames.
 * Loading a scene replaces the objects of the one before, except those marked to be kept and their
 * children, and components wake only after the builder has returned.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "tests/common/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {
struct Marker : Component {
    static inline int awake = 0;
    void Awake() override { ++awake; }
};
using SceneManagerTest = SceneFixture;
} // namespace

TEST_F(SceneManagerTest, AsyncSingleLoadKeepsKeptObjects) {
    SceneManager::Register("A", [] { GameObject::Create("a-object")->AddComponent<Marker>(); });
    SceneManager::Register("B", [] { GameObject::Create("b-object"); });
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    GameObject* kept = GameObject::Create("kept");
    Object::DontDestroyOnLoad(kept);
    GameObject* child = GameObject::Create("kept-child", kept);
    // The handle tests false once its object is destroyed, which a raw pointer couldn't show.
    Handle<GameObject> a(GameObject::Find("a-object"));
    EXPECT_TRUE(a);

    auto op = SceneManager::LoadSceneAsync("B");
    float last = -1;
    int frames = 0;
    // The frame cap stops a load that never finishes from hanging the test.
    while (!op->isDone && frames < 100) {
        EXPECT_GE(op->progress, last);
        last = op->progress;
        StepFrames(1);
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_GT(frames, 1); // the load takes more than one frame
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_FALSE(a);
    EXPECT_NE(GameObject::Find("b-object"), nullptr);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(kept->FindChild("kept-child"), child);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorNotACrash) {
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
    auto op = SceneManager::LoadSceneAsync("Nope");
    // The operation is already done although nothing was loaded, so a loop waiting on isDone ends.
    EXPECT_TRUE(op->isDone);
}

TEST_F(SceneManagerTest, BuilderComponentsWakeOnceAfterTheBuild) {
    // The counter is static and another test also creates a Marker, so it must start from zero
    // here.
    Marker::awake = 0;
    SceneManager::Register("C", [] {
        GameObject* g = GameObject::Create("g");
        g->AddComponent<Marker>();
        EXPECT_EQ(Marker::awake, 0);
    });
    SceneManager::LoadScene("C");
    EXPECT_EQ(Marker::awake, 1);
}
