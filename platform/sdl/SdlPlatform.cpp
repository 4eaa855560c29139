/*
 * Puts the game on an SDL window and makes it one engine platform: events in, a picture out, at a
 * held rate. After Open succeeds, a frame runs PollEvents, Render, then EndFrame. PollEvents turns
 * the queued SDL events into engine::Input state, Render draws into the back buffer, and EndFrame
 * shows it and waits. Impl carries what the steps share: the set of held keys, the drawable size,
 * the clock and the flag that says whether anything was drawn. With fixedFrameSeconds set, time is
 * counted in frames and the waiting is left out.
 */
#include "platform/sdl/SdlPlatform.h"

#include "platform/gl/GlRenderer.h"
#include "platform/sdl/FramePacer.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Screen.h"
#include "engine/Script.h"
#include "engine/Time.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace platform {

namespace {
constexpr float kStickDeadZone = 0.15f;
// Frames the driver may hold at once; more only adds latency and memory.
constexpr int kMaxQueuedFrames = 2;
// With vsync the display sets the beat; the cap sits a little above it so it never
// fights a vsync that works, and only holds back one that is ignored.
constexpr double kVsyncHeadroom = 1.05;
// Used when neither the options nor the engine names a rate and the display reports none; with
// vsync on, the cap then becomes 60 * 1.05 = 63.
constexpr int kFallbackRefresh = 60;

// These strings are the names that go into `held` and Input::SetKey, so they must match the names
// used in bindings. Buttons without a name give null, and PollEvents skips them.
const char* PadButtonName(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "Pad A";
    case SDL_CONTROLLER_BUTTON_B: return "Pad B";
    case SDL_CONTROLLER_BUTTON_X: return "Pad X";
    case SDL_CONTROLLER_BUTTON_Y: return "Pad Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Pad Back";
    case SDL_CONTROLLER_BUTTON_START: return "Pad Start";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Pad LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Pad RB";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Pad Left Stick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "Pad Right Stick";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Pad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Pad Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Pad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Pad Right";
    default: return nullptr;
    }
}

// Cuts out the dead zone, then stretches the rest so the value grows from 0 at its edge instead of
// jumping to 0.15. Raw 16384 is about 0.5, which gives (0.5 - 0.15) / 0.85 = 0.41. The clamp is
// for raw -32768, which would land just below -1.
float StickValue(Sint16 raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < kStickDeadZone) return 0.0f;
    return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}
} // namespace

struct SdlPlatform::Impl {
    SdlOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    gl::Renderer renderer;
    bool rendererReady = false;
    bool sdlStarted = false;
    // A reference to the shared bindings, not a copy, so a key rebound elsewhere counts from the
    // next ApplyBindings.
    engine::InputBindings& bindings = engine::InputBindings::Current();
    std::set<std::string, std::less<>> held; ///< keys and pad buttons held now
    // Keyed by SDL's instance id, which stays with a pad while it is connected; device indices
    // shift as pads come and go. The map owns the open handles.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::vector<SDL_Sensor*> sensors;
    // SDL's finger ids mapped to small touch numbers. They start at 1 because the mouse is touch
    // 0.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;
    bool mouseDown = false;
    Uint64 start = 0;
    double simulatedNow = 0.0;
    long long frames = 0;
    FramePacer pacer;
    int displayRefresh = 0; ///< Hz, 0 when the display does not say
    std::string screenshotPath;
    double screenshotAt = -1.0;
    bool screenshotDone = false;
    // Tells EndFrame whether there is a new picture to show; without it, a skipped frame would
    // swap in an undrawn buffer.
    bool drewThisFrame = false;
    // Drawable size in pixels, which can be larger than the window's own size on a high-density
    // display.
    int width = 0, height = 0;

