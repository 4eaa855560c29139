// Render components hold their state without a GPU: cameras project, particles
// emit and fade, trails age, animators follow triggers and clips, textures
// check their files.
#include "tests/common/SceneFixture.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

#include <cmath>

using namespace engine;

namespace {

class RenderComponents : public testing_support::SceneFixture {
protected:
    // The expected pixels below rest on this screen size: the middle is (640, 360) and the aspect
    // ratio 16:9. The fixed seed makes particle runs repeat.
    void SetUp() override {
        SceneFixture::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        ParticleSystem::SeedAll(7);
    }
};

// The position is set before LookAt, because the direction to the target depends on where the
// camera stands.
Camera* MakeCamera(const Vector3& pos, const Vector3& lookAt) {
    GameObject* go = GameObject::Create("Camera");
    auto* c = go->AddComponent<Camera>();
    go->transform()->SetPosition(pos);
    go->transform()->LookAt(lookAt);
    return c;
}

} // namespace

TEST_F(RenderComponents, WorldToScreenPointPutsTheLookedAtPointInTheMiddle) {
    Camera* cam = MakeCamera(Vector3(10, 5, -20), Vector3(10, 5, 0));
    Vector3 p = cam->WorldToScreenPoint(Vector3(10, 5, 0));
    EXPECT_NEAR(p.x, 640.0f, 0.01f);
    EXPECT_NEAR(p.y, 360.0f, 0.01f);
    // Depth is the distance in world units along the view, here from z = -20 to 0, and not a value
    // scaled to 0..1.
    EXPECT_NEAR(p.z, 20.0f, 1e-4f);
}

// The field of view is vertical, and screen y grows upwards. A new angle takes effect on the next
// call, with no frame in between.
TEST_F(RenderComponents, WorldToScreenPointFollowsTheFieldOfView) {
    Camera* cam = MakeCamera(Vector3(0, 0, 0), Vector3(0, 0, 1));
    cam->fieldOfView = 90.0f;
    // At 90 degrees a point as high as it is far lands on the top edge.
    Vector3 top = cam->WorldToScreenPoint(Vector3(0, 10, 10));
    EXPECT_NEAR(top.y, 720.0f, 0.05f);
    // Right is +x in our left-handed frame; the aspect ratio widens x.
    Vector3 right = cam->WorldToScreenPoint(Vector3(10.0f * 1280.0f / 720.0f, 0, 10));
    EXPECT_NEAR(right.x, 1280.0f, 0.1f);
    cam->fieldOfView = 60.0f;
    // At 60 degrees the view reaches only 10 * tan(30) = 5.8 up at this distance, so a point 10 up
    // falls beyond the top edge.
    Vector3 narrower = cam->WorldToScreenPoint(Vector3(0, 10, 10));
    EXPECT_GT(narrower.y, 720.0f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 0, -5)).z, 0.0f);
}

TEST_F(RenderComponents, ScreenToWorldPointInvertsWorldToScreenPoint) {
    Camera* cam = MakeCamera(Vector3(3, 40, -100), Vector3(0, 0, 0));
    Vector3 w(12, 7, 30);
    Vector3 s = cam->WorldToScreenPoint(w);
    // The z from the first call must be passed back in, as it tells how far along the ray the
    // point lies. The tolerance allows for float rounding over a distance of about 134.
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, w.x, 1e-2f);
    EXPECT_NEAR(back.y, w.y, 1e-2f);
    EXPECT_NEAR(back.z, w.z, 1e-2f);
}

TEST_F(RenderComponents, CullingMaskSelectsLayersAndDepthOrdersCameras) {
    Camera* a = MakeCamera(Vector3(0, 0, 0), Vector3(0, 0, 1));
    Camera* b = MakeCamera(Vector3(0, 0, 0), Vector3(0, 0, 1));
    a->depth = 5;
    b->depth = -1;
    // One bit stands for each layer, so bits 0 and 9 draw those two layers and leave out 8.
    a->cullingMask = (1 << 0) | (1 << 9);
    EXPECT_TRUE(a->DrawsLayer(0));
    EXPECT_TRUE(a->DrawsLayer(9));
    EXPECT_FALSE(a->DrawsLayer(8));
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    // The lowest depth comes first: b at -1 goes before a at 5, although a was made first.
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
    b->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    // With the tagged camera disabled, main falls back to the enabled one, which was given no tag.
    EXPECT_EQ(Camera::main(), a);
}

