/*
 * Draws the stored settings into the pause popup and passes steps on to GameSettings, keeping no
 * copy of its own. SetData and Step both end in Refresh, which reads the values back, so the
 * labels show what is stored rather than what was asked for.
 */
#include "ui/WidgetPauseSetting.h"

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/GUIManager.h"
#include "ui/GUISettingControls.h"

namespace {
void SetActive(engine::ui::Widget* w, bool on) {
    if (w && w->gameObject()->activeSelf() != on) w->gameObject()->SetActive(on);
}
} // namespace

void WidgetPauseSetting::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
}

void WidgetPauseSetting::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    Refresh();
}

void WidgetPauseSetting::Step(ROW row, int direction) {
    GameSettings::Step(row, direction);
    Refresh();
}

void WidgetPauseSetting::Refresh() {
    if (GUIOnOffSetting* t = tglInvertPitch.Get()) t->Sync();
    const int method = GameSettings::InputMethod();
    for (int i = 0; i < GameSettings::kInputMethodCount; ++i)
        SetActive(lblMethod[static_cast<size_t>(i)].Get(), i == method);
    for (ROW row : kRows)
        if (engine::ui::Label* l = lblValue[static_cast<size_t>(row)].Get()) {
            l->text = GameSettings::ValueText(row);
            // An empty value text hides the label, and a later text brings it back, since this
            // runs on every Refresh.
            SetActive(l, !l->text.empty());
        }
}

void WidgetPauseSetting::btnBack_Clicked() {
    GUIManager::GoBacK();
}
