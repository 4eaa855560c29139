#pragma once
// The pause menu's settings (popup Pause_Setting): what a pilot changes in the
// middle of a flight, the steering method, inverted pitch, sensitivity and the
// three volumes. They are the settings tab's own stored values, stepped the
// same way, so a change here shows there and the other way round. The pause
// menu stays under it, so an offline mission stays still; Back returns to it.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/GameSettings.h"
#include "ui/MenuWidget.h"

#include <array>

class GUIOnOffSetting;

class WidgetPauseSetting : public MenuWidget {
public:
    using ROW = GameSettings::Row;
    /// The rows this popup offers, in the order they are laid out.
    static constexpr std::array<ROW, 5> kRows{ROW::InputMethod, ROW::Sensitivity, ROW::Music, ROW::Sound,
                                              ROW::Radio};

    engine::Handle<engine::ui::Panel> contMain;
    /// Per row the value label (only the rows of kRows are made).
    std::array<engine::Handle<engine::ui::Label>, GameSettings::kRowCount> lblValue;
    /// The steering methods' names by stored number; the one in use shows.
    std::array<engine::Handle<engine::ui::Label>, GameSettings::kInputMethodCount> lblMethod;
    engine::Handle<GUIOnOffSetting> tglInvertPitch;

    void Update() override;
    void SetData(const std::string& serializedData) override;

    /// Steps a row by one option up (+1) or down (-1), as the settings tab does.
    void Step(ROW row, int direction);
    /// Shows the stored values.
    void Refresh();
    void btnBack_Clicked();
};
