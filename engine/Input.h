#pragma once
// Input state for one frame: named axes and buttons, keys, touches (the mouse
// counts as one touch on the desktop), the acceleration vector and typed text.
// Backends and scripts write it before the frame; game code reads it.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position; ///< pixels, origin bottom-left
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Named axes: "Horizontal", "Vertical", "JHorizontal", "JVertical" (−1..1).
    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);

    /// Named buttons ("Pause", "Fire", ...): held, and pressed/released this frame.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetButton(std::string_view name, bool down);

    /// Keys by name ("Escape", "Space", "A", "Up", "Return", ...).
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static void SetKey(std::string_view name, bool down);
    /// The keys (and pad buttons) pressed this frame, in name order.
    static std::vector<std::string> KeysDown();

    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// Adds or moves a touch for this frame (Began / Moved / Ended).
    static void SetTouch(int fingerId, Vector2 position, TouchPhase phase);

    static Vector3 acceleration();
    static void SetAcceleration(const Vector3& a);

    static Vector2 mousePosition();
    static void SetMousePosition(Vector2 p);
    static float mouseScrollDelta();
    static void AddMouseScroll(float delta);

    /// Text typed this frame (UTF-8).
    static const std::string& inputString();
    static void AddText(std::string_view utf8);

    /// Called by the loop at the start of a frame: clears the per-frame edges,
    /// drops ended touches, marks the rest stationary.
    static void BeginFrame();
    /// Everything back to rest (tests).
    static void Reset();
};

} // namespace engine
