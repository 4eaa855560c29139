#pragma once
// What every fleet and ammunition screen shares about a price: which currency
// it is in, its coin icon and affordability colour, and the one refusal of the
// hangar's shops (a toast, then the gold shop on its gold or money page).
#include "engine/math/Color.h"
#include "engine/ui/Fwd.h"

#include <string>

class GameClient;

namespace fleet {

/// The player's gold or money; 0 without a profile.
int Balance(bool withGold);
/// The balance covers `cost`.
bool CanPay(bool withGold, int cost);
/// "icon gold" or "icon silver".
const char* CoinSprite(bool withGold);
/// GameColors' gold or money colour for `cost`.
engine::Color PriceColor(bool withGold, int cost);
/// The toast "not enough gold/money" and the shop on that page; nothing is bought.
void NotEnough(bool withGold);
/// Refreshes the top bar's gold and money after a purchase.
void RefreshTopBar();
/// The fighter's level in the profile (0: not owned).
int FighterLevel(const GameClient* client, int fighterId);
/// The rounds of ammunition `ammoId` the player holds.
int AmmoCount(const GameClient* client, int ammoId);
/// The ammunition is locked for this player (trophies below its score and never unlocked).
bool AmmoLocked(const GameClient* client, int ammoId);
/// "Ammo#{price}#{id}#{text}": the unlock offer of a locked item, with the league it waits for.
std::string UnlockOffer(int ammoId);
/// Gives a label of several lines the language's direction, so a right-to-left
/// sentence wraps from its beginning on the first line.
void SetText(engine::ui::Label* label, const std::string& text);
/// The hangar shows the equipped fighter again, so its pylons carry the stores just chosen.
void ShowEquippedFighter();

} // namespace fleet
