#pragma once
// The settings' controls, shared by the settings tab and the pause menu's
// settings: a stepper with its value between two arrows, an on/off switch over
// one stored setting, and the steering methods' named values.
#include "ui/GameSettings.h"
#include "ui/screens/ScreenKit.h"

#include <array>
#include <functional>

class GUIOnOffSetting;

namespace ui::kit {

/// How a column of settings is laid out: its width, the step between rows, the first row's
/// height below the column's top, and the caption's font size and height.
struct SettingColumn {
    float width;
    float rowStep;
    float firstRow;
    float captionSize;
    float captionHeight;
};
/// Row `index` of `column`: writes its caption and returns where the row's control goes.
Vector2 SettingCaption(GameObject* column, const SettingColumn& layout, int index, const char* caption);
/// A box of `size` with less and more arrows calling `step(-1)` and `step(+1)`; returns its value label.
engine::ui::Label* SettingStepper(GameObject* parent, const std::string& name, Vector2 at, Vector2 offset,
                                  Vector2 size, std::function<void(int direction)> step);
/// The steering methods' names beside a stepper's value label, one label each by stored number.
void SteeringNames(engine::ui::Label* value,
                   std::array<engine::Handle<engine::ui::Label>, GameSettings::kInputMethodCount>& out);
/// A button showing "On" or "Off" over the setting stored under `prefName`.
GUIOnOffSetting* SettingToggle(GameObject* parent, const char* prefName, Vector2 at, Vector2 offset,
                               Vector2 size, std::function<bool()> get, std::function<void(bool)> set);
/// A button's child label saying one of its states ("On", "Off", "L" ...).
void StateLabel(engine::ui::Button* b, const char* child, const char* text);

} // namespace ui::kit