TEST_F(RenderComponents, MaterialFloatsByNameAndId) {
    Material m("Water", ShaderKind::Water);
    // A float that was never set reads as 0.
    EXPECT_EQ(m.GetFloat("_Movement"), 0.0f);
    m.SetFloat("_Movement", 0.25f);
    int id = Material::PropertyToID("_Movement");
    EXPECT_EQ(id, Material::PropertyToID("_Movement"));
    EXPECT_FLOAT_EQ(m.GetFloat(id), 0.25f);
    m.SetFloat(Material::PropertyToID("_FlashDns"), 0.7f);
    EXPECT_FLOAT_EQ(m.GetFloat("_FlashDns"), 0.7f);
    // A copied material has values of its own, so writing to the copy leaves the first at 0.25.
    Material copy(m);
    copy.SetFloat("_Movement", 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Movement"), 0.25f);
}

TEST_F(RenderComponents, RendererOwnMaterialIsACopyOfTheShared) {
    auto shared = std::make_shared<Material>("Skin");
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<MeshRenderer>(shared);
    GameObject* b = GameObject::Create("B");
    auto* rb = b->AddComponent<MeshRenderer>(shared);
    // Asking for material() gives this renderer its own copy, so the colour reaches neither the
    // shared material nor the other renderer. The later call must return that same copy, or the
    // red would be lost.
    ra->material()->color = Color::red;
    EXPECT_EQ(rb->sharedMaterial(), shared.get());
    EXPECT_EQ(shared->color, Color::white);
    EXPECT_EQ(ra->material()->color, Color::red);
}

TEST_F(RenderComponents, ParticleEmissionRateOverTimeIsReadAndWritten) {
    GameObject* go = GameObject::Create("Smoke");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 20.0f;
    // A life of 10 seconds outlasts the 90 frames of this test, and the limit of 1000 is far off,
    // so the count depends on emission alone.
    ps->startLifetime = 10.0f;
    ps->maxParticles = 1000;
    StepFrames(60); // one second
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 20.0f);
    // Nothing is born at rate 0 and nothing is old enough to die, so the count must stand still.
    ps->emission.rateOverTime = 0.0f;
    int before = ps->particleCount();
    StepFrames(30);
    EXPECT_EQ(ps->particleCount(), before);
}

TEST_F(RenderComponents, ParticleStartColorAndLifetime) {
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0.0f;
    ps->startColor = Color(1, 0.5f, 0, 1);
    ps->startLifetime = 0.5f;
    // Emit adds its particles at once, before a frame is stepped, and works with the rate at 0.
    ps->Emit(5);
    ASSERT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->particles()[0].color, Color(1, 0.5f, 0, 1));
    // 40 frames are 0.67 s, past the lifetime of 0.5 s.
    StepFrames(40);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, ParticleBurstsFireOncePerCycleAtTheirTime) {
    GameObject* go = GameObject::Create("Blast");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.0f;
    ps->emission.rateOverTime = 0.0f;
    // The first burst gives 12 at the start. The second gives 5 at 0.5 s and 5 more 0.1 s later,
    // so the count goes 12, 17, 22.
    ps->emission.bursts = {{0.0f, 12, 1, 0.01f}, {0.5f, 5, 2, 0.1f}};
    ps->startLifetime = 5.0f;
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    StepFrames(30); // 0.52 s
    EXPECT_EQ(ps->particleCount(), 17);
    StepFrames(12); // 0.72 s
    EXPECT_EQ(ps->particleCount(), 22);
    // By now 103 frames, or 1.7 s, have run. The system does not loop and has ended its 1 s
    // duration, but its particles live for 5 s and remain.
    StepFrames(60);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 22);
}

