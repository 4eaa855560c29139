// A scripted scene in the manner of the sandbox: drones that wander on the
// simulation's random stream, a spawner that copies and retires them, and a
// beacon that blinks. Its state hash after a fixed number of steps is recorded
// here, so any change to the order of calls, the fixed step, the routines or
// the random sequence shows up as a different number.
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "tests/common/SceneFixture.h"

#include <cstdio>

using namespace engine;
using testing_support::SceneFixture;

namespace {

struct Drone : Component {
    float Speed = 20.0f;
    float TurnRate = 90.0f;
    void Start() override { StartCoroutine(PickTargets()); }
    void FixedUpdate() override {
        Transform* t = transform();
        Quaternion want = Quaternion::LookRotation(m_target - t->position());
        t->SetRotation(Quaternion::RotateTowards(t->rotation(), want, TurnRate * Time::deltaTime));
        t->SetPosition(t->position() + t->forward() * (Speed * Time::deltaTime));
    }
    Routine PickTargets() {
        while (true) {
            const float x = Random::Sim().Range(-500.0f, 500.0f), y = Random::Sim().Range(50.0f, 300.0f);
            m_target = Vector3(x, y, Random::Sim().Range(-500.0f, 500.0f));
            co_await WaitForSeconds(Random::Sim().Range(1.0f, 3.0f));
        }
    }
    Vector3 m_target;
};

struct Spawner : Component {
    Handle<GameObject> prefab;
    int spawned = 0;
    void Start() override { StartCoroutine(Spawn()); }
    Routine Spawn() {
        while (true) {
            co_await WaitForSeconds(0.5f);
            GameObject* d = Instantiate(prefab.Get());
            d->name = "Drone " + std::to_string(spawned++);
            const float x = Random::Sim().Range(-200.0f, 200.0f);
            d->transform()->SetPosition(Vector3(x, 100.0f, Random::Sim().Range(-200.0f, 200.0f)));
            Object::Destroy(d, Random::Sim().Range(2.0f, 4.0f));
        }
    }
};

struct Beacon : Component {
    void Start() override { StartCoroutine(Blink()); }
    void Update() override { transform()->Rotate(Vector3(0, 45.0f * Time::deltaTime, 0)); }
    Routine Blink() {
        while (true) {
            co_await WaitForFixedUpdate();
            if (Time::fixedStepCount % 25 == 0) {
                GameObject* lamp = gameObject()->FindChild("Lamp");
                lamp->SetActive(!lamp->activeSelf());
            }
        }
    }
};

class DeterminismTest : public SceneFixture {
protected:
    // Builds the scene on `seed` and runs `steps` fixed steps in 60 Hz frames.
    uint64_t Run(uint64_t seed, int steps, bool openMenus = false) {
        testing_support::ResetEngine();
        Random::Seed(seed);
        GameObject* drone = GameObject::CreateTemplate("Drone");
        drone->AddComponent<Drone>();
        for (int i = 0; i < 8; ++i) {
            GameObject* d = Instantiate(drone);
            d->name = "Wing " + std::to_string(i);
            const float x = Random::Sim().Range(-200.0f, 200.0f);
            d->transform()->SetPosition(Vector3(x, 100.0f, Random::Sim().Range(-200.0f, 200.0f)));
        }
        GameObject::Create("Spawner")->AddComponent<Spawner>()->prefab = drone;
        GameObject* beacon = GameObject::Create("Beacon");
        beacon->AddComponent<Beacon>();
        GameObject::Create("Lamp", beacon);
        while (Time::fixedStepCount < steps) {
            // A screen that picks a tip each frame must not change the mission.
            if (openMenus) Random::Menu().Range(0, 12);
            StepFrames(1, 1.0 / 60.0);
        }
        return World::StateHash();
    }
};

// Recorded from this scene; a deliberate change to the engine's determinism
// updates it (and says why in its commit).
constexpr uint64_t kRecordedHash = 0x6f9c35382d836a68ull;

TEST_F(DeterminismTest, ScriptedSceneHoldsItsRecordedStateHash) {
    const uint64_t hash = Run(11, 600);
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, kRecordedHash) << "state hash after 600 steps: " << text;
    EXPECT_EQ(Run(11, 600, true), hash);
    EXPECT_NE(Run(12, 600), hash); // the seed reaches the scene
}

} // namespace