    // Subtracts the integer ticks before converting, so a large counter value costs no precision.
    double RealNow() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    void UpdateSize() {
        if (!window) return;
        SDL_GL_GetDrawableSize(window, &width, &height);
        engine::Screen::width = width;
        engine::Screen::height = height;
    }
    // Takes a device index. SDL also announces pads that were already connected at start, so the
    // same pad can arrive here twice. Opening it again only raises SDL's reference count, and the
    // extra close brings it back to one.
    void OpenPad(int index) {
        if (!SDL_IsGameController(index)) return;
        if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads.count(id)) SDL_GameControllerClose(c);
            else pads[id] = c;
        }
    }
    void ApplyBindings();
    void ReadDisplayRefresh() {
        SDL_DisplayMode mode;
        displayRefresh = window && SDL_GetWindowDisplayMode(window, &mode) == 0 ? std::max(0, mode.refresh_rate) : 0;
    }
    // Picks the first rate that is set: the option, or the engine's target when the option is
    // negative, then the display's refresh, then the fallback. A wanted 0 on a 144 Hz display
    // gives 144, or 151.2 with vsync.
    double CapRate() const {
        const int wanted = options.fps >= 0 ? options.fps : engine::Time::targetFrameRate;
        const int target = wanted > 0 ? wanted : displayRefresh > 0 ? displayRefresh : kFallbackRefresh;
        return options.vsync ? target * kVsyncHeadroom : static_cast<double>(target);
    }
};

// Runs once per PollEvents, after the queue is empty, because sticks and triggers are read as
// current values and not as events.
void SdlPlatform::Impl::ApplyBindings() {
    using engine::Input;
    // The first pad's left stick is the "J" pair; its triggers count as buttons.
    float jx = 0, jy = 0;
    if (!pads.empty()) {
        SDL_GameController* c = pads.begin()->second;
        jx = StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
        // SDL's stick Y grows downwards; the sign is turned so that up is positive.
        jy = -StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        // A trigger counts as pressed beyond 16000 of 32767, a little under half its travel.
        // `held` remembers its last state, so SetKey is called only when that state changes.
        auto trig = [&](SDL_GameControllerAxis ax, const char* name) {
            const bool down = SDL_GameControllerGetAxis(c, ax) > 16000;
            if (down != (held.count(name) > 0)) Input::SetKey(name, down);
            if (down) held.insert(name);
            else held.erase(std::string(name));
        };
        trig(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Pad RT");
        trig(SDL_CONTROLLER_AXIS_TRIGGERLEFT, "Pad LT");
    }
    // Keys a script holds count as held, so a scripted run drives the buttons as a player does.
    bindings.Apply([this](const std::string& k) { return held.count(k) || engine::Input::GetKey(k); });
    // Comes after Apply, and writes the stick only to an axis with no keys on either side, so keys
    // bound to it are not overwritten. Without a pad the value written is 0, which brings the axis
    // back to rest.
    const engine::AxisBinding* jh = bindings.FindAxis("JHorizontal");
    const engine::AxisBinding* jv = bindings.FindAxis("JVertical");
    if (!jh || (jh->negative.empty() && jh->positive.empty())) Input::SetAxis("JHorizontal", jx);
    if (!jv || (jv->negative.empty() && jv->positive.empty())) Input::SetAxis("JVertical", jy);
}

SdlPlatform::SdlPlatform(SdlOptions options) : m(std::make_unique<Impl>()) { m->options = std::move(options); }

namespace {
/// The window whose frame the script's "screenshot" command takes.
platform::SdlPlatform* s_shooter = nullptr;
} // namespace

// The "screenshot" command reads s_shooter whenever a script runs it, which may be after this
// window is gone, so the pointer must be cleared first.
SdlPlatform::~SdlPlatform() {
    if (s_shooter == this) s_shooter = nullptr;
    Close();
}

// Each stage needs the one before it: SDL, window, context, renderer. A failure at any of them
// closes what was already opened, and `error` may be null.
bool SdlPlatform::Open(std::string* error) {
    auto fail = [&](const std::string& what) {
        // The SDL message is copied before Close, whose own SDL calls could replace it.
        if (error) *error = what + ": " + SDL_GetError();
        Close();
        return false;
    };
    // Hints are set before SDL_Init so that the subsystems see them when they start.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Keeps a device's accelerometer from showing up as a joystick; tilt is read through the
    // sensor events instead.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // Mouse and touch are each handled in PollEvents, so SDL must not make one out of the other,
    // or a single press would arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video");
    m->sdlStarted = true;
    // Pads and sensors are welcome but not required.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    // The GL attributes must be set before the window is created, since they decide its pixel
    // format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m->options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (m->options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m->window = SDL_CreateWindow(m->options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 m->options.width, m->options.height, flags);
    if (!m->window) return fail("window");
    m->context = SDL_GL_CreateContext(m->window);
    if (!m->context) return fail("OpenGL ES 3.0 context");
    SDL_GL_MakeCurrent(m->window, m->context);
    // Needs a current context. A refusal is not an error, because EndFrame's pacing still holds
    // the rate.
    if (SDL_GL_SetSwapInterval(m->options.vsync ? 1 : 0) != 0 && m->options.vsync)
        engine::Log::Info("No vsync here; frames are capped at the target frame rate");
    m->ReadDisplayRefresh();
    std::string glError;
    // The renderer gives its own reason, so this path does not use `fail`, which would add SDL's
    // error text.
    if (!m->renderer.Init(&glError)) {
        if (error) *error = "renderer: " + glError;
        Close();
        return false;
    }
    m->rendererReady = true;
    m->UpdateSize();
    engine::Screen::fullScreen = m->options.fullscreen;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) m->OpenPad(i);
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* s = SDL_SensorOpen(i)) m->sensors.push_back(s);
    m->bindings.LoadGameBindings();
    // The clock starts last, so the time spent on opening the window and the renderer is not
    // counted.
    m->start = SDL_GetPerformanceCounter();
    return true;
}

