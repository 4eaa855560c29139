/*
 * Runs the interface each frame: Frame lays the roots out, then ProcessInput turns touches, wheel,
 * mouse and keys into calls on widgets. Pointers, hover and focus live in one static SystemState,
 * which holds widgets by handle because an event handler may destroy them. HitTest, Selectables
 * and Dump read the draw order of the last layout and make none themselves, so a layout has to
 * come first. Script commands find a widget by path and call its handlers directly, without an
 * entry in the pointer list.
 */
#include "engine/ui/UiSystem.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/RunOptions.h"
#include "engine/Screen.h"
#include "engine/Script.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRoot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine::ui {

namespace {
// One finger from its press to its release.
struct Pointer {
    int id = 0;
    // The widget that captured the press. It is emptied when a drag target above it takes over,
    // and the release then brings no click.
    Handle<Widget> pressed;
    Handle<Widget> dragTarget;
    Vector2 pressPosition;
    Vector2 last;
    // What the pressed widget was last told, so enter and exit are sent on a change and not on
    // each move.
    bool over = true;
    bool dragging = false;
    // Cleared at the start of ProcessInput and set by a touch; a pointer still unset after the
    // touches is cancelled.
    bool seen = false;
};

struct SystemState {
    std::vector<Pointer> pointers;
    Handle<Widget> hovered;
    Vector2 lastMouse;
    // Stays set after the first movement until Reset, so a mouse that has never moved hovers
    // nothing.
    bool mouseMoved = false;
    Handle<Widget> focus;
    // The stick's last direction as -1, 0 or 1 per axis, to tell a new push from a held one.
    float navHeldX = 0, navHeldY = 0;
    double navRepeatAt = 0;
    // Reset leaves this alone, because the hooks and commands stay registered.
    bool installed = false;
};
SystemState& S() {
    static SystemState s;
    return s;
}

// Climbs from the widget itself to the top, and the nearest one that wants drags wins. A button
// inside a scroll view thus leads to the view.
Widget* DragTargetFor(Widget* w) {
    for (Transform* t = w ? w->transform() : nullptr; t; t = t->parent()) {
        Widget* c = t->gameObject()->GetComponent<Widget>();
        if (c && c->WantsDrag() && c->laidOut()) return c;
    }
    return nullptr;
}

Widget* ScrollTargetFor(Widget* w) {
    for (Transform* t = w ? w->transform() : nullptr; t; t = t->parent()) {
        Widget* c = t->gameObject()->GetComponent<Widget>();
        if (c && c->WantsScroll() && c->laidOut()) return c;
    }
    return nullptr;
}

// The delta is measured from p.last, so the event has to be made before p.last moves on.
PointerEvent MakeEvent(const Pointer& p, Vector2 position) {
    PointerEvent e;
    e.fingerId = p.id;
    e.position = position;
    e.delta = position - p.last;
    e.pressPosition = p.pressPosition;
    return e;
}

void PointerPress(Pointer& p, Vector2 position) {
    SystemState& s = S();
    p.pressPosition = p.last = position;
    Widget* target = UiSystem::HitTest(position);
    // A press anywhere but on the focused text field ends its editing.
    if (Widget* f = s.focus.Get(); f && f != target && dynamic_cast<InputField*>(f)) UiSystem::SetFocus(nullptr);
    p.pressed = target;
    // Chosen once, at the press, so the drag keeps its target when the finger leaves it.
    p.dragTarget = DragTargetFor(target);
    p.over = true;
    p.dragging = false;
    if (target) {
        PointerEvent e = MakeEvent(p, position);
        target->OnPointerEnter(e);
        target->OnPointerDown(e);
    }
}

// Starts or continues a drag, or tracks whether the finger is still over the pressed widget. A
// position equal to the last one sends nothing.
void PointerMove(Pointer& p, Vector2 position) {
    if (position.x == p.last.x && position.y == p.last.y) return;
    PointerEvent e = MakeEvent(p, position);
    Widget* pressed = p.pressed.Get();
    Widget* drag = p.dragTarget.Get();
    if (!p.dragging && drag) {
        const bool own = drag == pressed;
        // A widget that handles its own drag starts at the first movement. Otherwise the distance
        // from the press counts: with a threshold of 8, moving 6 across is too little, while 6
        // across and 6 up is about 8.5 and starts the drag.
        if (own || (position - p.pressPosition).magnitude() >= UiSystem::dragThreshold) {
            p.dragging = true;
            if (pressed && !own) {
                // The scroll view takes the pointer: the button is let go without a click.
                PointerEvent up = e;
                up.over = false;
                pressed->OnPointerUp(up);
                pressed->OnPointerExit(up);
                p.pressed.Reset();
                pressed = nullptr;
            }
            drag->OnBeginDrag(e);
        }
    }
    if (p.dragging && drag) drag->OnDrag(e);
    // During a drag the widget gets no enter or exit, even if it is dragging itself.
    if (pressed && !p.dragging) {
        bool over = pressed->ContainsScreenPoint(position);
        if (over != p.over) {
            p.over = over;
            if (over) pressed->OnPointerEnter(e);
            else pressed->OnPointerExit(e);
        }
    }
    p.last = position;
}

// Moves to the final position first, so a release far from the press can still begin a drag, end
// it and skip the click. The order after that is end of drag, up, click, exit. A cancelled pointer
// gets the up and the exit but no click.
void PointerRelease(Pointer& p, Vector2 position, bool canceled) {
    PointerMove(p, position);
    PointerEvent e = MakeEvent(p, position);
    if (p.dragging)
        if (Widget* d = p.dragTarget.Get()) d->OnEndDrag(e);
    if (Widget* w = p.pressed.Get()) {
        e.over = !canceled && w->ContainsScreenPoint(position);
        w->OnPointerUp(e);
        // The widget may be gone after its release handler.
        if (Widget* still = p.pressed.Get()) {
            if (e.over) still->OnPointerClick(e);
            if (Widget* again = p.pressed.Get()) again->OnPointerExit(e);
        }
    }
    // Forgetting the hover lets ProcessInput send a fresh enter to whatever lies under the mouse.
    S().hovered.Reset();
}

// The list is in draw order, lowest root first, and Tab walks it in that order.
std::vector<Widget*> Selectables() {
    std::vector<Widget*> out;
    // Only what a press at its centre would reach: a popup's backdrop keeps the
    // focus among the popup's own buttons.
    for (UiRoot* r : UiRoot::All())
        for (Widget* w : r->drawOrder())
            if (w->IsSelectable() && w->visible() && w->ContainsScreenPoint(w->screenRect().center()) &&
                UiSystem::HitTest(w->screenRect().center()) == w)
                out.push_back(w);
    return out;
}

// Joins the words from `from` up to but not including `to`: {"Main", "Menu", "Play"} with 0 and 2
// gives "Main Menu". An empty range gives an empty string.
std::string JoinArgs(const std::vector<std::string>& args, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to && i < args.size(); ++i) s += (i > from ? " " : "") + args[i];
    return s;
}
} // namespace

