// The settings tab: steering, screen and sound, one column each. Every value
// steps with buttons, so a keyboard or a pad reaches all of them.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/GUISettingControls.h"
#include "ui/GameSettings.h"
#include "ui/WidgetSetting.h"
#include "ui/screens/ScreenKit.h"
#include "ui/screens/SettingKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {
using ROW = WidgetSetting::ROW;

// Columns stand 396 + 12 = 408 apart from centre to centre, so three of them span 2 * 408 + 396 =
// 1212 and just fit the 1220-wide page. Widening a column means widening the page too.
constexpr float kColumnWidth = 396;
// Captions and the two tall buttons at the column feet take their places from this one record, so
// a change here moves them together.
constexpr SettingColumn kColumn{kColumnWidth, 88, -54, 21, 28};
constexpr Vector2 kControl{300, 46};

Vector2 Caption(GameObject* column, int index, const char* caption) {
    return SettingCaption(column, kColumn, index, caption);
}

// The place in the column (index) and the setting being stepped (row) are separate numbers: the
// frame cap is index 3 of its column but is stored under ROW::FrameCap. The value label lands in
// lblValue[row], so a stepper has to be built before any code that uses its label.
void Stepper(WidgetSetting* w, GameObject* column, int index, const char* caption, ROW row) {
    const Vector2 at = Caption(column, index, caption);
    w->lblValue[static_cast<size_t>(row)] =
        SettingStepper(column, std::string("Row") + std::to_string(index), {0.5f, 1}, at, kControl,
                       [w, row](int direction) { w->Step(row, direction); });
}

// Comes without text or click handler. The caller adds the state labels and then a listener, which
// needs a component that can't be attached before the button exists.
eui::Button* StateButton(GameObject* column, int index, const char* caption, const char* name) {
    const Vector2 at = Caption(column, index, caption);
    return MakeButton(column, name, "button gray", "", {0.5f, 1}, at, kControl, {});
}

GUIOnOffSetting* Toggle(GameObject* column, int index, const char* caption, const char* prefName,
                        std::function<bool()> get, std::function<void(bool)> set) {
    return SettingToggle(column, prefName, {0.5f, 1}, Caption(column, index, caption), kControl, std::move(get),
                         std::move(set));
}

// Column i is centred at (i - 1) * 408, so 0, 1 and 2 land at -408, 0 and 408. A fourth one would
// fall off the page.
GameObject* Column(GameObject* page, int i, const char* title) {
    eui::Panel* c = MakePanel(page, std::string("Column") + std::to_string(i), {0.5f, 1},
                              {(static_cast<float>(i) - 1) * (kColumnWidth + 12), -6}, {kColumnWidth, 524});
    Back(Obj(c), "panel light", 0.9f);
    MakeLabel(Obj(c), "Title", title, 28, {0.5f, 1}, {0, -10}, {kColumnWidth - 20, 38}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    return Obj(c);
}
} // namespace

void BuildSettingsPage(WidgetSetting* w, GameObject* main) {
    eui::Panel* page = MakePanel(main, "contSetting", {0.5f, 0}, {0, 0}, {1220, 536});
    w->containers[static_cast<size_t>(WidgetSetting::TAB::Setting)] = page;

    GameObject* controls = Column(Obj(page), 0, "%set_controls%");
    Stepper(w, controls, 0, "%set_steering%", ROW::InputMethod);
    // Takes the label that the stepper above has just stored, so these two lines can't change
    // places.
    SteeringNames(w->lblValue[static_cast<size_t>(ROW::InputMethod)].Get(), w->lblMethod);
    w->tglInvertPitch = Toggle(controls, 1, "%set_invert_pitch%", GameSettings::kInvertPitch, &GameSettings::InvertPitch,
                               &GameSettings::SetInvertPitch);
    Stepper(w, controls, 2, "%set_sensitivity%", ROW::Sensitivity);
    Stepper(w, controls, 3, "%set_dead_zone%", ROW::DeadZone);
    // Rows 0 to 3 are taken, so the button sits where row 4 would, 8 lower. A fifth setting in
    // this column would need the button moved.
    MakeButton(controls, "Rebind", "button blue", "%set_key_bindings%", {0.5f, 1}, {0, kColumn.firstRow - 4 * kColumn.rowStep - 8},
               {kControl.x, 60}, Call(w, &WidgetSetting::btnRebind_Clicked));

    GameObject* screen = Column(Obj(page), 1, "%set_head_display%");
    eui::Button* graphics = StateButton(screen, 0, "%set_graphics%", "Graphics");
    StateLabel(graphics, "L", "%set_low%");
    StateLabel(graphics, "M", "%set_medium%");
    StateLabel(graphics, "H", "%set_high%");
    auto* ts = Obj(graphics)->AddComponent<GUIThreeStateGraphics>();
    ts->PrefName = GameSettings::kGraphics;
    ts->InitialCond = 3;
    // The component is held through a handle, so a click that finds it gone gets null and does
    // nothing.
    graphics->onClick.AddListener([h = engine::Handle<GUIThreeStateGraphics>(ts)](const eui::PointerEvent&) {
        if (GUIThreeStateGraphics* t = h.Get()) t->Press();
    });
    w->tsGraphics = ts;
    w->tglFullScreen = Toggle(screen, 1, "%set_fullscreen%", GameSettings::kFullScreen, &GameSettings::FullScreen,
                              &GameSettings::SetFullScreen);
    Stepper(w, screen, 2, "%set_window%", ROW::WindowSize);
    Stepper(w, screen, 3, "%set_frame_cap%", ROW::FrameCap);
    // lblValue gives access to the value label alone, so the box around it is reached through the
    // label's parent. The display-rate text then goes into that same box and needs the stepper
    // above to exist first.
    eui::Label* capValue = w->lblValue[static_cast<size_t>(ROW::FrameCap)].Get();
    w->lblDisplayRate = MakeLabel(Obj(capValue)->transform()->parent()->gameObject(), "DisplayRate",
                                  "%set_display_rate%", 24, {0.5f, 0.5f}, {}, {180, 40}, eui::TextAlign::Center, true,
                                  true);
    Stepper(w, screen, 4, "%set_text_size%", ROW::TextSize);

    GameObject* sound = Column(Obj(page), 2, "%set_head_sound%");
    Stepper(w, sound, 0, "%set_music%", ROW::Music);
    Stepper(w, sound, 1, "%set_sound%", ROW::Sound);
    Stepper(w, sound, 2, "%set_radio%", ROW::Radio);
    w->tglMarkers = Toggle(sound, 3, "%set_markers%", GameSettings::kStrongMarkers, &GameSettings::StrongMarkersOn,
                           &GameSettings::SetStrongMarkers);
    MakeButton(sound, "Privacy", "button gray", "%set_privacy%", {0.5f, 1}, {0, kColumn.firstRow - 4 * kColumn.rowStep - 8},
               {kControl.x, 60}, Call(w, &WidgetSetting::btnPrivacy_Clicked));
}

} // namespace ui::screens
