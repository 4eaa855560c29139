// The interface's per-frame cost: a screen of 300 widgets laid out and turned
// into a draw list every frame, with ten labels changing their numbers each
// frame as a HUD's do. The reference is a bare walk over the same objects.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "platform/glui/OffscreenGl.h"
#include "platform/glui/UiRenderer.h"
#include "app/game/Interface.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;
using namespace engine::ui;

// The label pointers are borrowed from the World's objects, so they must not be used after the
// World::Clear that ends each benchmark. With two counters taken from each of ten panels, the list
// holds 20 labels.
struct Screen300 {
    std::vector<Label*> counters;
    int widgets = 0;
};

// Called at the start of each benchmark, so that one picked alone by a filter still finds its
// assets.
void Assets() { app::InstallInterfaceAssets(); }

// Counts the widget as it creates it, so the reported total follows the screen that was really
// built. The root is made without this helper and is not counted.
template <typename T> T* Make(GameObject* parent, const std::string& name, Screen300& s) {
    ++s.widgets;
    return GameObject::Create(name, parent)->AddComponent<T>();
}

// Ten panels of 30 widgets: the panel and its frame, icons, labels, bars, buttons with captions.
Screen300 Build() {
    World::Clear();
    Screen300 s;
    GameObject* root = GameObject::Create("Bench");
    root->AddComponent<UiRoot>();
    for (int p = 0; p < 10; ++p) {
        Panel* panel = Make<Panel>(root, "Panel " + std::to_string(p), s);
        // Five columns and two rows: panel 7 lands at x = 10 + 2 * 252 = 514, y = -10 - 350 =
        // -360. With panels of 244 by 340 the steps leave gaps of 8 and 10, and the grid ends at
        // 1262 by 700, inside the 1280 by 720 that the frames are laid out for.
        panel->PinTo({0, 1}, {10.0f + static_cast<float>(p % 5) * 252.0f, -10.0f - static_cast<float>(p / 5) * 350.0f});
        panel->sizeDelta = {244, 340};
        Sprite* back = Make<Sprite>(panel->gameObject(), "Back", s);
        back->spriteName = "panel";
        back->type = SpriteType::Sliced;
        back->Stretch();
        for (int i = 0; i < 6; ++i) {
            const float y = -12.0f - static_cast<float>(i) * 54.0f;
            Sprite* icon = Make<Sprite>(panel->gameObject(), "Icon", s);
            // The 60 icons cycle through 23 sprite names, so names repeat across panels: panel 4,
            // row 0 gives 24 % 23 = 1.
            icon->spriteName = "Ammo " + std::to_string((p * 6 + i) % 23);
            icon->PinTo({0, 1}, {8, y});
            icon->sizeDelta = {44, 44};
            Label* name = Make<Label>(panel->gameObject(), "Name", s);
            name->text = "Missile Mk " + std::to_string(i + 1);
            name->fontSize = 16;
            name->PinTo({0, 1}, {58, y});
            name->sizeDelta = {120, 22};
            Label* count = Make<Label>(panel->gameObject(), "Count", s);
            count->SetFormat("{0:N0}", {Arg(1000 + p * 100 + i)});
            count->fontSize = 16;
            count->alignment = TextAlign::Right;
            count->outlineWidth = 1;
            count->PinTo({0, 1}, {170, y});
            count->sizeDelta = {66, 22};
            // Only the first two rows of a panel change later; the other counts keep the text set
            // here.
            if (i < 2) s.counters.push_back(count);
            ProgressBar* bar = Make<ProgressBar>(panel->gameObject(), "Bar", s);
            bar->value = 0.1f * static_cast<float>(i + 1);
            bar->PinTo({0, 1}, {58, y - 26});
            bar->sizeDelta = {176, 14};
        }
        for (int b = 0; b < 2; ++b) {
            Button* button = Make<Button>(panel->gameObject(), "Button", s);
            button->spriteName = b ? "button green" : "button blue";
            button->PinTo({0, 0}, {8.0f + static_cast<float>(b) * 118.0f, 8});
            button->sizeDelta = {110, 40};
            Label* caption = Make<Label>(button->gameObject(), "Caption", s);
            caption->text = b ? "Equip" : "Buy";
            caption->font = "DefaultBold";
            caption->fontSize = 18;
            caption->alignment = TextAlign::Center;
            caption->Stretch();
        }
    }
    return s;
}

