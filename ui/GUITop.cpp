/*
 * Fills the menu's top bar from the player's profile, which is read afresh on each call; without a
 * profile the display stays as it was. Name, avatar, level and trophies also go to the profile
 * section when it is registered. The gold and money labels change through ChaseAmounts, so
 * UpdateGUIGold and UpdateGUIMoney must run before the chase catches up for their effects to play.
 * Energy runs on its own timer in Update, with an immediate refresh from OnEnable.
 */
#include "ui/GUITop.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"

#include <cmath>

using engine::Arg;
using engine::Format;

namespace {

void Restart(const engine::Handle<engine::GameObject>& effect) {
    if (!effect) return;
    // Switching it off first replays an effect that is still running.
    effect->SetActive(false);
    effect->SetActive(true);
}

void SetText(const engine::Handle<engine::ui::Label>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetValue(const engine::Handle<engine::ui::ProgressBar>& bar, float value) {
    if (bar) bar->value = value;
}

// Covers a share of the remaining gap, ten times the real frame time: at 0.02 s, 100 moving to 200
// becomes 120. The last stretch would only creep, so a gap under 5 snaps to the target. The label
// drops the fraction, so 120.7 reads 120.
void ChaseAmount(SafeFloat& shown, int target, const engine::Handle<engine::ui::Label>& label) {
    const float goal = static_cast<float>(target);
    float value = engine::Mathf::Lerp(shown.Val(), goal, engine::Time::unscaledDeltaTime * 10.0f);
    if (std::fabs(goal - value) < 5.0f) value = goal;
    shown = value;
    SetText(label, engine::InvariantText::FormatN(std::trunc(static_cast<double>(value)), 0));
}

/// The profile section's copy of the pilot's values, when it is registered.
ProfileLabels* ProfileScreen() { return GUIManager::Section<ProfileLabels>(); }

} // namespace

void GUITop::OnEnable() {
    m_firstChange = true;
    m_timer = 0;
    // The bar never shows a stale value for the first half second.
    RefreshEnergy();
}

void GUITop::Update() {
    // The timer restarts at zero and drops the overshoot: frames of 0.2 s refresh at 0.6 s, not
    // 0.5 s.
    m_timer += engine::Time::deltaTime;
    if (m_timer < RefreshInterval) return;
    m_timer = 0;
    RefreshEnergy();
}

// ---- the pilot, trophies and currencies ------------------------------------------

void GUITop::ChaseAmounts() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    ChaseAmount(GoldAmount, client->gold.Val(), lblGold);
    ChaseAmount(MoneyAmount, client->money.Val(), lblMoney);
}

// Passing false records the current XP and trophies without effects, so later calls compare with
// them and not with the initial -1.
void GUITop::FillInitInfo() {
    UpdatePlayerAvatar();
    UpdatePlayerNameGUI();
    UpdateGUIXP(false);
    UpdateGUITrophy(false);
    UpdateGUIGold();
    UpdateGUIMoney();
}

void GUITop::UpdatePlayerNameGUI() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    std::string name = GUIManager::LangFix(client->name);
    // Runs after LangFix so that line breaks in its result are replaced too.
    for (char& c : name)
        if (c == '\n') c = ' ';
    SetText(lblPlayerName, name);
    if (ProfileLabels* profile = ProfileScreen()) profile->ShowUserName(name);
}

void GUITop::UpdatePlayerAvatar() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    const std::string sprite = Format(GameDic::tr(Dic::pilot_av), {Arg(client->avatar_no)});
    if (icnAvatar) icnAvatar->spriteName = sprite;
    const int count = CommonDB::AvatarCount;
    // The second remainder keeps the index within 0 to count - 1 for a negative number: with a
    // count of 8, -1 gives 7. A count of zero gives 0 instead of a division by zero.
    const int small = count > 0 ? ((client->avatar_no % count) + count) % count : 0;
    if (ProfileLabels* profile = ProfileScreen()) profile->ShowAvatar(sprite, small);
}

void GUITop::UpdateGUIGold() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    // The initial -1 plays nothing, and neither does spending, where the shown amount is the
    // higher one; 500 shown against 700 restarts the effect.
    if (GoldAmount > 0.0f && GoldAmount < static_cast<float>(client->gold.Val())) Restart(effGold);
}

void GUITop::UpdateGUIMoney() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    if (MoneyAmount > 0.0f && MoneyAmount < static_cast<float>(client->money.Val())) Restart(effMoney);
}

