/*
 * Keeps the input snapshot in one function-local static that the setters fill and the getters
 * read. Held buttons and keys, axes, mouse position and acceleration persist until written again,
 * while pressed and released edges, scroll and typed text last until the next BeginFrame.
 * BeginFrame must therefore run before the frame's writers, or it would wipe the edges they have
 * just recorded.
 */
#include "engine/Input.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {

namespace {
// std::less<> lets the string_view getters search without building a std::string.
struct InputState {
    std::map<std::string, float, std::less<>> axes;
    std::set<std::string, std::less<>> buttons, buttonsDown, buttonsUp;
    std::set<std::string, std::less<>> keys, keysDown, keysUp;
    std::vector<Touch> touches;
    Vector3 acceleration{0.0f, -1.0f, 0.0f};
    Vector2 mouse;
    float scroll = 0.0f;
    std::string text;
};
InputState& S() {
    static InputState s;
    return s;
}

// Records an edge only when the held state changes, so repeating a press adds nothing to down. A
// press and release between two BeginFrame calls leaves the name in both down and up but not in
// held.
void SetFlag(std::set<std::string, std::less<>>& held, std::set<std::string, std::less<>>& down,
             std::set<std::string, std::less<>>& up, std::string_view name, bool isDown) {
    bool was = held.count(name) > 0;
    if (isDown && !was) {
        held.emplace(name);
        down.emplace(name);
    } else if (!isDown && was) {
        held.erase(held.find(name));
        up.emplace(name);
    }
}
} // namespace

float Input::GetAxis(std::string_view name) {
    auto& a = S().axes;
    auto it = a.find(name);
    return it == a.end() ? 0.0f : it->second;
}
// The value stays until the next call for that axis; 1.7 is kept as 1.
void Input::SetAxis(std::string_view name, float value) {
    S().axes[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

bool Input::GetButton(std::string_view name) { return S().buttons.count(name) > 0; }
bool Input::GetButtonDown(std::string_view name) { return S().buttonsDown.count(name) > 0; }
bool Input::GetButtonUp(std::string_view name) { return S().buttonsUp.count(name) > 0; }
void Input::SetButton(std::string_view name, bool down) {
    SetFlag(S().buttons, S().buttonsDown, S().buttonsUp, name, down);
}

bool Input::GetKey(std::string_view name) { return S().keys.count(name) > 0; }
bool Input::GetKeyDown(std::string_view name) { return S().keysDown.count(name) > 0; }
bool Input::GetKeyUp(std::string_view name) { return S().keysUp.count(name) > 0; }
void Input::SetKey(std::string_view name, bool down) { SetFlag(S().keys, S().keysDown, S().keysUp, name, down); }
std::vector<std::string> Input::KeysDown() { return {S().keysDown.begin(), S().keysDown.end()}; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// A bad index throws std::out_of_range; a negative one wraps to a huge size_t and throws too.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return S().touches; }

void Input::SetTouch(int fingerId, Vector2 position, TouchPhase phase) {
    auto& ts = S().touches;
    for (Touch& t : ts) {
        if (t.fingerId != fingerId) continue;
        // The delta needs the old position, so it is taken before the overwrite.
        t.deltaPosition = position - t.position;
        t.position = position;
        // A touch that began this frame keeps "Began" if it also moves this frame.
        if (!(t.phase == TouchPhase::Began && phase == TouchPhase::Moved)) t.phase = phase;
        return;
    }
    // A finger not yet listed is added with whatever phase was passed in.
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.phase = phase;
    ts.push_back(t);
}

Vector3 Input::acceleration() { return S().acceleration; }
void Input::SetAcceleration(const Vector3& a) { S().acceleration = a; }
Vector2 Input::mousePosition() { return S().mouse; }
void Input::SetMousePosition(Vector2 p) { S().mouse = p; }
float Input::mouseScrollDelta() { return S().scroll; }
void Input::AddMouseScroll(float delta) { S().scroll += delta; }
const std::string& Input::inputString() { return S().text; }
void Input::AddText(std::string_view utf8) { S().text.append(utf8); }

void Input::BeginFrame() {
    InputState& s = S();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.scroll = 0.0f;
    s.text.clear();
    auto& ts = s.touches;
    // Finished touches must go first: the loop below would turn them Stationary and they would
    // stay in the list.
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
             ts.end());
    for (Touch& t : ts) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2();
    }
}

void Input::Reset() { S() = InputState(); }

} // namespace engine
