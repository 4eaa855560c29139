/*
 * Puts the game back into its menu state when the hangar has loaded and asks for the popups that
 * are due. Run first undoes what a mission or match left behind, then chooses between two paths by
 * FirstTimeMainBase. The first path clears that flag, so later arrivals take the other one, which
 * compares the league with the value kept in prevLeague.
 */
#include "flow/HangarArrival.h"

#include "audio/SoundManager.h"
#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "flow/GameManager.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

void HangarArrival::Run(GameManager& gm) {
    // In a mission the listener hangs on a camera of the level; the game manager's object outlives
    // scene loads.
    if (SoundManager::Me) SoundManager::Me->SetListenerParent(gm.gameObject());
    if (MenuLinks::DisconnectRealtime) MenuLinks::DisconnectRealtime();
    if (gm.StrikeTimeParent) gm.StrikeTimeParent->SetActive(false);
    if (gm.FirstTimeMainBase) FirstOfTheRun(gm);
    else Later(gm);
}

void HangarArrival::FirstOfTheRun(GameManager& gm) {
    const GameClient& client = *GameManager::Client;
    // Gift codes are stored lower-cased in the profile; compare without case
    // so a code with capitals does not pop up on every start.
    if (VeltraAnalytics::GetTag<int>("sessions", 0) > 1 && CommonDB::GiftCode != "none" &&
        Lower(client.gift_code) != Lower(CommonDB::GiftCode))
        GUIManager::ShowPopupMessage(POPUP::GiftCodePopup, "");
    // Due from the very second the timer ends: a finish of 500 at clock 500 gives 0.
    if (client.reward_finish.Val() - GameManager::CurrentTimeRough() <= 0)
        GUIManager::ShowPopupMessage(POPUP::DailyRewardPopup, "");
    // The default of -1 stands for no stored answer, so a stored 0 does not ask again.
    if (GameDic::Store.Region == MarketRegion::World && VeltraAnalytics::GetTag<int>("gdpr_consent", -1) == -1)
        GUIManager::ShowPopupMessage(POPUP::PrivacyPolicy, "");
    PacketManager::ClientLaterUpdate();
    gm.FirstTimeMainBase = false;
}

void HangarArrival::Later(GameManager& gm) {
    const int league = CommonDB::TrophyToLeague(GameManager::Client->trophy.Val());
    if (league != gm.prevLeague) GUIManager::ShowPopupMessage(POPUP::RankUp, "");
    gm.prevLeague = league;
    if (VeltraAnalytics::GetTag<int>("rate_us", 0) == 0 && VeltraAnalytics::GetTag<int>("sessions", 0) > 2) {
        // Counts hangar arrivals: a delay of 2 drops to 1, then to 0, and the third arrival shows
        // the popup.
        int delay = VeltraAnalytics::GetTag<int>("rate_us_delay", 0);
        if (delay <= 0) GUIManager::ShowPopupMessage(POPUP::RateUs, "");
        else VeltraAnalytics::SetTag("rate_us_delay", delay - 1);
    }
}
