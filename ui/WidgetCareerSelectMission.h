#pragma once
// The story section (SelectMissionCareer): the story operation's card with
// the flight school, which flies the training mission again, and the
// operation's info.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetCareerSelectMission : public MenuWidget {
public:
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Label> lblDescription;
    /// The story mission the flight school flies.
    int FlightSchoolMission = 15;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

    void btnFlightSchool_Clicked();
    void btnInfo_Clicked();
};