// Releases things in the reverse order of their needs: the renderer while its context exists, the
// context before its window, and SDL after every handle is closed. Each step checks and resets its
// own state, so this also works after a half-finished Open and when called twice.
void SdlPlatform::Close() {
    if (m->rendererReady) {
        m->renderer.Shutdown();
        m->rendererReady = false;
    }
    for (auto& [id, c] : m->pads) SDL_GameControllerClose(c);
    m->pads.clear();
    for (SDL_Sensor* s : m->sensors) SDL_SensorClose(s);
    m->sensors.clear();
    if (m->context) SDL_GL_DeleteContext(m->context);
    m->context = nullptr;
    if (m->window) SDL_DestroyWindow(m->window);
    m->window = nullptr;
    if (m->sdlStarted) SDL_Quit();
    m->sdlStarted = false;
}

// Empties the whole queue even after a quit event, then applies the bindings and moves the
// simulated clock. Returns false only when a quit was seen.
bool SdlPlatform::PollEvents() {
    using engine::Input;
    using engine::TouchPhase;
    using engine::Vector2;
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: keepGoing = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) m->UpdateSize();
            // A move can take the window to a display with another refresh rate; EndFrame notices
            // the changed cap and sets the pacer again.
            if (e.window.event == SDL_WINDOWEVENT_MOVED) m->ReadDisplayRefresh();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // The name follows the keyboard layout, not the key's position. Keys that SDL has no
            // name for are ignored.
            std::string name = SDL_GetKeyName(e.key.keysym.sym);
            if (name.empty()) break;
            // Auto-repeat is left out, or holding F11 would keep flipping the window. The key
            // still goes on to the game below.
            if (down && !e.key.repeat) {
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (e.key.keysym.sym == SDLK_F11 || (alt && e.key.keysym.sym == SDLK_RETURN)) ToggleFullscreen();
            }
            if (e.key.repeat) break;
            if (down) m->held.insert(name);
            else m->held.erase(name);
            Input::SetKey(name, down);
            break;
        }
        case SDL_TEXTINPUT: Input::AddText(e.text.text); break;
        case SDL_MOUSEMOTION: {
            // SDL counts Y from the top and the game from the bottom: with a height of 720, y = 20
            // becomes 700.
            Vector2 p(static_cast<float>(e.motion.x), static_cast<float>(m->height - e.motion.y));
            Input::SetMousePosition(p);
            if (m->mouseDown) Input::SetTouch(0, p, TouchPhase::Moved);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Only the left button acts as a finger.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vector2 p(static_cast<float>(e.button.x), static_cast<float>(m->height - e.button.y));
            Input::SetMousePosition(p);
            m->mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            // The mouse is one finger (id 0) on the desktop.
            Input::SetTouch(0, p, m->mouseDown ? TouchPhase::Began : TouchPhase::Ended);
            break;
        }
        case SDL_MOUSEWHEEL: Input::AddMouseScroll(e.wheel.preciseY); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id;
            auto it = m->fingers.find(e.tfinger.fingerId);
            // A finger keeps its number until it lifts, when the entry is erased; the next press
            // gets a new number even if SDL reuses its id.
            if (it == m->fingers.end()) {
                id = m->nextFinger++;
                m->fingers[e.tfinger.fingerId] = id;
            } else {
                id = it->second;
            }
            // Finger positions are fractions of the window. At 1280x720, (0.25, 0.25) becomes
            // (320, 540), with Y turned upwards.
            Vector2 p(e.tfinger.x * static_cast<float>(m->width), (1.0f - e.tfinger.y) * static_cast<float>(m->height));
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            Input::SetTouch(id, p, phase);
            if (e.type == SDL_FINGERUP) m->fingers.erase(e.tfinger.fingerId);
            break;
        }
        // `which` is a device index here, but an instance id in the removal event below, where it
        // matches the key of `pads`.
        case SDL_CONTROLLERDEVICEADDED: m->OpenPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = m->pads.find(e.cdevice.which);
            if (it != m->pads.end()) {
                SDL_GameControllerClose(it->second);
                m->pads.erase(it);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons of every open pad share one set of names, while sticks and triggers are read
            // from the first pad only.
            if (const char* n = PadButtonName(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) m->held.insert(n);
                else m->held.erase(std::string(n));
                // As keys too, so a screen waiting for "the next press" (rebinding) sees pad buttons.
                Input::SetKey(n, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_SENSORUPDATE: {
            SDL_Sensor* s = SDL_SensorFromInstanceID(e.sensor.which);
            if (s && SDL_SensorGetType(s) == SDL_SENSOR_ACCEL) {
                // SDL reports m/s^2 pointing away from the ground; the game reads g towards it.
                const float g = SDL_STANDARD_GRAVITY;
                Input::SetAcceleration(engine::Vector3(-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g));
            }
            break;
        }
        default: break;
        }
    }
    m->ApplyBindings();
    if (m->options.fixedFrameSeconds > 0.0) {
        ++m->frames;
        // Multiplied from the frame count instead of summed, so rounding errors do not build up
        // over a long run.
        m->simulatedNow = static_cast<double>(m->frames) * m->options.fixedFrameSeconds;
    }
    return keepGoing;
}

