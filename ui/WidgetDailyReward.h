#pragma once
// The daily reward popup: the five days of rewards of the player's league and
// how far the player has come; one frame after it opens, the day's reward is
// collected by itself and shown, and OK closes it. A reward that is not due
// yet is never paid twice: the popup then shows the time left instead.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <array>

class WidgetDailyReward : public MenuWidget {
public:
    static constexpr int kDays = 5;

    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    /// Per day: its amount, its gold and money icons, and the frame of the day being paid.
    std::array<engine::Handle<engine::ui::Label>, kDays> lblDays;
    std::array<engine::Handle<engine::GameObject>, kDays> icnDayGold;
    std::array<engine::Handle<engine::GameObject>, kDays> icnDayMoney;
    std::array<engine::Handle<engine::GameObject>, kDays> objDayMark;
    engine::Handle<engine::ui::ProgressBar> prgDays;
    /// The collected amount with its currency icon; hidden until collected.
    engine::Handle<engine::GameObject> objAmount;
    engine::Handle<engine::ui::Label> lblAmount;
    engine::Handle<engine::GameObject> icnAmountGold;
    engine::Handle<engine::GameObject> icnAmountMoney;
    /// "Collecting" while the reward is on its way.
    engine::Handle<engine::GameObject> objGather;
    /// Time left, when the popup opened before the reward was due.
    engine::Handle<engine::ui::Label> lblNotYet;
    engine::Handle<engine::GameObject> btnOK;

    void SetData(const std::string& serializedData) override;
    void Update() override;
    void btnOK_Clicked();

    /// What the last collection paid (0 when it paid nothing).
    int LastReward() const { return m_lastReward; }

private:
    void Collect();
    bool m_collectPending = false;
    int m_shownFrame = 0;
    int m_lastReward = 0;
};
