// airfight: the game. Parses the command line, picks the backend, loads the
// first scene and runs the loop.
#include "app/game/DisplayLink.h"
#include "app/game/Interface.h"
#include "app/game/Options.h"
#include "app/game/Scenes.h"

#include "combat/Player.h"
#include "core/BotRecords.h"
#include "flow/BootSequence.h"
#include "flow/LoadRequest.h"

#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/RunOptions.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Script.h"
#include "engine/Time.h"
#include "engine/Watch.h"
#include "engine/World.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/http/Http.h"
#include "platform/null/NullPlatform.h"
#include "content/sounds/SoundGen.h"
#include "platform/sdl/SdlPlatform.h"
#include "ui/IncomingMessage.h"
#include "ui/WidgetChangeName.h"
#include "ui/WidgetStrikeEnded.h"
#include "ui/WidgetTutorial.h"
#include "ui/WidgetWaiting4Spawn.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <random>
#include <thread>

namespace {

void ApplyPrefs(const std::vector<std::string>& prefs) {
    using engine::InvariantText;
    for (const std::string& p : prefs) {
        size_t eq = p.find('=');
        std::string key = p.substr(0, eq), value = p.substr(eq + 1);
        char type = 0;
        if (key.size() > 2 && key[1] == ':' && (key[0] == 'i' || key[0] == 'f' || key[0] == 's')) {
            type = key[0];
            key = key.substr(2);
        }
        if (type == 0) type = InvariantText::ParseInt(value) ? 'i' : 's';
        if (type == 'i') {
            if (auto v = InvariantText::ParseInt(value)) engine::Prefs::SetInt(key, *v);
            else engine::Log::Warning("--prefs " + key + ": not a whole number");
        } else if (type == 'f') {
            if (auto v = InvariantText::ParseFloat(value)) engine::Prefs::SetFloat(key, *v);
            else engine::Log::Warning("--prefs " + key + ": not a number");
        } else {
            engine::Prefs::SetString(key, value);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Trace lines go out as they happen, also into a pipe (tests and tools read them live).
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    auto parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "airfight: %s\n\n%s", error.c_str(), app::Usage());
        return 2;
    }
    const app::Options& opt = *parsed;
    if (opt.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }

    if (opt.load) {
        ParsedLoadRequest load = ParseLoadRequest(std::string_view(*opt.load));
        if (!load.ok()) {
            std::fprintf(stderr, "airfight: --load '%s' not understood (%s)\n", opt.load->c_str(),
                         load.Describe().c_str());
            return 2;
        }
        BootSequence::RequestedLoad = load.request;
    }
    BootSequence::RequestedOnline = opt.online;
    Player::Autopilot = opt.autopilot;
    // The autopilot also answers what the game asks of the player: the tutorial's taps, its name popup,
    // the results and the free respawn of a match.
    IncomingMessage::AutoAnswer = opt.autopilot;
    WidgetChangeName::AutoAnswer = opt.autopilot;
    GUITutorialHand::AutoAnswer = opt.autopilot;
    WidgetStrikeEnded::AutoAnswer = opt.autopilot;
    WidgetWaiting4Spawn::AutoAnswer = opt.autopilot;
    if (opt.data) engine::Files::SetDataPath(*opt.data);
    if (opt.root) engine::Files::SetPersistentDataPath(*opt.root);
    engine::Files::PrepareForWrites();
    engine::Trace::Enable(opt.trace);
    engine::Trace::SetClock([] { return engine::Time::unscaledTime; });

    engine::Overrides::LoadGameSettings();
    // A search asked for at boot waits for the other player's boot too.
    if (opt.online) engine::Overrides::SetDefault("RealtimeManager.RequestTimeout", "20");
    // The server's wait is real time; a paced run's game seconds go by `pace` times faster.
    if (opt.pace && *opt.pace > 1)
        engine::Overrides::SetDefault("WidgetOnlineSearch.SearchTimeout", std::to_string(static_cast<int>(40 * *opt.pace)));
    for (const std::string& s : opt.sets) engine::Overrides::Add(s);
    engine::Prefs::Load();
    ApplyPrefs(opt.prefs);

    engine::RunOptions::headless = opt.headless;
    engine::RunOptions::offline = opt.offline;
    engine::RunOptions::dumpUi = opt.dumpUi;
    engine::RunOptions::dumpProfile = opt.dumpProfile;
    engine::RunOptions::tags = opt.tags;
    // A run without --seed is a real game: every start differs. Test runs pass one.
    engine::RunOptions::seed = opt.seed ? *opt.seed : (static_cast<unsigned long long>(std::random_device{}()) << 32 |
                                                        std::random_device{}());
    engine::Random::Seed(engine::RunOptions::seed);
    if (opt.bots) {
        BotRecords::UseBots(*opt.bots, engine::RunOptions::seed);
    } else if (opt.botsFile) {
        if (!BotRecords::UseFile(*opt.botsFile, engine::RunOptions::seed, error)) {
            std::fprintf(stderr, "airfight: --bots-file %s\n", error.c_str());
            return 2;
        }
    }

    if (opt.script) {
        if (!engine::Script::LoadFile(*opt.script, error)) {
            std::fprintf(stderr, "airfight: %s\n", error.c_str());
            return 2;
        }
        engine::Script::Install();
    }

    std::unique_ptr<engine::Platform> platform;
    platform::SdlPlatform* window = nullptr;
    if (opt.screenshot && opt.headless) {
        std::fprintf(stderr, "airfight: --screenshot needs the window backend; drop --headless\n");
        return 2;
    }
    if (!opt.headless) {
        platform::SdlOptions so;
        so.width = opt.width;
        so.height = opt.height;
        so.fullscreen = opt.fullscreen;
        so.vsync = opt.vsync;
        if (opt.fps) so.fps = *opt.fps;
        if (opt.screenshot) {
            // A capture is the same picture on every machine: fixed frames, drawn only when due.
            so.fixedFrameSeconds = 1.0 / 60.0;
            so.drawOnlyForScreenshot = true;
            so.resizable = false;
        }
        auto sdl = std::make_unique<platform::SdlPlatform>(so);
        std::string openError;
        if (!sdl->Open(&openError)) {
            std::fprintf(stderr, "airfight: no window (%s); use --headless, or SDL_VIDEODRIVER=offscreen\n",
                         openError.c_str());
            return 2;
        }
        if (opt.screenshot) sdl->RequestScreenshot(*opt.screenshot, opt.screenshotAt);
        window = sdl.get();
        // A picture is taken at the size asked for, whatever the player chose.
        if (!opt.screenshot) app::ConnectDisplay(*window);
        // A frame rate on the command line holds over the stored one.
        if (opt.fps) engine::Display::SetFrameCap = nullptr;
        platform = std::move(sdl);
    } else {
        platform = std::make_unique<platform::NullPlatform>(1.0 / 60.0, opt.width, opt.height);
    }
    engine::RunOptions::headless = platform->IsHeadless();
    // Sounds are made from their recipes on first use; a window gets a sound device.
    soundgen::RegisterSounds();
    platform::SdlAudioDevice audioDevice;
    if (window) {
        // A run with no display (screenshots, tests) has no sound card either: mix into the void.
        const char* video = std::getenv("SDL_VIDEODRIVER");
        if (video && std::string_view(video) == "offscreen") setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string audioError;
        if (!audioDevice.Open({}, &audioError)) engine::Log::Warning("No sound device (" + audioError + "); playing silent");
    } else {
        const std::optional<double> pace = opt.pace ? opt.pace : opt.online ? std::optional<double>(1.0) : std::nullopt;
        if (pace) {
            // Frames keep to the wall clock: each ends no earlier than its share of real time since the start.
            platform::NullPlatform::WaitForIo = [factor = *pace, start = std::chrono::steady_clock::now(),
                                                 frames = 0LL](double seconds) mutable {
                ++frames;
                const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(static_cast<double>(frames) * seconds / factor));
                const auto now = std::chrono::steady_clock::now();
                if (due <= now) {
                    // A frame that came late (a busy machine) is not made up in a burst: the other players
                    // and the link's watch would see the game leap ahead of the wall clock.
                    if (now - due > std::chrono::milliseconds(100)) start += now - due;
                    return;
                }
                const int ms = static_cast<int>(std::chrono::duration<double, std::milli>(due - now).count());
                if (platform::Http::Pending() > 0 && ms > 0) platform::Http::Wait(ms);
                std::this_thread::sleep_until(due);
            };
        } else {
            platform::NullPlatform::WaitForIo = [](double seconds) {
                if (platform::Http::Pending() > 0) platform::Http::Wait(static_cast<int>(seconds * 1000.0));
            };
        }
    }
    engine::Screen::width = platform->ScreenWidth();
    engine::Screen::height = platform->ScreenHeight();

