/*
 * Builds the rows, steppers and switches from which settings screens are put together. A caption
 * call yields the offset at which the caller places the row's control. Controls hold no setting
 * themselves: a stepper reports a direction through a callback, and a switch reads and writes
 * through the functions it is given. Text that depends on the current value is made up front as
 * stacked labels, to be shown one at a time.
 */
#include "ui/screens/SettingKit.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/GUISettingControls.h"

namespace ui::kit {

namespace eui = engine::ui;

Vector2 SettingCaption(GameObject* column, const SettingColumn& layout, int index, const char* caption) {
    // Offsets count upwards from the column's top, so rows go down as y falls. With firstRow -20,
    // rowStep 90 and captionHeight 30, index 2 gives y = -200 and the control goes at -234.
    const float y = layout.firstRow - layout.rowStep * static_cast<float>(index);
    MakeLabel(column, std::string("Caption") + std::to_string(index), caption, layout.captionSize, {0.5f, 1},
              {0, y}, {layout.width - 16, layout.captionHeight}, eui::TextAlign::Center, false, true)
        ->color = kPale;
    return {0, y - layout.captionHeight - 4};
}

eui::Label* SettingStepper(GameObject* parent, const std::string& name, Vector2 at, Vector2 offset,
                           Vector2 size, std::function<void(int)> step) {
    eui::Panel* box = MakePanel(parent, name, at, offset, size);
    Back(Obj(box), "panel light", 0.5f);
    // Each arrow keeps its own copy of step, so a callable with state inside would not share it
    // between the two; capture a pointer or reference for that.
    auto* less = MakeButton(Obj(box), "Less", "button gray", "", {0, 0.5f}, {0, 0}, {56, size.y},
                            [step] { step(-1); });
    Icon(less, "arrow left", {30, 30});
    auto* more =
        MakeButton(Obj(box), "More", "button gray", "", {1, 0.5f}, {0, 0}, {56, size.y}, [step] { step(1); });
    Icon(more, "arrow right", {30, 30});
    // Starts empty, and pressing an arrow does not rewrite it; the caller's step has to. The two
    // arrows take 112 of the width, so subtracting 120 leaves 4 clear on each side.
    return MakeLabel(Obj(box), "Value", "", 24, {0.5f, 0.5f}, {}, {size.x - 120, 40}, eui::TextAlign::Center,
                     true);
}

void SteeringNames(eui::Label* value,
                   std::array<engine::Handle<eui::Label>, GameSettings::kInputMethodCount>& out) {
    // By stored number: touch look, joystick, tilt, pad, keyboard, mouse.
    const char* methods[GameSettings::kInputMethodCount] = {"%set_touch%",   "%set_joystick%", "%set_tilt%",
                                                            "%set_gamepad%", "%set_keyboard%", "%set_mouse%"};
    // The names become siblings of the value label, centred in the same box and copying its size,
    // so value must already have a parent.
    GameObject* box = Obj(value)->transform()->parent()->gameObject();
    for (int i = 0; i < GameSettings::kInputMethodCount; ++i)
        out[static_cast<size_t>(i)] =
            MakeLabel(box, std::string("Method") + std::to_string(i), methods[i], 24, {0.5f, 0.5f}, {},
                      value->sizeDelta, eui::TextAlign::Center, true, true);
}

void StateLabel(eui::Button* b, const char* child, const char* text) {
    MakeLabel(Obj(b), child, text, 24, {0.5f, 0.5f}, {}, {b->sizeDelta.x - 24, 40}, eui::TextAlign::Center,
              true, true);
}

GUIOnOffSetting* SettingToggle(GameObject* parent, const char* prefName, Vector2 at, Vector2 offset,
                               Vector2 size, std::function<bool()> get, std::function<void(bool)> set) {
    eui::Button* b = MakeButton(parent, prefName, "button gray", "", at, offset, size, {});
    StateLabel(b, "On", "%set_on%");
    StateLabel(b, "Off", "%set_off%");
    auto* t = Obj(b)->AddComponent<GUIOnOffSetting>();
    t->PrefName = prefName;
    // get runs here, during building, so it must be callable already, and this must come before it
    // is moved into the component.
    t->InitialCond = get() ? 1 : 0;
    t->Get = std::move(get);
    t->Set = std::move(set);
    // The listener holds a handle rather than the raw pointer, so a press after the component is
    // gone does nothing.
    b->onClick.AddListener([h = engine::Handle<GUIOnOffSetting>(t)](const eui::PointerEvent&) {
        if (GUIOnOffSetting* s = h.Get()) s->Press();
    });
    return t;
}

} // namespace ui::kit