void GUITop::UpdateGUIXP(bool showEffect) {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    const int xp = client->xp.Val();
    if (xp > m_shownXP && showEffect) Restart(effXP);
    // Recorded on a silent update too, so the next call does not play the effect for the same
    // gain.
    m_shownXP = xp;
    const float fill = CommonDB::LevelBarFill(CommonDB::LevelPercent(xp));
    const std::string level = Format("{0}", {Arg(CommonDB::XPtoLevel(xp))});
    SetText(lblXP, engine::InvariantText::FormatN(xp, 0));
    SetValue(prgsXP, fill);
    SetText(lblLevel, level);
    if (ProfileLabels* profile = ProfileScreen()) profile->ShowLevel(level, fill);
}

void GUITop::UpdateGUITrophy(bool showEffect) {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    const int trophy = client->trophy.Val();
    // The trophy effect plays like the XP effect: when the count went up.
    if (trophy > m_shownTrophy && showEffect) Restart(effTrophy);
    m_shownTrophy = trophy;
    const std::string text = engine::InvariantText::FormatN(trophy, 0);
    SetText(lblTrophy, text);
    SetValue(prgsTrophy, CommonDB::LevelBarFill(CommonDB::LeaguePercent(trophy)));
    const int league = CommonDB::TrophyToLeague(trophy);
    // The count and its bar are already set here; a league index outside the table leaves the icon
    // and the profile section unchanged.
    if (league < 0 || league >= static_cast<int>(CommonDB::Leagues.size())) return;
    const CommonDB::LeagueData& data = CommonDB::Leagues[static_cast<size_t>(league)];
    const std::string icon = Format(GameDic::tr(Dic::rank_icon), {Arg(data.Category.Val())});
    if (icnLeague) icnLeague->spriteName = icon;
    if (ProfileLabels* profile = ProfileScreen()) profile->ShowTrophy(text, data.Name, icon);
}

// ---- energy ------------------------------------------------------------------------

void GUITop::RefreshEnergy() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    const int now = MenuLinks::Now();
    const int energyTime = client->energy_time.Val();
    const int amount = CommonDB::EnergyCurrentAmount(energyTime, now);
    const int capacity = CommonDB::EnergyCapacity(client->xp.Val());
    // A capacity of zero counts as a full bar and avoids the division.
    const float fill = capacity > 0 ? static_cast<float>(amount) / static_cast<float>(capacity) : 1.0f;

    if (std::fabs(fill - m_lastFill) > 0.01f) {
        // The first change after the bar came on is the bar catching up, not a refill.
        if (m_firstChange) m_firstChange = false;
        else Restart(effEnergy);
    }
    m_lastFill = fill;
    if (prgsEnergy) prgsEnergy->value = fill;

    const bool full = amount >= capacity;
    if (lblEnergyFull) lblEnergyFull->SetActive(full);
    if (lblEnergyTimer) {
        lblEnergyTimer->gameObject()->SetActive(!full);
        // The next unit is due (amount + 1) recharges after energyTime. With a recharge of 300, an
        // amount of 2 and 700 elapsed, 600 - 700 + 300 leaves 200.
        const int untilNext = amount * CommonDB::EnergyRecharge - (now - energyTime) + CommonDB::EnergyRecharge;
        lblEnergyTimer->text = GUIManager::TimeToStringEn(untilNext, "");
    }
}

// ---- buttons -----------------------------------------------------------------------

void GUITop::SetButtonsFor(bool atHome) {
    if (btnSetting) btnSetting->SetActive(atHome);
    if (btnBack) btnBack->SetActive(!atHome);
}

void GUITop::btnPlus_Clicked() {
    VeltraAnalytics::AddTag("Show_GoldShop", 1);
    GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
}

void GUITop::btnEnergy_Clicked() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    // Worked out again from the clock, since the display can lag by RefreshInterval; at full
    // energy the click does nothing.
    const int amount = CommonDB::EnergyCurrentAmount(client->energy_time.Val(), MenuLinks::Now());
    if (amount < CommonDB::EnergyCapacity(client->xp.Val()))
        GUIManager::ShowPopupMessage(POPUP::FillEnergy, std::to_string(CommonDB::FillEnergyCost));
}

void GUITop::btnProfile_Clicked() { GUIManager::GoToSection(SECTION::Profile, "Profile"); }

void GUITop::btnSetting_Clicked() { GUIManager::GoToSection(SECTION::Profile, "Setting"); }

void GUITop::btnBack_Clicked() { GUIManager::GoBacK(); }
