/*
 * Builds a small test world in which movement runs in fixed steps and coroutines do the slower
 * work. Drones steer towards targets that a coroutine keeps replacing, the craft follows the input
 * axes, and a reporter prints the state once a second. Placement and targets draw from the same
 * random source, so an added or removed draw changes what follows for a given seed.
 */
#include "app/game/Sandbox.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <cstdio>

namespace app {

namespace {
using namespace engine;

class Drone : public Component {
public:
    float Speed = 20.0f;
    float TurnRate = 90.0f;

    void Start() override { StartCoroutine(PickTargets()); }
    void FixedUpdate() override {
        Transform* t = transform();
        Quaternion want = Quaternion::LookRotation(m_target - t->position());
        // The turn is capped: at 90 degrees a second, a 0.02 s step turns at most 1.8 degrees.
        // Moving along the new forward then bends the path into a curve.
        t->SetRotation(Quaternion::RotateTowards(t->rotation(), want, TurnRate * Time::deltaTime));
        t->SetPosition(t->position() + t->forward() * (Speed * Time::deltaTime));
    }

private:
    Routine PickTargets() {
        while (true) {
            m_target = Vector3(Random::Sim().Range(-500.0f, 500.0f), Random::Sim().Range(50.0f, 300.0f),
                               Random::Sim().Range(-500.0f, 500.0f));
            // At speed 20 a drone covers about 20 to 60 units before the next target, so it often
            // turns away before arriving.
            co_await WaitForSeconds(Random::Sim().Range(1.0f, 3.0f));
        }
    }
    Vector3 m_target;
};

class Craft : public Component {
public:
    float Speed = 40.0f;
    float RollRate = 120.0f;
    float PitchRate = 60.0f;

    void FixedUpdate() override {
        Transform* t = transform();
        float dt = Time::deltaTime;
        // Full deflection over a 0.02 s step gives 1.2 degrees of pitch and 2.4 of roll. There is
        // no yaw term.
        t->Rotate(Vector3(Input::GetAxis("Vertical") * PitchRate * dt, 0, -Input::GetAxis("Horizontal") * RollRate * dt));
        t->SetPosition(t->position() + t->forward() * (Speed * dt));
    }
};

class Reporter : public Component {
public:
    void Start() override { StartCoroutine(Report()); }

private:
    Routine Report() {
        while (true) {
            // The wait comes before the trace check so that `continue` still passes through it;
            // the other way round, the loop would spin without yielding while the trace is off.
            co_await WaitForSeconds(1.0f);
            if (!Trace::On("sandbox")) continue;
            char hash[32];
            std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(World::StateHash()));
            // Looked up by the name the scene builder gives it; without a craft the line is still
            // printed, with a default position.
            GameObject* craft = GameObject::Find("Craft");
            Vector3 p = craft ? craft->transform()->position() : Vector3();
            Trace::Print("sandbox", Format("fixed={0} craft=({1:F2},{2:F2},{3:F2}) hash={4}",
                                           {Arg(static_cast<int64_t>(Time::fixedStepCount)), Arg(p.x), Arg(p.y),
                                            Arg(p.z), Arg(hash)}));
        }
    }
};
} // namespace

void RegisterSandboxScene() {
    SceneManager::Register("Sandbox", [] {
        GameObject* drone = GameObject::CreateTemplate("Drone");
        drone->AddComponent<Drone>();
        for (int i = 0; i < 20; ++i) {
            GameObject* d = Instantiate(drone);
            d->name = "Drone " + std::to_string(i);
            d->transform()->SetPosition(
                Vector3(Random::Sim().Range(-200.0f, 200.0f), 100.0f, Random::Sim().Range(-200.0f, 200.0f)));
        }
        GameObject::Create("Craft")->AddComponent<Craft>()->transform()->SetPosition(Vector3(0, 150, 0));
        GameObject::Create("Reporter")->AddComponent<Reporter>();
    });
}

} // namespace app