TEST_F(RenderComponents, ParticleStopClearAndRestart) {
    GameObject* go = GameObject::Create("Fire");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 60.0f;
    ps->startLifetime = 10.0f;
    StepFrames(30);
    EXPECT_TRUE(ps->isPlaying());
    int n = ps->particleCount();
    EXPECT_GT(n, 20);
    // Stop ends emission only. The living particles go when they age out or, as below, when Clear
    // removes them.
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    StepFrames(10);
    EXPECT_EQ(ps->particleCount(), n); // alive ones live on
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->Restart();
    EXPECT_TRUE(ps->isPlaying());
    StepFrames(30);
    EXPECT_GT(ps->particleCount(), 20);
}

// Play and Stop called on the parent reach the child system within the call, with no frame needed.
TEST_F(RenderComponents, ParticleChildrenFollowPlayAndStop) {
    GameObject* root = GameObject::Create("Explosion");
    auto* a = root->AddComponent<ParticleSystem>();
    GameObject* child = GameObject::Create("Smoke", root);
    auto* b = child->AddComponent<ParticleSystem>();
    StepFrames(1);
    a->Stop();
    EXPECT_FALSE(b->isPlaying());
    a->Play();
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(RenderComponents, DetachedSmokeStopsAndIsRemovedAfterItsFade) {
    GameObject* missile = GameObject::Create("Missile");
    GameObject* smoke = GameObject::Create("Smoke", missile);
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 50.0f;
    // Smoke lives for 3 s and the object is kept for 5, so the last of it has faded before the
    // removal.
    ps->startLifetime = 3.0f;
    missile->transform()->SetPosition(Vector3(5, 6, 7));
    StepFrames(20);
    // The handle turns false once the object is destroyed; the raw pointer could not be checked
    // after that.
    Handle<GameObject> handle(smoke);
    // Detaching comes before the missile is destroyed, or the smoke would go with its parent. It
    // keeps its place in the world and emits nothing more.
    ps->Detach(5.0f);
    EXPECT_EQ(smoke->transform()->parent(), nullptr);
    EXPECT_EQ(smoke->transform()->position(), Vector3(5, 6, 7));
    EXPECT_EQ(ps->emission.rateOverTime, 0.0f);
    Object::Destroy(missile);
    StepFrames(2);
    ASSERT_TRUE(handle);
    // Two frames and 4.8 s make 4.83 s, just short of the 5 s delay. The next 0.4 s pass it.
    StepSeconds(4.8);
    EXPECT_TRUE(handle);
    StepSeconds(0.4);
    EXPECT_FALSE(handle);
}

// The same seed gives the same first value. If the random particle speeds drew from the game's
// sequence, the value read at the end would be a later one.
TEST_F(RenderComponents, ParticlesDoNotTouchTheGamesRandomSequence) {
    Random::Seed(99);
    float expected = Random::value();
    Random::Seed(99);
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startSpeed = MinMax(1.0f, 9.0f);
    ps->Emit(50);
    StepFrames(5);
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(RenderComponents, TrailAddsPointsAgesThemAndClears) {
    GameObject* go = GameObject::Create("Tip");
    auto* tr = go->AddComponent<TrailRenderer>();
    tr->time = 0.5f;
    tr->minVertexDistance = 1.0f;
    // Each step moves 2 units, more than the minimum distance of 1, so each frame adds a point.
    // The newest has the highest index and lies at 29 * 2 = 58.
    for (int i = 0; i < 30; ++i) {
        go->transform()->SetPosition(Vector3(0, 0, static_cast<float>(i) * 2.0f));
        StepFrames(1);
    }
    // Half a second at 60 frames a second holds about 30 points.
    EXPECT_GE(tr->positionCount(), 28);
    EXPECT_LE(tr->positionCount(), 32);
    EXPECT_EQ(tr->GetPosition(tr->positionCount() - 1), Vector3(0, 0, 58));
    tr->Clear();
    EXPECT_EQ(tr->positionCount(), 0);
    // The first frame after Clear puts down a point although the object has not moved.
    StepFrames(1);
    EXPECT_EQ(tr->positionCount(), 1);
    // Standing still: the points age out and only the head stays.
    StepFrames(60);
    EXPECT_EQ(tr->positionCount(), 1);
}

namespace {

// Sits on the animator's own object and keeps the event names in the order they arrive.
struct Hits : public Component, public AnimationEventReceiver {
    std::vector<std::string> events;
    void OnAnimationEvent(const AnimationEvent& e) override { events.push_back(e.functionName); }
};

// The counter belongs to the test and must outlive the last state entry, since only a pointer is
// held.
struct Enter : public StateMachineBehaviour {
    int* count;
    explicit Enter(int* c) : count(c) {}
    void OnStateEnter(Animator&, const std::string&) override { ++*count; }
};

// Builds two states: a looping Idle that holds the door at angle 0, and a 2 s Open that turns it
// to 90 degrees, lifts it by 1 and then returns to Idle. The curves find their target by name, so
// the root needs a child called Door.
std::shared_ptr<AnimatorController> DoorController(int* entered) {
    auto idle = std::make_shared<AnimationClip>("Idle", true);
    idle->SetCurve("Door", AnimatedProperty::EulerY, AnimationCurve({{0, 0}, {1, 0}}));
    auto open = std::make_shared<AnimationClip>("Open", false);
    open->SetCurve("Door", AnimatedProperty::EulerY, AnimationCurve::Linear(0, 0, 2, 90));
    open->SetCurve("Door", AnimatedProperty::PositionY, AnimationCurve::Linear(0, 0, 2, 1));
    open->AddEvent(1.0f, "ShowEffect");
    // This event lies exactly on the clip's end, so it must still fire in the frame that leaves
    // the state.
    open->AddEvent(2.0f, "AnimationFinished");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", idle);
    AnimatorState& s = c->AddState("Open", open, "Idle");
    // Open runs at the speed held in this float, so a test that plays it sets the parameter first.
    s.speedParameter = "AnimSpeed";
    s.behaviours.push_back(std::make_shared<Enter>(entered));
    c->AddTransition("Idle", "Open", "Start");
    return c;
}

} // namespace

TEST_F(RenderComponents, AnimatorTriggerPlaysAClipThatDrivesTransformsAndCallsEvents) {
    int entered = 0;
    GameObject* root = GameObject::Create("Hangar Door");
    GameObject* door = GameObject::Create("Door", root);
    auto* hits = root->AddComponent<Hits>();
    auto* anim = root->AddComponent<Animator>(DoorController(&entered));
    anim->SetFloat("AnimSpeed", 1.0f);
    StepFrames(2);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetTrigger("Start");
    // A single frame takes the transition, calls the enter behaviour and uses up the trigger.
    StepFrames(1);
    EXPECT_TRUE(anim->IsInState("Open"));
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(anim->IsTriggerSet("Start"));
    // The door turns 45 degrees a second, or 0.75 a frame, so the tolerance of 2.5 allows for
    // about three frames.
    StepFrames(61); // just past one second into the clip
    EXPECT_NEAR(door->transform()->localEulerAngles().y, 45.0f, 2.5f);
    ASSERT_EQ(hits->events.size(), 1u);
    EXPECT_EQ(hits->events[0], "ShowEffect");
    StepFrames(61);
    EXPECT_EQ(hits->events.size(), 2u);
    EXPECT_EQ(hits->events[1], "AnimationFinished");
    EXPECT_TRUE(anim->IsInState("Idle"));
    // Idle has no curve for the height, so the door stays where Open left it although the state
    // has changed.
    EXPECT_NEAR(door->transform()->localPosition().y, 1.0f, 1e-4f);
}

TEST_F(RenderComponents, AnimSpeedScalesTheState) {
    int entered = 0;
    GameObject* root = GameObject::Create("Hangar Door");
    GameObject* door = GameObject::Create("Door", root);
    auto* anim = root->AddComponent<Animator>(DoorController(&entered));
    anim->SetFloat("AnimSpeed", 2.0f);
    StepFrames(1);
    anim->SetTrigger("Start");
    // 31 frames are 0.52 s, which at double speed is 1.03 s of the clip, or about 46.5 degrees.
    StepFrames(31); // half a second at double speed: one second of clip
    EXPECT_NEAR(door->transform()->localEulerAngles().y, 45.0f, 3.0f);
    EXPECT_FLOAT_EQ(anim->GetFloat("AnimSpeed"), 2.0f);
}

TEST_F(RenderComponents, TriggerWithoutATransitionStaysSet) {
    int entered = 0;
    GameObject* root = GameObject::Create("Door");
    auto* anim = root->AddComponent<Animator>(DoorController(&entered));
    StepFrames(1);
    // No transition in the controller waits for this trigger, so nothing uses it up. It stays set
    // until ResetTrigger.
    anim->SetTrigger("Death");
    StepFrames(3);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_TRUE(anim->IsTriggerSet("Death"));
    anim->ResetTrigger("Death");
    EXPECT_FALSE(anim->IsTriggerSet("Death"));
}

namespace {
// The length field counts its own two bytes, high byte first: the 5 bytes of the JFIF payload
// below are stored as 7.
std::vector<uint8_t> Segment(uint8_t marker, std::vector<uint8_t> payload) {
    std::vector<uint8_t> s = {0xFF, marker, static_cast<uint8_t>((payload.size() + 2) >> 8), static_cast<uint8_t>((payload.size() + 2) & 0xFF)};
    s.insert(s.end(), payload.begin(), payload.end());
    return s;
}
} // namespace

TEST_F(RenderComponents, TextureProbesJpegMarkersWithoutARenderer) {
    Texture2D::decodeImages = false;
    std::vector<uint8_t> jpeg = {0xFF, 0xD8};
    // A segment ahead of the frame header makes the probe step over it by its length to reach the
    // picture size.
    auto app = Segment(0xE0, {'J', 'F', 'I', 'F', 0});
    jpeg.insert(jpeg.end(), app.begin(), app.end());
    // Baseline frame header: precision 8, height 1536, width 2048, one component.
    auto sof = Segment(0xC0, {8, 0x06, 0x00, 0x08, 0x00, 1, 1, 0x11, 0});
    jpeg.insert(jpeg.end(), sof.begin(), sof.end());
    jpeg.insert(jpeg.end(), {0x00, 0x00, 0xFF, 0xD9});
    // Starts at a height other than the file's 1536, so the check shows that the size was taken
    // from the file. The wrap mode is a setting of the texture and must survive the load.
    Texture2D tex(2048, 2048);
    tex.wrapMode = TextureWrapMode::Clamp;
    ASSERT_TRUE(tex.LoadImage(jpeg));
    EXPECT_EQ(tex.width(), 2048);
    EXPECT_EQ(tex.height(), 1536);
    EXPECT_EQ(tex.wrapMode, TextureWrapMode::Clamp);

    // Each broken file lacks one thing: the end marker, the start marker, or the frame header that
    // holds the size.
    std::vector<uint8_t> noEoi(jpeg.begin(), jpeg.end() - 2);
    EXPECT_FALSE(tex.LoadImage(noEoi));
    std::vector<uint8_t> noSoi(jpeg.begin() + 2, jpeg.end());
    EXPECT_FALSE(tex.LoadImage(noSoi));
    std::vector<uint8_t> noSof = {0xFF, 0xD8};
    noSof.insert(noSof.end(), app.begin(), app.end());
    noSof.insert(noSof.end(), {0xFF, 0xD9});
    EXPECT_FALSE(tex.LoadImage(noSof));
    EXPECT_EQ(tex.height(), 1536); // failures leave the texture as it was
    // A null pointer with length 0 is refused like any other bad file.
    EXPECT_FALSE(tex.LoadImage(nullptr, 0));
}