// ---------------------------------------------------------------- frame

void UiSystem::Install() {
    SystemState& s = S();
    if (s.installed) return;
    s.installed = true;
    Loop::AddFrameStartHook([] { Frame(); });
    // Wraps an action on a widget as a script command. The words are joined into one path, so
    // names may hold spaces, and the layout runs before the action because the action aims at the
    // widget's centre.
    auto pathCommand = [](bool (*action)(Widget*, std::string&)) {
        return [action](const std::vector<std::string>& args, std::string& error) {
            if (args.empty()) return error = "needs a widget path", false;
            Widget* w = FindByPath(JoinArgs(args, 0, args.size()));
            if (!w) return error = "no widget at '" + JoinArgs(args, 0, args.size()) + "'", false;
            LayoutAll(Screen::width, Screen::height);
            return action(w, error);
        };
    };
    Script::RegisterCommand("click", pathCommand(&UiSystem::Click));
    Script::RegisterCommand("press", pathCommand(&UiSystem::Press));
    Script::RegisterCommand("release", pathCommand(&UiSystem::Release));
    Script::RegisterCommand("type", [](const std::vector<std::string>& args, std::string& error) {
        // The path may hold spaces: the longest leading run of words that names a field wins.
        for (size_t n = args.size(); n >= 1; --n) {
            if (auto* field = dynamic_cast<InputField*>(FindByPath(JoinArgs(args, 0, n)))) {
                LayoutAll(Screen::width, Screen::height);
                Type(field, JoinArgs(args, n, args.size()));
                return true;
            }
        }
        error = "no text field in '" + JoinArgs(args, 0, args.size()) + "'";
        return false;
    });
    RunOptions::AddExitHook([] {
        // Read at exit, so the option may also be set after Install.
        if (!RunOptions::dumpUi) return;
        LayoutAll(Screen::width, Screen::height);
        std::fputs(Dump().c_str(), stdout);
        std::fflush(stdout);
    });
}

