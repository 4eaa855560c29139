/*
 * Shows the story operation's card and leads from it to the training flight or the story popup.
 * SetData brings back the top bar and calls the DisconnectRealtime hook if one is set, while
 * Update refreshes the text and animates the card.
 */
#include "ui/WidgetCareerSelectMission.h"

#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/GUIManager.h"
#include "ui/GUITop.h"

void WidgetCareerSelectMission::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    if (GUIManager::Me && GUIManager::Me->TopWidget) GUIManager::Me->TopWidget->gameObject()->SetActive(true);
    if (MenuLinks::DisconnectRealtime) MenuLinks::DisconnectRealtime();
}

void WidgetCareerSelectMission::UpdateGUIInfo() {
    if (engine::ui::Label* l = lblDescription.Get(); l && !CommonDB::Operations.empty())
        l->text = CommonDB::Operations[0].Description;
}

void WidgetCareerSelectMission::Update() {
    MenuWidget::Update();
    if (UpdateOnSecond) UpdateGUIInfo();
    if (contMain) {
        contMain->alpha = ShowPercent;
        // The card rises into place as it fades in: at ShowPercent 0.5 it sits 60 units below its
        // rest position.
        contMain->anchoredPosition = {0, (1 - ShowPercent) * -120.0f};
    }
}

void WidgetCareerSelectMission::btnFlightSchool_Clicked() {
    // With the default mission the section data is "0#15#0".
    GUIManager::GoToSection(SECTION::LoadScene,
                            engine::Format("0#{0}#0", {engine::Arg(FlightSchoolMission)}));
}

void WidgetCareerSelectMission::btnInfo_Clicked() {
    GUIManager::ShowPopupMessage(POPUP::StoyInfo, "");
}
