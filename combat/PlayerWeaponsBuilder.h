#pragma once
// Arms a built player: its weapons with the gun, bullet, missile and bomb templates.
#include "combat/Player.h"

class PlayerWeapons;

/// Adds `PlayerWeapons` to the player's object with every template it fires.
PlayerWeapons* BuildPlayerWeapons(Player* player);