double SdlPlatform::Now() { return m->options.fixedFrameSeconds > 0.0 ? m->simulatedNow : m->RealNow(); }

void SdlPlatform::Render() {
    m->drewThisFrame = false;
    if (!m->rendererReady) return;
    // A stopped game (a message, a pause) is pictured on the real clock: its game clock never gets there.
    const double clock = engine::Time::timeScale == 0.0f ? engine::Time::unscaledTime : engine::Time::time;
    // The small tolerance accepts a clock that rounding has left just below the requested second.
    const bool shotDue = !m->screenshotPath.empty() && !m->screenshotDone && clock + 1e-9 >= m->screenshotAt;
    // Leaves drawThisFrame's false value in place for EndFrame, so skipped frames cost neither
    // drawing nor a swap.
    if (m->options.drawOnlyForScreenshot && !shotDue) return;
    // The render height is capped by quality: 480 lines at 0, 720 at 1 and 2.
    const int q = engine::Screen::qualityLevel;
    const int cap = q == 0 ? 480 : (q == 1 || q == 2) ? 720 : 0;
    m->renderer.RenderFrame(m->width, m->height, cap);
    m->drewThisFrame = true;
    // The pixels must be read before EndFrame swaps, since a swap leaves the back buffer's
    // contents undefined.
    if (shotDue) {
        if (SaveScreenshot(m->screenshotPath)) engine::Log::Info("Screenshot written: " + m->screenshotPath);
        else engine::Log::Error("Could not write the screenshot " + m->screenshotPath);
        m->screenshotDone = true;
        engine::Loop::Quit();
    }
}

