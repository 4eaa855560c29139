/*
 * Shows the league's five daily rewards, then collects the one that is due without a click.
 * SetData resets the popup and arms m_collectPending; a later Update disarms it and calls Collect.
 * Collect either pays and shows the amount or shows a countdown, and both branches end by
 * revealing OK, which stays hidden until then.
 */
#include "ui/WidgetDailyReward.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"
#include "ui/WidgetHome.h"

#include <algorithm>

using engine::Arg;
using engine::Format;

namespace {
void SetActive(engine::Handle<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
} // namespace

void WidgetDailyReward::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    SetActive(objAmount, false);
    SetActive(objGather, true);
    SetActive(btnOK, false);
    if (lblNotYet) lblNotYet->gameObject()->SetActive(false);
    const GameClient* client = MenuLinks::Profile();
    // Without a profile the table falls back to league 0 and day 0.
    const int league = client ? CommonDB::TrophyToLeague(client->trophy.Val()) : 0;
    const int today = client ? client->reward_day.Val() : 0;
    for (int i = 0; i < kDays; ++i) {
        const auto at = static_cast<size_t>(i);
        int reward = 0;
        bool isGold = false;
        CommonDB::DailyReward(league, i, reward, isGold);
        if (lblDays[at]) lblDays[at]->text = Format("{0:N0}", {Arg(reward)});
        SetActive(icnDayGold[at], isGold);
        SetActive(icnDayMoney[at], !isGold);
        SetActive(objDayMark[at], i == today);
    }
    // Five days make four steps along the bar, so day 2 gives 2 / 4 + 0.01 = 0.51.
    if (prgDays) prgDays->value = static_cast<float>(today) / 4.0f + 0.01f;
    m_lastReward = 0;
    m_collectPending = true;
    m_shownFrame = engine::Time::frameCount;
}

void WidgetDailyReward::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    // The frame after the showing began: the player sees the days before the reward lands.
    if (m_collectPending && engine::Time::frameCount > m_shownFrame) {
        // Disarmed before the call, so one showing collects at most once.
        m_collectPending = false;
        Collect();
    }
}

void WidgetDailyReward::Collect() {
    if (!WidgetHome::DailyRewardReady()) {
        const GameClient* client = MenuLinks::Profile();
        // Clamped so that a due time already past shows as zero, not as a negative time.
        const int left = client ? std::max(0, client->reward_finish.Val() - MenuLinks::Now()) : 0;
        if (engine::Trace::On("shop")) engine::Trace::Print("shop", "daily reward not due");
        SetActive(objGather, false);
        if (lblNotYet) {
            lblNotYet->gameObject()->SetActive(true);
            // 3725 seconds left read as 01:02:05. The text is set once and does not count down.
            lblNotYet->text =
                Format("{0:D2}:{1:D2}:{2:D2}", {Arg(left / 3600), Arg((left % 3600) / 60), Arg(left % 60)});
        }
        SetActive(btnOK, true);
        return;
    }
    int reward = 0;
    bool isGold = false;
    // Fills both reward and isGold, which choose the amount and the currency icon below.
    PacketManager::ShopDailyReward(reward, isGold);
    m_lastReward = reward;
    if (engine::Trace::On("shop"))
        engine::Trace::Print("shop", Format("daily reward {0} {1}", {Arg(reward), Arg(isGold ? "gold" : "money")}));
    if (lblAmount) lblAmount->text = Format("{0:N0}", {Arg(reward)});
    SetActive(icnAmountGold, isGold);
    SetActive(icnAmountMoney, !isGold);
    SetActive(objAmount, true);
    // Either currency may have been paid, so both displays are refreshed.
    GUIManager::UpdateGUIGold();
    GUIManager::UpdateGUIMoney();
    SetActive(objGather, false);
    SetActive(btnOK, true);
}

void WidgetDailyReward::btnOK_Clicked() { GUIManager::GoBacK(); }