// Drops the state silently: no widget gets an up, an exit or a deselect call. navRepeatAt can
// stay, since the cleared stick direction makes the next push a fresh one.
void UiSystem::Reset() {
    SystemState& s = S();
    s.pointers.clear();
    s.hovered.Reset();
    s.focus.Reset();
    s.mouseMoved = false;
    s.lastMouse = {};
    s.navHeldX = s.navHeldY = 0;
}

void UiSystem::LayoutAll(int screenWidth, int screenHeight) {
    for (UiRoot* r : UiRoot::All()) r->Layout(screenWidth, screenHeight);
}

void UiSystem::Frame() {
    if (UiRoot::All().empty()) return;
    // Layout comes first so that hit-testing sees this frame's rectangles.
    LayoutAll(Screen::width, Screen::height);
    ProcessInput();
}

void UiSystem::BuildDrawList(DrawList& list, int screenWidth, int screenHeight) {
    list.Clear();
    for (UiRoot* r : UiRoot::All()) {
        // Laying out again picks up what changed since the frame hook. Roots come in ascending
        // order, so later ones draw on top.
        r->Layout(screenWidth, screenHeight);
        r->PopulateTree(list);
    }
}

// Walks roots and widgets backwards through the draw order, so the first hit is the one drawn
// last, on top.
Widget* UiSystem::HitTest(Vector2 screen) {
    auto roots = UiRoot::All();
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) {
        const auto& order = (*r)->drawOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            Widget* w = *it;
            if (!w->AcceptsPointer() || !w->laidOut()) continue;
            if (w->ContainsScreenPoint(screen)) return w;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- input

void UiSystem::ProcessInput() {
    SystemState& s = S();
    for (Pointer& p : s.pointers) p.seen = false;
    for (const Touch& t : Input::touches()) {
        auto it = std::find_if(s.pointers.begin(), s.pointers.end(), [&](const Pointer& p) { return p.id == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            // A finger that begins again without having ended: the old press is cancelled, so its
            // widget is let go before the new press starts.
            if (it != s.pointers.end()) {
                PointerRelease(*it, t.position, true);
                s.pointers.erase(it);
            }
            Pointer p;
            p.id = t.fingerId;
            p.seen = true;
            PointerPress(p, t.position);
            s.pointers.push_back(std::move(p));
            continue;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (it == s.pointers.end()) {
                // Pressed and let go within one frame: a tap.
                Pointer p;
                p.id = t.fingerId;
                PointerPress(p, t.position);
                PointerRelease(p, t.position, t.phase == TouchPhase::Canceled);
                continue;
            }
            // Taken out of the list before its handlers run, so a handler that calls Reset does
            // not destroy the pointer in use.
            Pointer p = std::move(*it);
            s.pointers.erase(it);
            PointerRelease(p, t.position, t.phase == TouchPhase::Canceled);
            continue;
        }
        // A finger with no known press, for example one held across a Reset, is ignored until it
        // begins again.
        if (it == s.pointers.end()) continue;
        it->seen = true;
        PointerMove(*it, t.position);
    }
    // Pointers whose touch vanished without an end are cancelled.
    for (size_t i = 0; i < s.pointers.size();) {
        // The index advances only past kept entries, because erasing shifts the next one into
        // place.
        if (s.pointers[i].seen) {
            ++i;
            continue;
        }
        Pointer p = std::move(s.pointers[i]);
        s.pointers.erase(s.pointers.begin() + static_cast<long>(i));
        // Releasing at the last position keeps PointerMove from sending a drag or a hover change.
        PointerRelease(p, p.last, true);
    }

    // The wheel scrolls whatever scrolls under the mouse.
    const Vector2 mouse = Input::mousePosition();
    // The wheel goes to the nearest scrolling widget at or above the one hit, so it works over a
    // button inside a list.
    if (float wheel = Input::mouseScrollDelta(); wheel != 0)
        if (Widget* target = ScrollTargetFor(HitTest(mouse))) {
            PointerEvent e;
            e.position = e.pressPosition = mouse;
            e.scroll = wheel;
            target->OnScroll(e);
        }
    // Hover follows the mouse once it has moved.
    if (mouse.x != s.lastMouse.x || mouse.y != s.lastMouse.y) s.mouseMoved = true;
    s.lastMouse = mouse;
    // Hover rests while a finger is down, when the pressed widget gets its enter and exit from
    // PointerMove.
    if (s.mouseMoved && s.pointers.empty()) {
        Widget* h = HitTest(mouse);
        if (h != s.hovered.Get()) {
            PointerEvent e;
            e.position = mouse;
            if (Widget* old = s.hovered.Get()) old->OnPointerExit(e);
            if (h) h->OnPointerEnter(e);
            s.hovered = h;
        }
    }

    // Keyboard and game pad.
    Widget* focus = s.focus.Get();
    if (focus && !focus->visible()) {
        SetFocus(nullptr);
        focus = nullptr;
    }
    // Fixed before the focus can move below. The left and right keys are withheld from navigation
    // while a field is edited; up and down still leave it.
    const bool editing = dynamic_cast<InputField*>(focus) != nullptr;
    Vector2 dir;
    // The arrow keys, and the pad's cross through the menu buttons the bindings give it.
    if (Input::GetKeyDown("Up") || Input::GetButtonDown("MenuUp")) dir = {0, 1};
    else if (Input::GetKeyDown("Down") || Input::GetButtonDown("MenuDown")) dir = {0, -1};
    else if (!editing && (Input::GetKeyDown("Left") || Input::GetButtonDown("MenuLeft"))) dir = {-1, 0};
    else if (!editing && (Input::GetKeyDown("Right") || Input::GetButtonDown("MenuRight"))) dir = {1, 0};
    // The game pad's stick repeats while held.
    const float jx = Input::GetAxis("JHorizontal"), jy = Input::GetAxis("JVertical");
    // Deflections up to 0.5 count as none: 0.3 gives 0, 0.6 gives 1 and -0.7 gives -1.
    const float hx = std::fabs(jx) > 0.5f ? (jx > 0 ? 1.0f : -1.0f) : 0.0f;
    const float hy = std::fabs(jy) > 0.5f ? (jy > 0 ? 1.0f : -1.0f) : 0.0f;
    if (hx != 0 || hy != 0) {
        // A new direction steps at once, then after 0.4 s, then every 0.12 s. Held from second 10,
        // the steps fall due at 10, 10.4, 10.52 and so on. Unscaled time keeps menus working while
        // the game is paused.
        const bool fresh = hx != s.navHeldX || hy != s.navHeldY;
        if (fresh || Time::unscaledTime >= s.navRepeatAt) {
            // A key pressed in the same frame wins over the stick, and on a diagonal the vertical
            // part wins.
            if (dir.x == 0 && dir.y == 0) dir = hy != 0 ? Vector2(0, hy) : Vector2(hx, 0);
            s.navRepeatAt = Time::unscaledTime + (fresh ? 0.4 : 0.12);
        }
    }
    // Stored at zero too, so that letting go makes the next push fresh.
    s.navHeldX = hx;
    s.navHeldY = hy;
    if (dir.x != 0 || dir.y != 0) Navigate(dir);
    if (Input::GetKeyDown("Tab")) {
        auto all = Selectables();
        if (!all.empty()) {
            auto it = std::find(all.begin(), all.end(), s.focus.Get());
            // From the last widget, or from a focus outside the list, Tab goes to the first.
            SetFocus(it == all.end() || it + 1 == all.end() ? all.front() : *(it + 1));
        }
    }
    // Read again, because Navigate or Tab may have moved the focus.
    focus = s.focus.Get();
    if (focus && !editing &&
        (Input::GetKeyDown("Return") || Input::GetKeyDown("Space") || Input::GetButtonDown("Submit")))
        focus->OnSubmit();
}

// ---------------------------------------------------------------- focus

Widget* UiSystem::focused() { return S().focus.Get(); }

void UiSystem::SetFocus(Widget* widget) {
    SystemState& s = S();
    Widget* old = s.focus.Get();
    if (old == widget) return;
    // Stored before the calls, so focused() already gives the new widget inside OnSelect. The old
    // one is told first.
    s.focus = widget;
    if (old) old->OnSelect(false);
    if (widget) widget->OnSelect(true);
}

bool UiSystem::WantsTextInput() { return dynamic_cast<InputField*>(S().focus.Get()) != nullptr; }

void UiSystem::Navigate(Vector2 direction) {
    Widget* focus = S().focus.Get();
    auto all = Selectables();
    if (all.empty()) return;
    // A focus that can no longer be reached, such as one behind a popup, is treated like none.
    if (!focus || std::find(all.begin(), all.end(), focus) == all.end()) {
        // First press: the button nearest the top-left corner.
        Widget* best = nullptr;
        float bestScore = 0;
        for (Widget* w : all) {
            Rect r = w->screenRect();
            // Height counts double. With y pointing up, a top at 600 and left at 100 scores 1100,
            // which beats 900 for a left of 300 and 950 for a top at 500 and left at 50.
            float score = (r.yMax() * 2.0f) - r.x;
            if (!best || score > bestScore) {
                best = w;
                bestScore = score;
            }
        }
        SetFocus(best);
        return;
    }
    // The focused widget may use the direction itself; returning true keeps the focus where it is.
    if (focus->OnNavigate(direction)) return;
    const Vector2 from = focus->screenRect().center();
    Widget* best = nullptr;
    float bestScore = 0;
    for (Widget* w : all) {
        if (w == focus) continue;
        Vector2 v = w->screenRect().center() - from;
        float along = v.x * direction.x + v.y * direction.y;
        // Drops widgets behind, or level to within a pixel, in the wanted direction.
        if (along <= 1.0f) continue;
        float across = std::fabs(v.x * direction.y - v.y * direction.x);
        // Sideways distance costs double and the lowest score wins. Going right, a widget 100
        // ahead and 30 aside scores 160 and loses to one 150 straight ahead.
        float score = along + across * 2.0f;
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    // With nothing in that direction the focus stays.
    if (best) SetFocus(best);
}

// ---------------------------------------------------------------- scripted actions

Widget* UiSystem::FindByPath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : World::roots()) {
        // Several roots may share a name, so the search goes on when one of them has no widget at
        // the path.
        if (root->name != first) continue;
        GameObject* go = slash == std::string_view::npos ? root : root->FindByPath(path.substr(slash + 1));
        if (go)
            if (Widget* w = go->GetComponent<Widget>()) return w;
    }
    // Otherwise the end of a path is enough when it names one widget.
    Widget* found = nullptr;
    World::ForEach([&](GameObject* go) {
        if (found) return;
        Widget* w = go->GetComponent<Widget>();
        if (!w) return;
        std::string full = w->Path();
        // The match has to start after a slash: "Button" finds "Menu/Button" but not
        // "Menu/OkButton". The size test comes first so that a character before the match exists.
        if (full.size() > path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0 &&
            full[full.size() - path.size() - 1] == '/')
            found = w;
    });
    return found;
}

namespace {
PointerEvent ScriptEvent(Widget* w) {
    PointerEvent e;
    e.fingerId = 100;
    e.position = e.pressPosition = w->screenRect().center();
    return e;
}
// The comma expression sets the reason and then returns false.
bool Usable(Widget* w, std::string& error) {
    if (!w->gameObject()->activeInHierarchy()) return error = "'" + w->Path() + "' is not active", false;
    if (!w->AcceptsPointer()) return error = "'" + w->Path() + "' takes no presses (disabled?)", false;
    return true;
}
} // namespace

// A refused press sends no release.
bool UiSystem::Click(Widget* w, std::string& error) {
    if (!Press(w, error)) return false;
    return Release(w, error);
}

// Goes straight to the widget without a hit test, so one covered by another can be pressed too. As
// with a real press, editing in another text field ends.
bool UiSystem::Press(Widget* w, std::string& error) {
    if (!Usable(w, error)) return false;
    PointerEvent e = ScriptEvent(w);
    if (Widget* f = focused(); f && f != w && dynamic_cast<InputField*>(f)) SetFocus(nullptr);
    w->OnPointerEnter(e);
    w->OnPointerDown(e);
    return true;
}

// Asks just for an active object, not for one that accepts presses, so a widget disabled by its
// press handler still gets its release. The click follows whether or not a press came before.
bool UiSystem::Release(Widget* w, std::string& error) {
    if (!w->gameObject()->activeInHierarchy()) return error = "'" + w->Path() + "' is not active", false;
    PointerEvent e = ScriptEvent(w);
    // The handle shows whether a handler has destroyed the widget, and the remaining calls are
    // then skipped.
    Handle<Widget> h(w);
    w->OnPointerUp(e);
    if (h) h->OnPointerClick(e);
    if (h) h->OnPointerExit(e);
    return true;
}

bool UiSystem::Type(InputField* field, std::string_view text) {
    if (!field) return false;
    // Focus comes first, so another field's editing ends before the text goes in.
    field->Focus();
    field->Insert(text);
    return true;
}

// ---------------------------------------------------------------- inspection

std::string UiSystem::Dump() {
    // The lines are gathered first because the heading needs their count.
    std::string out;
    size_t count = 0;
    char buf[160];
    for (UiRoot* r : UiRoot::All())
        for (Widget* w : r->drawOrder()) {
            if (!w->visible()) continue;
            ++count;
            Rect b = w->screenRect();
            std::snprintf(buf, sizeof buf, "  %s  [%.0f %.0f %.0f %.0f]  alpha=%.2f", w->Kind(),
                          static_cast<double>(b.x), static_cast<double>(b.y), static_cast<double>(b.width),
                          static_cast<double>(b.height), static_cast<double>(w->finalAlpha()));
            // Path and text are appended outside the fixed buffer, so their length is not cut.
            out += w->Path();
            out += buf;
            std::string text = w->InspectText();
            if (!text.empty()) out += "  " + text;
            out += '\n';
        }
    char head[96];
    std::snprintf(head, sizeof head, "ui: %zu visible widgets on %dx%d\n", count, Screen::width, Screen::height);
    return head + out;
}

} // namespace engine::ui
