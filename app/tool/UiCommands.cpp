// Interface commands: the sprite atlas as a picture, and screenshots of
// interface scenes drawn offscreen.
#include "app/tool/Tool.h"

#include "app/game/Interface.h"
#include "engine/Input.h"
#include "engine/InvariantText.h"
#include "engine/Loop.h"
#include "engine/Screen.h"
#include "engine/SceneManager.h"
#include "engine/Script.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Atlas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/UiSystem.h"
#include "platform/glui/OffscreenGl.h"
#include "platform/glui/UiRenderer.h"

#include <cstdio>

namespace tool {

namespace {

int AtlasCommand(Args& args) {
    ApplyCommonOptions(args);
    std::string out = TakeOption(args, "--out").value_or("atlas.png");
    // Pages are read only after the interface assets are installed; with none, the command fails
    // and writes no file.
    app::InstallInterfaceAssets();
    const auto& pages = engine::ui::AtlasPages::Pages();
    if (pages.empty()) return Fail("no atlas pages");
    const auto& page = pages.front();
    // Pages hold premultiplied colour; the picture wants it straight.
    std::vector<uint8_t> px = page->pixels();
    // Walks the copy in px four bytes at a time, alpha last, and divides colour by alpha: 64 at
    // alpha 128 becomes 127. Alpha 0 would divide by zero and alpha 255 changes nothing, so both
    // are skipped; the cap at 255 keeps a colour larger than its alpha from wrapping in the byte.
    for (size_t i = 0; i < px.size(); i += 4)
        if (uint8_t a = px[i + 3]; a > 0 && a < 255)
            for (int k = 0; k < 3; ++k) px[i + k] = static_cast<uint8_t>(std::min(255, px[i + k] * 255 / a));
    if (!platform::WritePng(out, page->width(), page->height(), px.data())) return Fail("cannot write " + out);
    std::printf("%s: %zu sprites, %.1f%% of the first page used\n", out.c_str(), engine::ui::Sprites::Count(),
                static_cast<double>(engine::ui::AtlasPages::Usage() * 100.0f));
    return 0;
}

int ScreenshotCommand(Args& args) {
    ApplyCommonOptions(args);
    std::string scene = TakeOption(args, "--scene").value_or("UIGallery");
    std::string out = TakeOption(args, "--out").value_or("gallery.png");
    std::string script = TakeOption(args, "--script").value_or("");
    // Each number has two fallbacks: the inner text stands in for a missing option, the outer
    // value for one that does not parse.
    double at = engine::InvariantText::ParseDouble(TakeOption(args, "--at").value_or("1")).value_or(1.0);
    int width = engine::InvariantText::ParseInt(TakeOption(args, "--width").value_or("1280")).value_or(1280);
    int height = engine::InvariantText::ParseInt(TakeOption(args, "--height").value_or("720")).value_or(720);
    std::string error;
    // The context is made before anything is loaded, so a machine without one fails early with the
    // reason in error.
    auto gl = platform::OffscreenGl::Create(width, height, &error);
    if (!gl) return Fail("no offscreen GLES3 context: " + error);
    // Screen gets the picture's size before the interface and scene are set up, so code reading it
    // there sees the size the draw list is built for.
    engine::Screen::width = width;
    engine::Screen::height = height;
    app::InstallInterface();
    engine::ui::RegisterGalleryScene();
    if (!script.empty()) {
        if (!engine::Script::LoadFile(script, error)) return Fail(error);
        engine::Script::Install();
    }
    if (!engine::SceneManager::LoadScene(scene)) return Fail("no scene named '" + scene + "'");
    // The same fixed frames as a headless run, up to the moment of the picture.
    const double frame = 1.0 / 60.0;
    // Steps of 1/60 s add up with rounding error, so the 1e-9 keeps a sum just short of the target
    // from costing one more frame: --at 1 takes 60 frames from a clock at zero. The loop relies on
    // Loop::Frame to advance unscaledTime.
    while (engine::Time::unscaledTime + 1e-9 < at) {
        engine::Input::BeginFrame();
        engine::Time::realtimeSinceStartup += frame;
        engine::Loop::Frame(frame);
    }
    platform::UiRenderer renderer;
    if (!renderer.Init(&error)) return Fail(error);
    engine::ui::DrawList list;
    engine::ui::UiSystem::BuildDrawList(list, width, height);
    gl->Clear(0.05f, 0.07f, 0.10f);
    renderer.Draw(list, width, height);
    std::vector<uint8_t> px = gl->ReadPixels();
    if (!platform::WritePng(out, width, height, px.data())) return Fail("cannot write " + out);
    std::printf("%s: %dx%d, %zu triangles in %d draw calls (%s)\n", out.c_str(), width, height, list.triangleCount(),
                renderer.drawCallsLastFrame(), gl->rendererName().c_str());
    // The renderer is shut down while gl, declared earlier, still holds the context.
    renderer.Shutdown();
    engine::World::Clear();
    return 0;
}

// These static objects register both commands before main runs.
Registrar atlas({"ui-atlas", "ui-atlas [--out FILE]            the interface's first atlas page as a PNG", AtlasCommand});
Registrar shot({"ui-screenshot",
                "ui-screenshot [--scene UIGallery] [--out FILE] [--at SECONDS] [--width W --height H] [--script FILE]\n"
                "                                   an interface scene drawn offscreen (SDL offscreen + GLES3) as a PNG",
                ScreenshotCommand});

} // namespace

} // namespace tool
