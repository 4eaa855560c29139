/*
 * Picks menu colours by comparing the profile's gold or money with a cost, where a missing profile
 * counts as zero.
 */
#include "ui/GameColors.h"

#include "core/GameClient.h"
#include "ui/GUIManager.h"

engine::Color GameColors::GoldColor(int cost) const {
    const GameClient* client = MenuLinks::Profile();
    const int gold = client ? client->gold.Val() : 0;
    return gold < cost ? NotEnoughGold : EnoughGold;
}

engine::Color GameColors::MoneyColor(int cost) const {
    const GameClient* client = MenuLinks::Profile();
    const int money = client ? client->money.Val() : 0;
    return money < cost ? NotEnoughMoney : EnoughMoney;
}

engine::Color GameColors::AmmoColor(int amount, int minAmmo) const {
    // With minAmmo 10, 51 gives Ammo and 50 still gives LowAmmo.
    if (amount > 5 * minAmmo) return Ammo;
    if (amount == 0) return NoAmmo;
    return LowAmmo;
}
