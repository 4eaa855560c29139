/*
 * Shared price logic for screens that sell fighters and ammunition. Balance reads the profile,
 * CanPay and the fallback colour build on it, and a screen that cannot charge calls NotEnough
 * instead of buying. The lookups by id treat a missing profile or an id outside the table as a
 * plain default, so callers need no checks of their own.
 */
#include "ui/FleetPrice.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "ui/GUIManager.h"
#include "ui/GameColors.h"

namespace fleet {

using engine::Arg;
using engine::Format;

// Without a profile the balance is 0, so a positive cost is refused while a cost of 0 still counts
// as covered.
int Balance(bool withGold) {
    const GameClient* c = MenuLinks::Profile();
    if (!c) return 0;
    return withGold ? c->gold.Val() : c->money.Val();
}

bool CanPay(bool withGold, int cost) { return Balance(withGold) >= cost; }

const char* CoinSprite(bool withGold) { return withGold ? "icon gold" : "icon silver"; }

// When GameColors exists it alone decides the colour; white or red by affordability is the
// fallback.
engine::Color PriceColor(bool withGold, int cost) {
    if (GameColors::Me) return withGold ? GameColors::Me->GoldColor(cost) : GameColors::Me->MoneyColor(cost);
    return CanPay(withGold, cost) ? engine::Color::white : engine::Color::red;
}

void NotEnough(bool withGold) {
    GUIManager::ShowToast(GameDic::tr(withGold ? Dic::not_enough_gold : Dic::not_enough_money), 1.0f);
    GUIManager::ShowPopupMessage(POPUP::Shop, withGold ? "Gold" : "Money");
}

void RefreshTopBar() {
    GUIManager::UpdateGUIGold();
    GUIManager::UpdateGUIMoney();
}

// The fighter id is the index into the profile's table. An id outside it gives 0, the same answer
// as a fighter that is not owned.
int FighterLevel(const GameClient* client, int fighterId) {
    if (!client || fighterId < 0 || fighterId >= static_cast<int>(client->fighters_data.size())) return 0;
    return client->fighters_data[static_cast<size_t>(fighterId)].Level.Val();
}

int AmmoCount(const GameClient* client, int ammoId) {
    if (!client || ammoId < 0 || ammoId >= static_cast<int>(client->ammo_data.size())) return 0;
    return client->ammo_data[static_cast<size_t>(ammoId)].Ammo.Val();
}

// Answers false when the profile or the row is missing, so false does not prove that the
// ammunition is unlocked.
bool AmmoLocked(const GameClient* client, int ammoId) {
    if (!client || ammoId < 0 || ammoId >= static_cast<int>(client->ammo_data.size())) return false;
    return CommonDB::AmmoCondition(ammoId, client->trophy.Val(),
                                   client->ammo_data[static_cast<size_t>(ammoId)].Unlocked.Val()) ==
           ItemCondition::Locked;
}

// Packs the offer into fields split by "#". A price of 500 for ammunition 3 gives "Ammo#500#3#"
// and then the sentence; an id outside the table gives an empty string.
std::string UnlockOffer(int ammoId) {
    if (ammoId < 0 || ammoId >= static_cast<int>(CommonDB::Ammos.size())) return {};
    const CommonDB::AmmoData& row = CommonDB::Ammos[static_cast<size_t>(ammoId)];
    const int score = row.UnlockScore.Val();
    std::string league;
    // The league is found from the trophy score the item needs. If no row matches, its name stays
    // empty and the sentence is still built.
    const int leagueNo = CommonDB::TrophyToLeague(score);
    if (leagueNo >= 0 && leagueNo < static_cast<int>(CommonDB::Leagues.size()))
        league = CommonDB::Leagues[static_cast<size_t>(leagueNo)].Name;
    std::string text = Format(GameDic::tr(Dic::league_needed), {Arg(score), Arg(league)});
    // The text is the last field: a "#" in a translation must not split it.
    for (char& ch : text)
        if (ch == '#') ch = ' ';
    return Format("Ammo#{0}#{1}#{2}", {Arg(row.UnlockPrice.Val()), Arg(ammoId), Arg(text)});
}

void SetText(engine::ui::Label* label, const std::string& text) {
    if (!label) return;
    // Set anew on each call, so a label reused after a language change does not keep the old
    // direction. With no language loaded it runs left to right.
    label->rightToLeft = GameDic::Lang && GameDic::Lang->LangAlign == Alignment::RightToLeft;
    label->text = text;
}

void ShowEquippedFighter() {
    // Sends the same fighter id to the hangar again, and does nothing while there is no profile or
    // no hangar hook.
    const GameClient* c = MenuLinks::Profile();
    if (c && MenuLinks::ShowHangarFighter) MenuLinks::ShowHangarFighter(c->fighter_id.Val());
}

} // namespace fleet
