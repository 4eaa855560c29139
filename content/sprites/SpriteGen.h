#pragma once
// The game's sprites, drawn in code and packed into the interface atlases at
// start-up: every sprite name the screens use ("Ammo {0}", "Missile {0}",
// "Equipt {0}", league and avatar icons, "icon gold", "icon silver", radar and
// mission icons, "none") plus the toolkit's own chrome (buttons, panels, bars).
#include <string>
#include <vector>

namespace spritegen {

/// How many of each numbered family the game draws.
constexpr int kAmmoIcons = 23;     ///< "Ammo 0".."Ammo 22", "Missile 0".."Missile 22"
constexpr int kEquipIcons = 10;    ///< "Equipt 0".."Equipt 9"
constexpr int kLeagueIcons = 10;   ///< "Rank 0".."Rank 9" (the dictionaries' rank_icon format, by league category)
constexpr int kAvatarIcons = 16;   ///< "Pilot 0".."Pilot 15" (the dictionaries' pilot_av format, by avatar number)
constexpr int kRadarIcons = 8;     ///< "icon radar ally {n}" / "icon radar enemy {n}"

/// Every sprite name the game's screens and the gallery rely on.
std::vector<std::string> GameSpriteNames();

/// Draws every sprite and adds it to engine::ui::Sprites; returns how many were added.
int BuildGameSprites();

} // namespace spritegen
