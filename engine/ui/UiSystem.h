#pragma once
// The interface's per-frame driver: it lays the roots out, routes touches, the
// mouse and its wheel to widgets (hit-testing by draw order, a press captures
// its widget until the release), moves keyboard and game-pad focus between
// buttons, and builds the frame's draw list. It also serves the inspection
// seams: --dump-ui, and the script commands click, press, release and type.
#include "engine/math/Vector2.h"

#include <string>
#include <string_view>

namespace engine::ui {

class DrawList;
class InputField;
class Widget;

class UiSystem {
public:
    /// Installs the frame hook (layout and input at the start of every frame), the
    /// script commands and the --dump-ui exit hook. Safe to call more than once.
    static void Install();
    /// Forgets pointers, captures and focus (tests, scene changes).
    static void Reset();

    /// Lays out every enabled root for a screen of that size.
    static void LayoutAll(int screenWidth, int screenHeight);
    /// Routes this frame's touches, wheel and keys (after a layout).
    static void ProcessInput();
    /// Layout for the current engine::Screen, then input: what the frame hook runs.
    static void Frame();
    /// Lays out and fills the draw list for a screen of that size (the renderer calls it).
    static void BuildDrawList(DrawList& list, int screenWidth, int screenHeight);

    /// The top widget that takes pointer events at a screen point, or nullptr.
    static Widget* HitTest(Vector2 screen);

    static Widget* focused();
    static void SetFocus(Widget* widget);
    /// A text field has focus: the platform should deliver text input (and show a keyboard).
    static bool WantsTextInput();
    /// Moves the focus one step in a direction ((0, 1) is up); the first press focuses the top-left button.
    static void Navigate(Vector2 direction);

    /// A widget by the path --dump-ui prints ("Scene Root/Panel/Button"), or by its end.
    static Widget* FindByPath(std::string_view path);
    /// Scripted pointer actions at the widget's centre; false with a reason when they cannot happen.
    static bool Click(Widget* widget, std::string& error);
    static bool Press(Widget* widget, std::string& error);
    static bool Release(Widget* widget, std::string& error);
    static bool Type(InputField* field, std::string_view text);

    /// The visible tree: one line per widget with path, kind, rectangle (screen pixels), alpha and text.
    static std::string Dump();

    /// Pixels a press must move before a scroll view takes the drag from a button.
    static inline float dragThreshold = 8.0f;
};

} // namespace engine::ui