// Shows the picture if one was drawn, limits how far the GPU may lag behind, then waits out the
// rest of the frame. Simulated frames return before the wait and run at full speed.
void SdlPlatform::EndFrame() {
    if (!m->window) return;
    if (m->drewThisFrame) {
        SDL_GL_SwapWindow(m->window);
        m->renderer.LimitQueuedFrames(kMaxQueuedFrames);
    }
    if (m->options.fixedFrameSeconds > 0.0) return;
    // Vsync is only a request: offscreen, and on drivers that ignore it, the cap is what holds the rate.
    const double rate = m->CapRate();
    // SetRate forgets when the current frame is due, so calling it every frame would stop Wait
    // from ever waiting. Rate times interval is 1 while the rate is unchanged; a new pacer has
    // interval 0, so the first frame sets it.
    if (std::abs(rate * m->pacer.interval() - 1.0) > 1e-9) m->pacer.SetRate(rate);
    m->pacer.Wait();
}

double SdlPlatform::frameRateCap() const { return m->CapRate(); }

int SdlPlatform::queuedFrames() const { return m->rendererReady ? m->renderer.queuedFrames() : 0; }

int SdlPlatform::ScreenWidth() const { return m->width; }
int SdlPlatform::ScreenHeight() const { return m->height; }

// Uses the desktop's own resolution instead of switching the display mode. The size is read again
// at once, so the next frame is drawn at the new size even before SDL's resize event is handled.
void SdlPlatform::SetFullscreen(bool fullscreen) {
    if (!m->window) return;
    SDL_SetWindowFullscreen(m->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    engine::Screen::fullScreen = fullscreen;
    m->UpdateSize();
}

void SdlPlatform::ToggleFullscreen() { SetFullscreen(!engine::Screen::fullScreen); }

// Ignores sizes that are not positive, and centres the window again only when it is not full
// screen.
void SdlPlatform::SetWindowSize(int width, int height) {
    if (!m->window || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(m->window, width, height);
    if (!engine::Screen::fullScreen) SDL_SetWindowPosition(m->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    m->UpdateSize();
}

// A negative value becomes 0, so after this call the display's refresh is followed and no longer
// the engine's target rate. EndFrame picks the change up by itself.
void SdlPlatform::SetFrameCap(int fps) { m->options.fps = std::max(0, fps); }

bool SdlPlatform::HasTouch() const { return m->sdlStarted && SDL_GetNumTouchDevices() > 0; }
// Only accelerometers are put in `sensors`, and only by Open, so this is false before it and after
// Close.
bool SdlPlatform::HasTilt() const { return !m->sensors.empty(); }

// Each call arms the screenshot again with a new path and time, and makes this window the one the
// script command acts on.
void SdlPlatform::RequestScreenshot(std::string path, double gameSeconds) {
    m->screenshotPath = std::move(path);
    m->screenshotAt = gameSeconds;
    m->screenshotDone = false;
    // "screenshot" in a timed-input script takes the next frame, also while the
    // game time stands still (a paused mission never reaches a later --at).
    s_shooter = this;
    engine::Script::RegisterCommand("screenshot", [](const std::vector<std::string>&, std::string& error) {
        // The comma expression stores the message and then returns false.
        if (!s_shooter) return error = "screenshot needs --screenshot FILE", false;
        s_shooter->m->screenshotAt = engine::Time::time;
        return true;
    });
}

bool SdlPlatform::screenshotWritten() const { return m->screenshotDone; }

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    if (!m->renderer.ReadPixels(m->width, m->height, px)) return false;
    return gl::WritePng(path, m->width, m->height, px);
}

// `width` and `height` are set even when reading the pixels fails.
bool SdlPlatform::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = m->width;
    height = m->height;
    return m->renderer.ReadPixels(m->width, m->height, rgba);
}

void SdlPlatform::FinishGpu() {
    if (m->rendererReady) m->renderer.Finish();
}

void SdlPlatform::SetSkippedPasses(int passes) { m->renderer.skippedPasses = passes; }

engine::InputBindings& SdlPlatform::bindings() { return m->bindings; }

std::string SdlPlatform::videoDriver() const {
    // SDL returns null while no video driver is running, and a std::string must not be built from
    // null.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

} // namespace platform
