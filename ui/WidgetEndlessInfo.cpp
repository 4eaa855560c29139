/*
 * Presents one endless mission over the map and offers to fly it or to unlock it early for gold.
 * SetData fills the texts from the mission's row and moves the map's indicator to the icon;
 * UpdateGUIInfo then picks the button by MissionOpen. The popup works on the map section's state
 * too: it turns the glows off while it is up, drives the indicator with its own ShowPercent, and
 * refreshes the icon and list after an unlock.
 */
#include "ui/WidgetEndlessInfo.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"
#include "ui/MissionEnergy.h"
#include "ui/WidgetEndlessSelectMission.h"
#include "ui/screens/ScreenKit.h"

#include <cstdlib>

using engine::Arg;
using engine::Format;

namespace {

const CommonDB::MissionData* Mission(int no) {
    if (no < 0 || no >= static_cast<int>(CommonDB::EndlessMissions.size())) return nullptr;
    return &CommonDB::EndlessMissions[static_cast<size_t>(no)];
}

// Empty or non-numeric text gives 0, so missing data fields mean mission 0 or coordinate 0.
int ToInt(const std::string& s) {
    return std::atoi(s.c_str());
}

// Skips objects already in the wanted state, since UpdateGUIInfo runs repeatedly while the popup
// is up.
void SetActive(const engine::Handle<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

WidgetEndlessSelectMission* Map() {
    return GUIManager::Section<WidgetEndlessSelectMission>();
}

} // namespace

// A level above 0 opens the mission whatever the trophy count. missions_data may be shorter than
// the mission table, and a mission beyond its end counts as not played. Without a profile or a row
// the mission is closed.
bool WidgetEndlessInfo::MissionOpen(int missionNo) {
    GameClient* c = MenuLinks::Profile();
    const CommonDB::MissionData* m = Mission(missionNo);
    if (!c || !m) return false;
    const bool played = missionNo < static_cast<int>(c->missions_data.size()) &&
                        c->missions_data[static_cast<size_t>(missionNo)].Level > 0;
    return played || c->trophy.Val() >= m->Score.Val();
}

engine::Color WidgetEndlessInfo::SplashTint(int missionNo) {
    static constexpr engine::Color kTints[] = {{0.95f, 0.78f, 0.5f, 1}, {0.55f, 0.85f, 0.5f, 1},
                                               {0.7f, 0.85f, 1.0f, 1},  {0.9f, 0.6f, 0.45f, 1},
                                               {0.5f, 0.7f, 0.95f, 1},  {0.8f, 0.8f, 0.85f, 1}};
    // The six tints repeat: mission 7 takes index 1, and a negative number takes the first.
    return kTints[static_cast<size_t>(missionNo < 0 ? 0 : missionNo) % std::size(kTints)];
}

void WidgetEndlessInfo::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    MissionNo = ToInt(DataField(0));
    const CommonDB::MissionData* m = Mission(MissionNo);
    WidgetEndlessSelectMission* map = Map();
    // Data "3#120#-45" selects mission 3 and puts the indicator at (120, -45) in map units.
    if (map && map->MissionIndicator)
        map->MissionIndicator->PlaceAt(
            {static_cast<float>(ToInt(DataField(1))), static_cast<float>(ToInt(DataField(2)))});
    if (engine::ui::Label* l = lblName.Get()) l->text = m ? m->Name : std::string();
    for (auto* h : {&lblDescription, &lblUnlockText})
        if (engine::ui::Label* l = h->Get()) ui::kit::Wrapping(l);
    if (engine::ui::Label* l = lblDescription.Get())
        l->text = m ? GameDic::db(m->Description) : std::string();
    if (engine::ui::Sprite* s = sprSplash.Get()) s->color = SplashTint(MissionNo);
    if (engine::ui::ProgressBar* b = prgStars.Get()) b->value = m ? m->Stars : 0;
    if (engine::ui::Label* l = lblPrize.Get()) l->text = Format("{0:N0}", {Arg(m ? m->Prize.Val() : 0)});
    if (engine::ui::Label* l = lblUnlockText.Get())
        l->text = Format(GameDic::tr(Dic::unlock_sooner), {Arg(m ? m->Score.Val() : 0)});
    GameClient* c = MenuLinks::Profile();
    const int cost = m ? m->Cost.Val() : 0;
    if (engine::ui::Label* l = lblUnlockGold.Get()) {
        l->text = Format("{0:N0}", {Arg(cost)});
        // Without a profile the price takes the not-enough colour.
        l->color = c && c->gold.Val() >= cost ? colEnough : colNotEnough;
    }
    if (map) map->ShowGlows(false);
}

void WidgetEndlessInfo::Hide() {
    // The glows return only if the map is still the current section; they should not light up when
    // the player is leaving it.
    if (WidgetEndlessSelectMission* map = Map();
        map && GUIManager::CurrentSection == SECTION::SelectMissionEndless)
        map->ShowGlows(true);
    MenuWidget::Hide();
}

void WidgetEndlessInfo::UpdateGUIInfo() {
    const bool open = MissionOpen(MissionNo);
    SetActive(btnStart, open);
    SetActive(btnUnlockSooner, !open);
}

void WidgetEndlessInfo::Update() {
    MenuWidget::Update();
    if (UpdateOnSecond) UpdateGUIInfo();
    if (contMain) contMain->alpha = ShowPercent;
    // The indicator has no timing of its own: it fades and closes in with this popup.
    if (WidgetEndlessSelectMission* map = Map(); map && map->MissionIndicator)
        map->MissionIndicator->Percent = ShowPercent;
}

void WidgetEndlessInfo::btnStart_Clicked() {
    // Checked again on the click, because the button's visibility is only as fresh as the last
    // UpdateGUIInfo.
    if (!MissionOpen(MissionNo)) return;
    if (!MissionEnergy::StartMission()) return;
    GUIManager::GoBacK();
    // The popup is closed first, then the scene section opens with data such as "1#4" for mission
    // 4.
    GUIManager::GoToSection(SECTION::LoadScene, Format("{0}#{1}", {Arg(1), Arg(MissionNo)}));
}

void WidgetEndlessInfo::btnUnlockSooner_Clicked() {
    const CommonDB::MissionData* m = Mission(MissionNo);
    GameClient* c = MenuLinks::Profile();
    if (!m || !c) return;
    if (c->gold.Val() < m->Cost.Val()) {
        GUIManager::ShowToast(GameDic::tr(Dic::not_enough_gold), 1.0f);
        // This popup must go before the shop is shown, as GoBacK afterwards would act on the shop.
        GUIManager::GoBacK();
        GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
        return;
    }
    PacketManager::MissionUnlock(MissionNo);
    GUIManager::UpdateGUIGold();
    UpdateGUIInfo();
    if (WidgetEndlessSelectMission* map = Map()) {
        // The icon caches whether it is open, so it has to be initialised again to change its dot.
        if (GUIMissionIcon* icon = map->Icon(MissionNo)) icon->Init();
        map->UpdateGUIInfo();
    }
}

void WidgetEndlessInfo::btnClose_Clicked() {
    GUIManager::GoBacK();
}
