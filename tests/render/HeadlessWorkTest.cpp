// What a headless run leaves out: work only drawing needs (particles, trail points,
// the pixels of generated textures), while what the game reads stays the same.
#include "tests/common/SceneFixture.h"

#include "content/models/Sky.h"
#include "content/models/TerrainGen.h"
#include "flow/Levels.h"

#include "engine/GameObject.h"
#include "engine/RunOptions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>

using namespace engine;

namespace {

class HeadlessWork : public testing_support::SceneFixture {
protected:
    void TearDown() override {
        RunOptions::headless = false;
        World::Clear();
        SceneFixture::TearDown();
    }
    struct Effect {
        ParticleSystem* ps = nullptr;
        TrailRenderer* trail = nullptr;
        GameObject* go = nullptr;
    };
    /// A moving emitter with a trail, as on a flying fighter.
    Effect MovingEffect(bool loop) {
        Effect e;
        e.go = GameObject::Create("Emitter");
        e.ps = e.go->AddComponent<ParticleSystem>();
        e.ps->emission.rateOverTime = 50.0f;
        e.ps->duration = 0.5f;
        e.ps->loop = loop;
        e.trail = e.go->AddComponent<TrailRenderer>();
        e.trail->minVertexDistance = 0.1f;
        return e;
    }
    void Fly(Effect& e, int frames) {
        for (int i = 0; i < frames; ++i) {
            e.go->transform()->SetPosition(Vector3(static_cast<float>(i), 0, 0));
            StepFrames(1);
        }
    }
};

} // namespace

TEST_F(HeadlessWork, EffectsKeepTheirCycleButMakeNoParticlesOrTrailPoints) {
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "drawn");
        RunOptions::headless = headless;
        Effect looping = MovingEffect(true), once = MovingEffect(false);
        Fly(looping, 40);
        Fly(once, 40);
        // What the game may read: playing or not, and where in the cycle.
        EXPECT_TRUE(looping.ps->isPlaying());
        EXPECT_FALSE(once.ps->isPlaying());
        EXPECT_NEAR(looping.ps->time(), std::fmod(80.0f / 60.0f, 0.5f), 0.02f);
        if (headless) {
            EXPECT_EQ(looping.ps->particleCount(), 0);
            EXPECT_EQ(looping.trail->positionCount(), 0);
            // Particles emitted by hand do not pile up either.
            looping.ps->Emit(30);
            StepFrames(1);
            EXPECT_EQ(looping.ps->particleCount(), 0);
        } else {
            EXPECT_GT(looping.ps->particleCount(), 10);
            EXPECT_GT(looping.trail->positionCount(), 10);
        }
        World::Clear();
    }
}

TEST_F(HeadlessWork, GeneratedTexturesArePaintedOnlyWhenRead) {
    flow::LevelOptions o;
    o.preview = true;
    flow::LevelScene level = flow::BuildLevel(2, o);
    StepFrames(2);
    std::vector<Texture2D*> generated;
    for (const Handle<Terrain>& t : level.manager->MainTerrains)
        for (const auto& layer : t->terrainData->terrainLayers) generated.push_back(layer->diffuseTexture.get());
    ASSERT_FALSE(generated.empty());
    const TexturePtr sky = content::SkyTexture(content::SkyKind::Clear);
    generated.push_back(sky.get());
    for (Texture2D* t : generated) {
        EXPECT_FALSE(t->pixelsPainted()) << t->name;
        EXPECT_TRUE(t->hasPixels()) << t->name;
    }
    // Read, they are the same pixels a fresh texture of the same tile paints.
    Texture2D* tile = generated.front();
    const TexturePtr again = content::TerrainColorMap(2, 0, tile->width());
    EXPECT_EQ(tile->GetPixel(10, 20).r, again->pixels()[static_cast<size_t>(20) * tile->width() + 10].r);
    EXPECT_TRUE(tile->pixelsPainted());
    ASSERT_EQ(tile->pixels().size(), static_cast<size_t>(tile->width()) * tile->height());
    EXPECT_TRUE(std::equal(tile->pixels().begin(), tile->pixels().end(), again->pixels().begin(),
                           [](Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }));
    // The sky is not a blank white texture.
    const auto& px = sky->pixels();
    EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](Color32 c) { return c.a != 255 || c.r != 255; }));
}

TEST(Texture2DSource, PaintsOnceAndAnImageReplacesIt) {
    int painted = 0;
    Texture2D t(4, 2, [&] {
        ++painted;
        return std::vector<Color32>(8, Color32(10, 20, 30, 255));
    });
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(t.GetPixel(3, 1).g, 20);
    t.SetPixel(0, 0, Color32(1, 2, 3, 4));
    EXPECT_EQ(t.pixels()[0].b, 3);
    EXPECT_EQ(painted, 1);
    // A source that paints too few pixels is filled out to the texture's size.
    Texture2D small(3, 3, [] { return std::vector<Color32>(2, Color32(0, 0, 0, 255)); });
    EXPECT_EQ(small.pixels().size(), 9u);
    Texture2D released(2, 2, [&] {
        ++painted;
        return std::vector<Color32>(4);
    });
    released.ReleasePixels();
    EXPECT_FALSE(released.hasPixels());
    EXPECT_EQ(painted, 1);
}