// The texts change before the draw list is built, so the layout and geometry of the new numbers
// fall into the same frame.
void Frame(Screen300& s, DrawList& list, int frame) {
    // A HUD's worth of changing numbers: new text, new layout of those labels.
    for (size_t i = 0; i < s.counters.size(); ++i)
        s.counters[i]->SetFormat("{0:N0}", {Arg(frame * 7 + static_cast<int>(i))});
    UiSystem::BuildDrawList(list, 1280, 720);
}

void BM_Reference_WalkTheObjects(benchmark::State& state) {
    Assets();
    Screen300 s = Build();
    size_t n = 0;
    for (auto _ : state) {
        World::ForEach([&](GameObject* go) {
            if (go->GetComponent<Widget>()) ++n;
        });
        // The count grows over all iterations and is handed to DoNotOptimize, which keeps the
        // compiler from dropping the walk as unused work.
        benchmark::DoNotOptimize(n);
    }
    World::Clear();
}
BENCHMARK(BM_Reference_WalkTheObjects)->Unit(benchmark::kMicrosecond);

void BM_Ui300Widgets_LayoutAndDrawList(benchmark::State& state) {
    Assets();
    Screen300 s = Build();
    DrawList list;
    int frame = 0;
    // The timed loop carries on with the same frame counter, so its first frame is number 3 and
    // its numbers are new ones too.
    for (int i = 0; i < 3; ++i) Frame(s, list, frame++); // glyphs rasterised once, as in play
    for (auto _ : state) Frame(s, list, frame++);
    state.counters["widgets"] = s.widgets;
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
    World::Clear();
}
BENCHMARK(BM_Ui300Widgets_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// A whole frame as the game runs it: the frame-start layout that input is
// routed on, the input pass, then the draw-time layout and draw list.
void BM_Ui300Widgets_WholeFrame(benchmark::State& state) {
    Assets();
    Screen300 s = Build();
    DrawList list;
    int frame = 0;
    for (int i = 0; i < 3; ++i) Frame(s, list, frame++);
    for (auto _ : state) {
        // What this adds to BM_Ui300Widgets_LayoutAndDrawList is one more layout and the input
        // pass, so the difference between the two results is their cost.
        UiSystem::LayoutAll(1280, 720);
        UiSystem::ProcessInput();
        Frame(s, list, frame++);
    }
    state.counters["widgets"] = s.widgets;
    state.counters["batches"] = static_cast<double>(list.batches.size());
    World::Clear();
}
BENCHMARK(BM_Ui300Widgets_WholeFrame)->Unit(benchmark::kMicrosecond);

void BM_Ui300Widgets_WithGles3(benchmark::State& state) {
    std::string error;
    // The context comes before the renderer's Init. Without one the benchmark is reported as
    // skipped and returns before a screen exists, so that path has nothing to tear down.
    auto gl = platform::OffscreenGl::Create(1280, 720, &error);
    if (!gl) {
        state.SkipWithError(("no offscreen GLES3: " + error).c_str());
        return;
    }
    Assets();
    Screen300 s = Build();
    platform::UiRenderer renderer;
    renderer.Init();
    DrawList list;
    int frame = 0;
    // Drawing is part of the warm-up here, so work the renderer does only on first use stays out
    // of the timing.
    for (int i = 0; i < 3; ++i) {
        Frame(s, list, frame++);
        renderer.Draw(list, 1280, 720);
    }
    for (auto _ : state) {
        Frame(s, list, frame++);
        gl->Clear(0, 0, 0);
        renderer.Draw(list, 1280, 720);
    }
    state.counters["widgets"] = s.widgets;
    // Read before Shutdown, while the renderer still holds the figures of its last frame.
    state.counters["drawcalls"] = renderer.drawCallsLastFrame();
    // The renderer shuts down while the context is still alive: gl is declared first, so it is
    // destroyed last.
    renderer.Shutdown();
    World::Clear();
}
BENCHMARK(BM_Ui300Widgets_WithGles3)->Unit(benchmark::kMicrosecond);

} // namespace