    app::InstallInterface();
    app::RegisterScenes();
    std::string first = opt.scene.value_or(app::FirstScene());
    if (!engine::SceneManager::IsRegistered(first)) {
        std::fprintf(stderr, "airfight: no scene named '%s'\n", first.c_str());
        return 2;
    }
    engine::RunOptions::startScene = first;
    engine::SceneManager::LoadScene(first);

    bool untilReached = false;
    auto stop = [&] {
        if (opt.until && engine::Watch::Matches(*opt.until)) {
            untilReached = true;
            return true;
        }
        if (opt.maxSeconds && engine::Time::unscaledTime + 1e-9 >= *opt.maxSeconds) return true;
        return false;
    };
    engine::Loop::Run(*platform, stop);

    if (engine::Trace::On("time")) {
        engine::Trace::Print("time", engine::Format("frames={0} fixed_steps={1} time={2:F3} unscaled={3:F3}",
                                                    {engine::Arg(engine::Time::frameCount),
                                                     engine::Arg(static_cast<int64_t>(engine::Time::fixedStepCount)),
                                                     engine::Arg(engine::Time::time),
                                                     engine::Arg(engine::Time::unscaledTime)}));
    }
    engine::RunOptions::RunExitHooks();
    engine::Prefs::Save();
    engine::World::Clear();
    engine::Routines::StopEverything();

    if (window && opt.screenshot && !window->screenshotWritten()) {
        std::fprintf(stderr, "airfight: stopped before the screenshot at %.3f s\n", opt.screenshotAt);
        return 1;
    }
    app::DisconnectDisplay();
    platform.reset();

    if (opt.until && !untilReached) {
        std::fprintf(stderr, "airfight: stopped before '%s' held\n", opt.until->c_str());
        return 1;
    }
    return 0;
}
