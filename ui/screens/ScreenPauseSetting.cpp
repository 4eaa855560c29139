// The pause menu's settings: steering on the left, sound on the right, the
// same controls as the settings tab, and Back to the pause menu.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/GUISettingControls.h"
#include "ui/WidgetPauseSetting.h"
#include "ui/screens/ScreenKit.h"
#include "ui/screens/SettingKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {
using ROW = GameSettings::Row;

// Builds the popup's controls and ties them to the WidgetPauseSetting it returns. Column makes a
// titled panel, then Stepper and SettingToggle fill it row by row from one shared column layout.
// Stepper leaves its value label in w->lblValue under the number of its ROW, and its callback
// reaches w->Step with that same ROW. The steering row has to be built before SteeringNames, which
// takes the label that row has just stored.
constexpr float kColumnWidth = 380;
constexpr SettingColumn kColumn{kColumnWidth, 96, -66, 22, 30};
constexpr Vector2 kControl{300, 50};

Vector2 Caption(GameObject* column, int index, const char* caption) {
    return SettingCaption(column, kColumn, index, caption);
}

void Stepper(WidgetPauseSetting* w, GameObject* column, int index, const char* caption, ROW row) {
    // The index is the place in the column and row is the setting, so the two can differ:
    // Sensitivity stands at place 2, below the toggle. The callback holds w as a bare pointer, so
    // the widget must live as long as the button.
    w->lblValue[static_cast<size_t>(row)] = SettingStepper(
        column, std::string("Row") + std::to_string(index), {0.5f, 1}, Caption(column, index, caption),
        kControl, [w, row](int direction) { w->Step(row, direction); });
}

GameObject* Column(GameObject* box, int i, const char* title) {
    // With i at 0 or 1 the half step puts the columns at -198 and 198. That is 396 apart, which
    // leaves a gap of 16 between two widths of 380.
    eui::Panel* c =
        MakePanel(box, std::string("Column") + std::to_string(i), {0.5f, 1},
                  {(static_cast<float>(i) - 0.5f) * (kColumnWidth + 16), -104}, {kColumnWidth, 362});
    Back(Obj(c), "panel light", 0.9f);
    MakeLabel(Obj(c), "Title", title, 28, {0.5f, 1}, {0, -12}, {kColumnWidth - 20, 40},
              eui::TextAlign::Center, true, true)
        ->color = kGold;
    return Obj(c);
}
} // namespace

WidgetPauseSetting* BuildPauseSetting(GameObject* popups) {
    GameObject* go = GameObject::Create("Pause_Setting", popups);
    auto* w = go->AddComponent<WidgetPauseSetting>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {860, 600});
    MakeLabel(Obj(box), "Title", "%set_title%", 38, {0.5f, 1}, {0, -46}, {600, 56}, eui::TextAlign::Center,
              true, true)
        ->color = kGold;

    GameObject* controls = Column(Obj(box), 0, "%set_controls%");
    Stepper(w, controls, 0, "%set_steering%", ROW::InputMethod);
    SteeringNames(w->lblValue[static_cast<size_t>(ROW::InputMethod)].Get(), w->lblMethod);
    w->tglInvertPitch = SettingToggle(controls, GameSettings::kInvertPitch, {0.5f, 1},
                                      Caption(controls, 1, "%set_invert_pitch%"), kControl,
                                      &GameSettings::InvertPitch, &GameSettings::SetInvertPitch);
    Stepper(w, controls, 2, "%set_sensitivity%", ROW::Sensitivity);

    GameObject* sound = Column(Obj(box), 1, "%set_head_sound%");
    Stepper(w, sound, 0, "%set_music%", ROW::Music);
    Stepper(w, sound, 1, "%set_sound%", ROW::Sound);
    Stepper(w, sound, 2, "%set_radio%", ROW::Radio);

    MakeButton(Obj(box), "Back", "button gray", "%btn_back%", {0.5f, 0}, {0, 46}, {260, 66},
               Call(w, &WidgetPauseSetting::btnBack_Clicked));
    return w;
}

} // namespace ui::screens
