/*
 * Runs the binding page around one piece of state, Waiting. Change picks a line and starts the
 * wait, Update looks through the pressed keys from the next frame on, and the first one found goes
 * to Bind or, for Escape, to Cancel. Each path that ends a wait by input sets Waiting to -1 and
 * redraws the labels from the current bindings through Refresh.
 */
#include "ui/WidgetRebind.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputBindings.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace {
std::string Join(const std::vector<std::string>* keys) {
    if (!keys || keys->empty()) return "-";
    std::string s;
    for (size_t i = 0; i < keys->size(); ++i) s += (i ? ", " : "") + (*keys)[i];
    return s;
}
} // namespace

void WidgetRebind::OnEnable() {
    Waiting = -1;
    Refresh();
}

void WidgetRebind::OnDisable() { Waiting = -1; }

void WidgetRebind::Change(int line) {
    if (line < 0 || line >= static_cast<int>(kLines.size())) return;
    // Choosing another line while one is waiting simply moves the wait there. Pressed in frame
    // 100, Update starts listening in frame 101.
    Waiting = line;
    // The press that chose the line is not its new key.
    m_waitFrom = engine::Time::frameCount + 1;
    Refresh();
}

void WidgetRebind::Cancel() {
    // Stamped only if a wait was running, so a Cancel with nothing awaited does not make
    // CancelledThisFrame true.
    if (Waiting >= 0) m_cancelledFrame = engine::Time::frameCount;
    Waiting = -1;
    Refresh();
}

bool WidgetRebind::CancelledThisFrame() const { return m_cancelledFrame == engine::Time::frameCount; }

void WidgetRebind::Update() {
    if (Waiting < 0 || engine::Time::frameCount < m_waitFrom) return;
    for (const std::string& key : engine::Input::KeysDown()) {
        // Escape gives up (Back does the same when it gets there first).
        if (key == "Escape") {
            Cancel();
            return;
        }
        // One key per frame is taken, and the wait ends even when Rebind refuses it.
        Bind(Waiting, key);
        return;
    }
}

bool WidgetRebind::Bind(int line, const std::string& name) {
    if (line < 0 || line >= static_cast<int>(kLines.size())) return false;
    engine::InputBindings& b = engine::InputBindings::Current();
    const bool ok = b.Rebind(kLines[static_cast<size_t>(line)].control, name);
    if (ok) {
        engine::Log::Info(std::string("Bound ") + kLines[static_cast<size_t>(line)].control + " to " + name);
        b.Save();
    }
    Waiting = -1;
    Refresh();
    return ok;
}

void WidgetRebind::ResetToDefaults() {
    // The coded defaults come first, so they stand alone when input.txt cannot be read.
    engine::InputBindings fresh = engine::InputBindings::Defaults();
    if (auto builtIn = engine::Files::ReadData("input.txt")) fresh.LoadText(*builtIn);
    engine::InputBindings::Current() = fresh;
    fresh.Save();
    Waiting = -1;
    Refresh();
}

void WidgetRebind::Refresh() {
    engine::InputBindings& b = engine::InputBindings::Current();
    for (size_t i = 0; i < kLines.size(); ++i)
        if (engine::ui::Label* l = lblKeys[i].Get()) l->text = Join(b.Keys(kLines[i].control));
    if (engine::ui::Widget* w = objWaiting.Get(); w && w->gameObject()->activeSelf() != (Waiting >= 0))
        w->gameObject()->SetActive(Waiting >= 0);
}
