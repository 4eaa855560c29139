/*
 * Runs the hangar's home screen. SetData prepares the menu state on entry, UpdateGUIInfo redraws
 * what comes from the profile and the clock whenever UpdateOnSecond is set, and Update animates
 * the daily box and moves the prize marker every frame. DailyRewardReady and WheelReady work out
 * their answers from the current time at each call, so no ready state is stored. The buttons lead
 * to sections or popups.
 */
#include "ui/WidgetHome.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "ui/GUIManager.h"
#include "ui/GUITop.h"
#include "ui/WidgetAirPlanes.h"
#include "ui/WidgetShop.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Arg;
using engine::Format;

void WidgetHome::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // The link may be unset, as may ReloadAds below, so each is tested before the call.
    if (MenuLinks::DisconnectRealtime) MenuLinks::DisconnectRealtime();
    if (GUIManager::Me && GUIManager::Me->TopWidget) GUIManager::Me->TopWidget->gameObject()->SetActive(true);
    GUIManager::UpdateGUITrophy(true);
    GUIManager::UpdateGUIXP(true);
    GUIManager::UpdateGUIGold();
    GUIManager::UpdateGUIMoney();
    if (objSpecialPrizeAlert) objSpecialPrizeAlert->SetActive(false);
    // Puts the game clock back to normal speed in case it was slowed or stopped before the hangar
    // was entered.
    engine::Time::timeScale = 1.0f;
    if (MenuLinks::ReloadAds) MenuLinks::ReloadAds();
}

void WidgetHome::UpdateGUIInfo() {
    GameClient* client = MenuLinks::Profile();
    if (client) {
        // Seconds left, never below 0, so an overdue reward cannot show a negative time; 3725
        // seconds reads "01:02:05".
        const int left = std::max(0, client->reward_finish.Val() - MenuLinks::Now());
        if (lblDailyReward) {
            lblDailyReward->gameObject()->SetActive(left > 0);
            lblDailyReward->text =
                Format("{0:D2}:{1:D2}:{2:D2}", {Arg(left / 3600), Arg((left % 3600) / 60), Arg(left % 60)});
        }
        if (MenuLinks::ShowHangarFighter) MenuLinks::ShowHangarFighter(client->fighter_id.Val());
        const int id = client->fighter_id.Val();
        // The id indexes the player's own fighter list for the level, so it is checked against
        // that list's size first.
        if (PlaneProps && id >= 0 && id < static_cast<int>(client->fighters_data.size()))
            PlaneProps->UpdateGUIInfo(id, client->fighters_data[static_cast<size_t>(id)].Level.Val());
    }
    // The sale badge tells of the shop's offers before the shop was ever opened.
    if (GUIManager::Me && GUIManager::Me->SaleGUI) GUIManager::Me->SaleGUI->SetActive(WidgetShop::AnyOfferOnSale());
    const bool ready = WheelReady();
    if (objWheelReady) objWheelReady->SetActive(ready);
    if (objWheelWaiting) objWheelWaiting->SetActive(!ready);
}

void WidgetHome::Update() {
    MenuWidget::Update();
    if (UpdateOnSecond) UpdateGUIInfo();
    // Real time keeps the box moving whatever timeScale is.
    AnimateDailyBox(static_cast<float>(engine::Time::unscaledTime));
    for (auto* panel : {&contLeft, &contRight, &contBottom, &contTop})
        if (*panel) (*panel)->alpha = ShowPercent;
    // The marker sits over the hangar's prize while the camera looks its way.
    engine::Vector2 fraction;
    const bool inView = MenuLinks::SpecialPrizePoint && MenuLinks::SpecialPrizePoint(fraction);
    // Kept only while the point is in view, so SpecialPrizeFraction returns the last visible place
    // afterwards.
    if (inView) m_prizeFraction = fraction;
    if (icnSpecialPrize) {
        if (icnSpecialPrize->activeSelf() != inView) icnSpecialPrize->SetActive(inView);
        // The marker is moved only when in view, as the fraction means nothing otherwise.
        if (auto* marker = icnSpecialPrize->GetComponent<engine::ui::Widget>(); marker && inView)
            marker->SetScreenFraction(fraction);
    }
}

