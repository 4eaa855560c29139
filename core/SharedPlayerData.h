#pragma once
// One participant of a fight as the match and the mission see it: who, which side,
// which fighter and which three stores. The player's own record comes from the profile.
#include <string>

class GameClient;

struct SharedPlayerData {
    std::string id;
    std::string name;
    int team = 0;
    int league = 0;
    /// Row of the fighter table.
    int fighter = 0;
    /// Ammo rows of the gun, bomb and missile slots.
    int slot1 = 0;
    int slot2 = 0;
    int slot3 = 0;
    int mm_score = 0;

    SharedPlayerData() = default;
    /// From explicit values; the team starts at 0.
    SharedPlayerData(std::string pid, std::string pname, int pleague, int pfighter, int s1, int s2, int s3,
                     int score)
        : id(std::move(pid)), name(std::move(pname)), league(pleague), fighter(pfighter), slot1(s1),
          slot2(s2), slot3(s3), mm_score(score) {}
    /// The local player's record: main id, name, league of the trophies, fighter and slots.
    static SharedPlayerData FromProfile(const GameClient& profile);
};
