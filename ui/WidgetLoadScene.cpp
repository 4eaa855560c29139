/*
 * Shows where a load is going and starts it once the screen is in full view. SetData arms
 * LoadLevel and picks the panel and title from the data fields; Update waits for ShowPercent and
 * then passes the same fields to OnFullyShown. Hooks and widgets that are not set are skipped.
 */
#include "ui/WidgetLoadScene.h"

#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "engine/InvariantText.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"

#include <algorithm>

void WidgetLoadScene::Start() {
    const auto& tips = CommonDB::TipOfTheDays;
    // The empty check comes first because the upper bound is the last index: ten tips give 0 to 9,
    // none would give -1.
    if (lblTipOfTheDay && !tips.empty())
        lblTipOfTheDay->text = tips[static_cast<size_t>(engine::Random::Menu().Range(0, static_cast<int>(tips.size()) - 1))];
    HidePanels();
}

void WidgetLoadScene::HidePanels() {
    for (auto* panel : {&objHangar, &objCareer, &objEndless, &objTeamOnline, &objNavyOnline, &objDeathMatch})
        if (*panel) (*panel)->SetActive(false);
}

void WidgetLoadScene::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    SetPercent(0.01f);
    LoadLevel = true;
    // The screen is reused, so the panel of the previous destination must go before a new one
    // shows.
    HidePanels();
    if (StopEngineSound) StopEngineSound();

    const std::string& kind = DataField(0);
    engine::Handle<engine::GameObject>* panel = nullptr;
    if (kind == "Hangar") panel = &objHangar;
    else if (kind == "0") panel = &objCareer;
    else if (kind == "1") panel = &objEndless;
    else if (kind == "2") panel = &objTeamOnline;
    else if (kind == "3") panel = &objDeathMatch;
    else if (kind == "4") panel = &objNavyOnline;
    if (panel && *panel) (*panel)->SetActive(true);
    // Counts only the five mission kinds; the hangar and an unknown kind leave the count alone.
    if (kind != "Hangar" && panel && CountMissionPlay) CountMissionPlay();

    // "0#7#2" takes the name of career mission 7. If the mission field is missing or out of range,
    // the kind itself is used as an index and operation 0 gives the title. An unknown kind leaves
    // it empty.
    if (lblDestination) {
        std::string title;
        if (kind == "Hangar") title = GameDic::tr(Dic::to_hangar);
        else if (auto mission = engine::InvariantText::ParseInt(DataField(1));
                 kind == "0" && mission && *mission >= 0 && *mission < static_cast<int>(CommonDB::CareerMissions.size()))
            title = CommonDB::CareerMissions[static_cast<size_t>(*mission)].Name; // a career load names its mission
        else if (auto op = engine::InvariantText::ParseInt(kind);
                 op && *op >= 0 && *op < static_cast<int>(CommonDB::Operations.size()))
            title = CommonDB::Operations[static_cast<size_t>(*op)].Name;
        lblDestination->text = title;
    }
}

void WidgetLoadScene::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    if (LoadLevel && ShowPercent > 0.99f) {
        // Cleared before the hook runs, so each SetData starts one load, and a hook that calls
        // SetData again arms a new one.
        LoadLevel = false;
        if (OnFullyShown) OnFullyShown(widgetData);
    }
}

void WidgetLoadScene::SetPercent(float percent) {
    if (progress) progress->value = std::min(std::max(0.01f, percent), 100.0f);
}