// Shows either the countdown or the "collect" label, and rocks the gift icon only while the reward
// is due. It checks every frame, so the switch does not wait for the next UpdateGUIInfo.
void WidgetHome::AnimateDailyBox(float time) {
    const bool ready = DailyRewardReady();
    // The countdown must be on exactly when the reward is not ready, so equal values mean it is in
    // the wrong state.
    if (lblDailyReward && lblDailyReward->gameObject()->activeSelf() == ready)
        lblDailyReward->gameObject()->SetActive(!ready);
    if (lblDailyReady) {
        if (lblDailyReady->gameObject()->activeSelf() != ready) lblDailyReady->gameObject()->SetActive(ready);
        if (ready) {
            // fmod wraps the time into 0..1, the range of the curve; at 0.5 the curve reaches 1
            // and the label is fully colWarning.
            const float blend = WarningCurve.Evaluate(std::fmod(time * WarningSpeedMltplyr, 1.0f));
            lblDailyReady->color = engine::Color::Lerp(colDefault, colWarning, blend);
        }
    }
    if (!icnDailyBox) return;
    engine::Transform* t = icnDailyBox->transform();
    // Puts the icon back to its plain size and angle, or it would freeze in the middle of a swing
    // once the reward is collected.
    if (!ready) {
        t->SetLocalScale({1, 1, 1});
        t->SetLocalEulerAngles({0, 0, 0});
        return;
    }
    // At speed 0.8 a cycle lasts 1.25 seconds. The rotation key at phase 0.1, reached after 0.125
    // seconds, tilts the icon by 1 * 12 = 12 degrees, and the key at 0.2 tilts it 12 the other
    // way.
    const float phase = std::fmod(time * AnimSpeedMltplyr, 1.0f);
    const float scale = ClosedBoxScaleCurve.Evaluate(phase) * AnimScaleAmountMltplyr;
    t->SetLocalScale({scale, scale, 1});
    t->SetLocalEulerAngles({0, 0, ClosedBoxRotCurve.Evaluate(phase) * AnimRotAmountMltplyr});
}

bool WidgetHome::DailyRewardReady() {
    GameClient* client = MenuLinks::Profile();
    // Due from the very second reward_finish is reached; without a profile it is not ready.
    return client && client->reward_finish.Val() - MenuLinks::Now() <= 0;
}

bool WidgetHome::WheelReady() {
    // With no spin saved the last one counts as time 0. The gap must exceed the interval, so a gap
    // equal to it still waits.
    return MenuLinks::Now() - engine::Prefs::GetInt("LastWheelSpin", 0) > CommonDB::SpinWheelInterval.Val();
}

void WidgetHome::btnFighters_Clicked() { GUIManager::GoToSection(SECTION::AirPlanes, ""); }
void WidgetHome::btnAmmo_Clicked() { GUIManager::GoToSection(SECTION::Ammo, ""); }
void WidgetHome::btnEquipments_Clicked() { GUIManager::GoToSection(SECTION::Equipments, ""); }
void WidgetHome::btnUpgrade_Clicked() { GUIManager::GoToSection(SECTION::Upgrade, ""); }

void WidgetHome::btnSupport_Clicked() {
    // The popup receives the item id as text, as it does from the equipment screen.
    GUIManager::ShowPopupMessage(POPUP::BuyAmmo, std::to_string(CommonDB::EqSupportId));
}

void WidgetHome::btnAntiMissile_Clicked() {
    GUIManager::ShowPopupMessage(POPUP::BuyAmmo, std::to_string(CommonDB::EqFixId));
}

void WidgetHome::btnStartMission_Clicked() { GUIManager::ShowPopupMessage(POPUP::Operations, ""); }
void WidgetHome::btnLeaderboard_Clicked() { GUIManager::ShowPopupMessage(POPUP::Ranking, ""); }

void WidgetHome::btnSpecialPrize_Clicked() {
    VeltraAnalytics::AddTag("SpinWheel_Clicked", 1);
    // Opens whether or not the wheel is ready.
    GUIManager::ShowPopupMessage(POPUP::Spinwheel, "");
}

void WidgetHome::btnPrivacyPolicy_Clicked() { GUIManager::ShowPopupMessage(POPUP::PrivacyPolicy, ""); }

void WidgetHome::btnOurGames_Clicked() {
    VeltraAnalytics::AddTag("VG_Clicked", 1);
    GUIManager::ShowPopupMessage(POPUP::OurGames, "");
}

void WidgetHome::btnDailyReward_Clicked() {
    // Until the reward is due a press does nothing.
    if (DailyRewardReady()) GUIManager::ShowPopupMessage(POPUP::DailyRewardPopup, "");
}
