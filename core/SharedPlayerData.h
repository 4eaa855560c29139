#pragma once
// One participant of a fight as the match and the mission see it: who, which side,
// which fighter and which three stores. The player's own record comes from the profile.
#include <map>
#include <string>
#include <string_view>

class GameClient;
namespace engine {
class RandomSource;
} // namespace engine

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

    /// The record's text form: its JSON object in field order with single quotes for double ones.
    /// Quotes, backslashes, "#" and control characters are left out of the text fields, so every
    /// text written reads back and a players list always splits where its records end.
    std::string Serialize() const;
    /// Overwrites the fields the text holds; false (with `error` set) when the text is not a
    /// record, a field has the wrong type or a text field is too long; the record is then unchanged.
    bool Deserialize(std::string_view text, std::string* error = nullptr);
    /// The host's bot filling for operation `opUID`: from a loaded opponent's details when given
    /// and suitable, otherwise random values near the local player's. Id and team stay.
    void FillOnlineBot(int opUID, const std::map<std::string, std::string>* oppDetail, const SharedPlayerData& local,
                       engine::RandomSource& random);

    bool operator==(const SharedPlayerData&) const = default;
};
