/*
 * Checks a database text by loading it through CommonDB::LoadInfo, the same call the start-up
 * loader makes, and testing the filled tables against the rules that other code relies on. Check
 * hooks the log and the text lookup during the load, restores both, then walks the tables group by
 * group. Problems go through a Checker into one report, so a failed rule does not stop the rest.
 * The tables are CommonDB's shared state: a check fills them from the given text and does not put
 * the former contents back. ReadKeyList turns a key list into the set that the last step compares
 * with.
 */
#include "core/DbLint.h"

#include "core/CommonDB.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"

#include <cctype>
#include <cmath>
#include <map>

namespace {

// Collects problems in a report owned by the caller, which must outlive it. A failed Expect does
// not stop the code after it, which still has to cope with the bad value.
class Checker {
public:
    explicit Checker(DbLintReport& report) : m_report(report) {}

    void Fail(const std::string& problem) { m_report.Problems.push_back(problem); }
    // The message is built before the call even when ok holds, so it may only use expressions that
    // are valid for passing rows too.
    void Expect(bool ok, const std::string& problem) {
        if (!ok) Fail(problem);
    }

private:
    DbLintReport& m_report;
};

std::string N(int v) { return std::to_string(v); }
std::string N(size_t v) { return std::to_string(v); }

// A UID doubles as the row index, so these tests are range checks. -1, used for "none", fails
// them, and callers that allow it test for it first.
bool IsAmmo(int uid) { return uid >= 0 && static_cast<size_t>(uid) < CommonDB::Ammos.size(); }
bool IsFighter(int uid) { return uid >= 0 && static_cast<size_t>(uid) < CommonDB::Fighters.size(); }

bool FighterNoExists(int no) {
    for (const auto& f : CommonDB::Fighters)
        if (f.No == no) return true;
    return false;
}

void CheckMissions(Checker& c, const std::vector<CommonDB::MissionData>& missions, const std::string& table) {
    c.Expect(missions.size() <= static_cast<size_t>(DbLint::MissionSlots),
             table + ": " + N(missions.size()) + " rows do not fit the profile's " + N(DbLint::MissionSlots) + " mission entries");
    for (size_t i = 0; i < missions.size(); ++i) {
        const auto& m = missions[i];
        const std::string at = table + " row " + N(i);
        c.Expect(m.UID == static_cast<int>(i), at + ": UID " + N(m.UID) + " is not the row");
        c.Expect(m.Score.Val() >= 0 && m.Cost.Val() >= 0 && m.Prize.Val() >= 0, at + ": negative Score, Cost or Prize");
        c.Expect(m.SceneNo >= 0, at + ": negative SceneNo");
        c.Expect(m.Stars >= 0 && m.Stars <= 1, at + ": Stars outside 0..1");
        c.Expect(IsFighter(m.MinFighterUID.Val()), at + ": MinFighterUID " + N(m.MinFighterUID.Val()) + " is no fighter");
        c.Expect(IsFighter(m.RecFighterUID.Val()), at + ": RecFighterUID " + N(m.RecFighterUID.Val()) + " is no fighter");
        // -1 stands for no recommendation. IsAmmo must come before the index into Ammos. The
        // weapon slots end at 2, so an equipment row is refused even though its UID exists.
        for (int ammo : {m.RecTurret.Val(), m.RecMissile.Val(), m.RecMissile4.Val()})
            c.Expect(ammo == -1 || (IsAmmo(ammo) && CommonDB::Ammos[static_cast<size_t>(ammo)].SlotNo <= 2),
                     at + ": recommended weapon " + N(ammo) + " is no weapon");
    }
}

void CheckADConfig(Checker& c, const CommonDB::ADConfigData& a, const std::string& at, size_t tiers) {
    c.Expect(!a.ADSystems.empty(), at + ": lists no ad system");
    for (ADSystem s : a.ADSystems) c.Expect(s != ADSystem::None, at + ": an ad system name is not defined");
    // A CountryTier is a row number in AD Country Tier, and tiers is that table's row count: with
    // 3 rows, 0 to 2 are accepted.
    c.Expect(a.CountryTier >= 0 && static_cast<size_t>(a.CountryTier) < tiers,
             at + ": CountryTier " + N(a.CountryTier) + " is no row of AD Country Tier");
    c.Expect(a.ADSystemDelay >= 0, at + ": negative ADSystemDelay");
    c.Expect(a.IntADHangarCount >= 0 && a.IntADCareerCount >= 0 && a.IntADSurvivalCount >= 0 && a.IntADOnlineCount >= 0,
             at + ": negative interstitial count");
}

// Every two-letter code of a tier row must find that row first, since the tier
// is the first row that contains the code.
void CheckTiers(Checker& c, const std::vector<std::string>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        for (size_t i = 0; i + 1 < row.size(); ++i) {
            // A code is two capitals with no letter on either side: "US,GB" yields US and GB,
            // while "USA" yields nothing. The casts to unsigned char are needed because the cctype
            // functions are undefined for negative char values.
            const bool start = i == 0 || !std::isalpha(static_cast<unsigned char>(row[i - 1]));
            const bool end = i + 2 == row.size() || !std::isalpha(static_cast<unsigned char>(row[i + 2]));
            if (!start || !end || !std::isupper(static_cast<unsigned char>(row[i])) ||
                !std::isupper(static_cast<unsigned char>(row[i + 1])))
                continue;
            const std::string code = row.substr(i, 2);
            // Searches the earlier rows for the code anywhere, not only as a separate word, to
            // mirror the containment rule: US in row 1 clashes with RUSSIA in row 0.
            for (size_t first = 0; first < r; ++first)
                if (rows[first].find(code) != std::string::npos)
                    c.Fail("AD Country Tier row " + N(r) + ": " + code + " is already matched by row " + N(first));
        }
    }
}

} // namespace

// Takes the part of each line before the first tab as the key. Trailing whitespace goes too,
// including the carriage return of Windows line ends, while leading blanks stay part of the key.
// Empty lines are dropped and duplicates merge in the set.
std::set<std::string> DbLint::ReadKeyList(std::string_view text) {
    std::set<std::string> keys;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        line = line.substr(0, line.find('\t'));
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
        if (!line.empty()) keys.emplace(line);
        pos = end + 1;
    }
    return keys;
}

// Works in fixed stages: hook, load, reread the ad sections, unhook, then check. Without knownKeys
// the text-key stage is skipped. It swaps process-wide hooks and fills shared tables, so it must
// not run while other code is using CommonDB.
DbLintReport DbLint::Check(std::string_view text, const std::optional<std::set<std::string>>& knownKeys) {
    DbLintReport report;
    Checker c(report);

    // Rows of a newer format or wrong cell counts are logged, not thrown: catch them.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info) c.Fail("load: " + std::string(line));
    });
    std::set<std::string> usedKeys;
    auto previousLookup = CommonDB::TextLookup;
    // Returns the key itself, so the load needs no translations and usedKeys learns which keys
    // were asked for. The lambda refers to local variables, so it must be replaced before Check
    // returns.
    CommonDB::TextLookup = [&](const std::string& key) {
        usedKeys.insert(key);
        return key;
    };

    bool loaded = false;
    try {
        // LoadInfo can fail by returning false or by throwing; catching the exception also lets
        // control reach the lines that remove the hooks.
        loaded = CommonDB::LoadInfo(text);
    } catch (const std::exception& e) {
        c.Fail(std::string("load: ") + e.what());
    }

    // Both ad-configuration sections must parse, whichever this build reads.
    std::map<std::string, std::vector<CommonDB::ADConfigData>> adSections;
    if (loaded) {
        // Saved because parsing the rows of both sections can overwrite it; putting it back lets
        // the later check judge the value the load itself left.
        const SafeInt spinInterval = CommonDB::SpinWheelInterval;
        for (const char* name : {"AD Config", "AD Config B4 Release"}) {
            try {
                auto section = CommonDB::DBFindSection(text, name);
                for (size_t i = 0; i < section.Rows.size(); ++i) {
                    try {
                        adSections[name].push_back(CommonDB::LoadADConfig(section.Rows[i]));
                    } catch (const std::exception& e) {
                        c.Fail(std::string(name) + " row " + N(i) + ": " + e.what());
                    }
                }
            } catch (const std::exception& e) {
                c.Fail(e.what());
            }
        }
        CommonDB::SpinWheelInterval = spinInterval;
    }

    CommonDB::TextLookup = previousLookup;
    // Removed before the table checks, so errors logged by the formulas they call, such as
    // FighterValue on an unknown id, do not land in the report as load problems.
    engine::Log::RemoveSink(sink);
    // After a failed load the tables cannot be taken as this text's contents, so checking them
    // would only add misleading problems.
    if (!loaded) return report;

    // ---- constants ----
    c.Expect(CommonDB::MinVersion <= CommonDB::RecomandedVersion, "Constants: MinVersion above RecomandedVersion");
    c.Expect(CommonDB::MinVersion <= CommonDB::AppVersion, "Constants: MinVersion " + N(CommonDB::MinVersion) +
                                                                " would force this version (" + N(CommonDB::AppVersion) + ") to upgrade");
    c.Expect(CommonDB::AvatarCount > 0, "Constants: AvatarCount must be above 0");
    c.Expect(CommonDB::DailyRewardInterval > 0, "Constants: DailyRewardInterval must be above 0");
    c.Expect(CommonDB::MaxSpeed > 0 && CommonDB::MaxHealth > 0, "Constants: MaxSpeed and MaxHealth must be above 0");
    c.Expect(CommonDB::UpgradeCostFrac.Val() > 0, "Constants: UpgradeCostFrac must be above 0");
    c.Expect(CommonDB::MMScoreUp <= CommonDB::MMScoreDown, "Constants: MMScoreUp above MMScoreDown");
    c.Expect(CommonDB::RespawnDelay > 0, "Constants: RespawnDelay must be above 0");
    c.Expect(CommonDB::GiftGold.Val() >= 0 && CommonDB::InviteRedeemGold.Val() >= 0 && CommonDB::RespawnCost.Val() >= 0,
             "Constants: negative gold or cost");
    c.Expect(CommonDB::EnergyAdd > 0, "Constants: EnergyAdd must be above 0");

    // ---- ad tiers and configurations ----
    const auto tierSection = CommonDB::DBFindSection(text, "AD Country Tier");
    const size_t tiers = tierSection.Rows.size();
    c.Expect(tiers > 0, "AD Country Tier: no tier rows");
    CheckTiers(c, tierSection.Rows);
    for (const auto& [name, rows] : adSections) {
        c.Expect(!rows.empty(), name + ": no rows");
        bool tierZero = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            CheckADConfig(c, rows[i], name + " row " + N(i), tiers);
            tierZero = tierZero || rows[i].CountryTier == 0;
        }
        // ADConfig() answers a tier that has no row with the first row of the table, so a missing
        // tier 0 would silently get another tier's settings.
        c.Expect(tierZero, name + ": no row for the default tier 0");
    }
    c.Expect(CommonDB::SpinWheelInterval.Val() > 0, "AD Config: SpinWheelInterval must be above 0");
    for (size_t i = 0; i < CommonDB::AdSystemKeys.size(); ++i)
        c.Expect(CommonDB::AdSystemKeys[i].AdSystem != ADSystem::None,
                 "AD System Keys row " + N(i) + ": the ad system name is not defined");
    for (const auto& [name, rows] : adSections)
        for (const auto& row : rows)
            for (ADSystem s : row.ADSystems) {
                bool keyed = false;
                for (const auto& k : CommonDB::AdSystemKeys) keyed = keyed || k.AdSystem == s;
                // Each network that a configuration names needs a key row. None passes here since
                // CheckADConfig has already reported it.
                c.Expect(keyed || s == ADSystem::None, name + ": " + std::string(EnumName(s)) + " has no row in AD System Keys");
            }

    // ---- fighters ----
    const auto& fighters = CommonDB::Fighters;
    c.Expect(!fighters.empty(), "Fighters: no rows");
    c.Expect(fighters.size() <= static_cast<size_t>(FighterSlots),
             "Fighters: " + N(fighters.size()) + " rows do not fit the profile's " + N(FighterSlots) + " fighter entries");
    for (size_t i = 0; i < fighters.size(); ++i) {
        const auto& f = fighters[i];
        const std::string at = "Fighters row " + N(i);
        // FighterById indexes the table by UID, so a row moved without renumbering would hand out
        // another fighter's values. The scale checks below go through the same lookup.
        c.Expect(f.UID == static_cast<int>(i), at + ": UID " + N(f.UID) + " is not the row");
        c.Expect(f.PrevFighterUID == -1 || (IsFighter(f.PrevFighterUID) && f.PrevFighterUID != f.UID),
                 at + ": PrevFighterUID " + N(f.PrevFighterUID) + " is no other fighter");
        c.Expect(f.Speed.Val() > 0 && f.Health.Val() > 0, at + ": Speed and Health must be above 0");
        c.Expect(f.FirePower.Val() >= 0 && f.Manouver.Val() >= 0, at + ": negative FirePower or Manouver");
        c.Expect(f.UpgradeCost.Val() > 0, at + ": UpgradeCost must be above 0");
        // The bars' full scales must hold the fully upgraded fighter (digit 5).
        c.Expect(CommonDB::FighterValue(f.UID, 5555, FighterValKind::Speed) <= static_cast<float>(CommonDB::MaxSpeed),
                 at + ": upgraded Speed beyond MaxSpeed");
        // Level 5555 sets every digit to 5, which FighterValue turns into 1 + 4 · 0.03 = 1.12
        // times the base: a Health of 100 needs a MaxHealth of about 112 or more.
        c.Expect(CommonDB::FighterValue(f.UID, 5555, FighterValKind::Health) <= static_cast<float>(CommonDB::MaxHealth),
                 at + ": upgraded Health beyond MaxHealth");
        c.Expect(CommonDB::FighterValue(f.UID, 5555, FighterValKind::FirePower) <= CommonDB::MaxFirePower,
                 at + ": upgraded FirePower beyond MaxFirePower");
        c.Expect(CommonDB::FighterValue(f.UID, 5555, FighterValKind::Manouver) <= CommonDB::MaxManouver,
                 at + ": upgraded Manouver beyond MaxManouver");
        // Compares with earlier rows only, so a clashing pair is reported once, on the later row.
        // Numbers must be unique since FighterByNo returns the first match and would never reach
        // the second fighter.
        for (size_t j = 0; j < i; ++j)
            c.Expect(fighters[j].No != f.No, at + ": fighter number " + N(f.No) + " used twice");
    }
    if (!fighters.empty()) c.Expect(fighters[0].Release <= CommonDB::AppVersion, "Fighters: fighter 0 (the default client's) is not released");

    // ---- ammunition ----
    const auto& ammos = CommonDB::Ammos;
    c.Expect(ammos.size() > static_cast<size_t>(CommonDB::EqMoneyId),
             "Ammo: needs rows 0.." + N(CommonDB::EqMoneyId) + " (guns, bombs, missiles, equipment)");
    c.Expect(ammos.size() <= static_cast<size_t>(AmmoSlots),
             "Ammo: " + N(ammos.size()) + " rows do not fit the profile's " + N(AmmoSlots) + " ammunition entries");
    for (size_t i = 0; i < ammos.size(); ++i) {
        const auto& a = ammos[i];
        const std::string at = "Ammo row " + N(i);
        c.Expect(a.UID == static_cast<int>(i), at + ": UID " + N(a.UID) + " is not the row");
        c.Expect(a.MinAmmo.Val() > 0, at + ": MinAmmo (the pack size) must be above 0");
        c.Expect(a.AmmoCost.Val() > 0, at + ": AmmoCost must be above 0");
        c.Expect(a.UnlockScore.Val() >= 0 && a.UnlockPrice.Val() >= 0, at + ": negative UnlockScore or UnlockPrice");
        c.Expect(a.ROF.Val() > 0 && a.ReloadDur.Val() > 0, at + ": ROF and ReloadDur must be above 0");
        c.Expect(a.Damage.Val() >= 0 && a.Damage.Val() <= CommonDB::MaxDamage, at + ": Damage outside 0..MaxDamage");
        // Waves and bots take guns 0-4, bombs 5-9 and missiles 10-14 by number.
        if (i <= 14) {
            // Five rows per slot: rows 3, 7 and 12 give slots 0, 1 and 2.
            const int slot = static_cast<int>(i) / 5;
            c.Expect(a.SlotNo == slot, at + ": SlotNo " + N(a.SlotNo) + " but rows 0-4, 5-9 and 10-14 are slots 0, 1 and 2");
            c.Expect(a.Target != TargetKind::None, at + ": a weapon needs a Target");
        } else {
            // With a SlotNo above 2, an equipment row is refused both as a mission's recommended
            // weapon and in the default client's weapon slots.
            c.Expect(a.SlotNo > 2, at + ": equipment must not fit a weapon slot");
        }
    }

    // ---- missions and operations ----
    CheckMissions(c, CommonDB::EndlessMissions, "Endless Missions");
    CheckMissions(c, CommonDB::CareerMissions, "Career Missions");
    c.Expect(CommonDB::CareerMissions.size() >= 16, "Career Missions: needs rows 0..15 (15 is the tutorial)");
    c.Expect(!CommonDB::EndlessMissions.empty(), "Endless Missions: no rows");
    if (CommonDB::EndlessMissions.size() > 15)
        c.Expect(CommonDB::EndlessMissions[15].SceneNo == CommonDB::NavySceneNo,
                 "Endless Missions row 15: its waves bring ships, so it must be on the naval level " + N(CommonDB::NavySceneNo));
    const auto& ops = CommonDB::Operations;
    c.Expect(ops.size() == 5, "Operations: needs exactly rows 0..4");
    for (size_t i = 0; i < ops.size(); ++i) {
        const std::string at = "Operations row " + N(i);
        c.Expect(ops[i].UID == static_cast<int>(i), at + ": UID " + N(ops[i].UID.Val()) + " is not the row");
        // Compares both ways: row 1 marked online fails just as row 3 marked offline does.
        c.Expect(ops[i].isOnline == (i >= 2), at + ": operations 2, 3 and 4 and only they are online");
        c.Expect(FighterNoExists(ops[i].MinFighterNo.Val()), at + ": MinFighterNo " + N(ops[i].MinFighterNo.Val()) + " is no fighter number");
    }

    // ---- leagues and the wheel ----
    const auto& leagues = CommonDB::Leagues;
    c.Expect(leagues.size() >= 2, "Leagues: needs at least two rows");
    // If the first minimum were higher, TrophyToLeague would return -1 for a player with 0
    // trophies.
    if (!leagues.empty()) c.Expect(leagues[0].MinTrophy == 0, "Leagues: the first league must start at 0 trophies");
    for (size_t i = 0; i < leagues.size(); ++i) {
        const std::string at = "Leagues row " + N(i);
        // TrophyToLeague stops at the first minimum above the trophies, so order decides the
        // result; two equal minimums would also give LeaguePercent a span of 0 to divide by.
        if (i > 0) c.Expect(leagues[i].MinTrophy > leagues[i - 1].MinTrophy.Val(), at + ": MinTrophy must rise");
        c.Expect(leagues[i].PrizeMoney.Val() > 0, at + ": PrizeMoney must be above 0");
        c.Expect(leagues[i].Category.Val() >= 0, at + ": negative Category");
    }
    const auto& wheels = CommonDB::SpinWheels;
    c.Expect(!wheels.empty(), "Spin Wheel: no rows");
    for (size_t i = 0; i < wheels.size(); ++i) {
        const std::string at = "Spin Wheel row " + N(i);
        // WheelInfo takes the first wheel whose MinLeague reaches the player's league, so a wheel
        // placed after an equal or higher one could never be picked by that test.
        if (i > 0) c.Expect(wheels[i].MinLeague > wheels[i - 1].MinLeague, at + ": MinLeague must rise");
        c.Expect(wheels[i].MinLeague >= 0 && static_cast<size_t>(wheels[i].MinLeague) < leagues.size(),
                 at + ": MinLeague " + N(wheels[i].MinLeague) + " is no league");
        for (size_t k = 0; k < CommonDB::SpinWheelData::SWSections; ++k) {
            // -2 and -1 are prizes that are not ammunition; a kind of 0 or more is an ammunition
            // UID.
            const int kind = wheels[i].WheelKind[k].Val();
            c.Expect(kind == -2 || kind == -1 || IsAmmo(kind), at + " section " + N(k) + ": kind " + N(kind) + " is no prize");
            c.Expect(wheels[i].WheelReward[k].Val() > 0, at + " section " + N(k) + ": reward must be above 0");
        }
    }

    // ---- difficulty, money, tips, games, ground units ----
    const auto& diffs = CommonDB::Diffs;
    c.Expect(diffs.size() >= 9, "Difficulty: needs rows 0..8");
    for (size_t i = 0; i < diffs.size(); ++i) {
        const std::string at = "Difficulty row " + N(i);
        // Evaluate raises its input to P: an input of 0 gives infinity with a negative P, and 1
        // instead of 0 with a P of 0.
        c.Expect(diffs[i].P.Val() > 0, at + ": P must be above 0 (x^P at x = 0)");
        // Evaluate tests ClampMin first and ClampMax only otherwise. With the bounds reversed, say
        // 5 and 3, a raw 4 would become 5 and a raw 6 would become 3.
        c.Expect(diffs[i].ClampMin.Val() <= diffs[i].ClampMax.Val(), at + ": ClampMin above ClampMax");
    }
    const auto& money = CommonDB::ExMoneyItems;
    c.Expect(money.size() >= 3, "Money: the shop shows three offers");
    for (size_t i = 0; i < money.size(); ++i) {
        const std::string at = "Money row " + N(i);
        c.Expect(money[i].GoldAmount.Val() > 0 && money[i].MoneyAmount.Val() > 0, at + ": amounts must be above 0");
        c.Expect(money[i].InitGoldAmount.Val() >= money[i].GoldAmount.Val(), at + ": the struck-through price is below the price");
    }
    c.Expect(!CommonDB::TipOfTheDays.empty(), "Tip Of The Day: no rows");
    for (size_t i = 0; i < CommonDB::OurGames.size(); ++i)
        c.Expect(CommonDB::OurGames[i].Prize.Val() >= 0, "Our Games row " + N(i) + ": negative Prize");
    const auto& ground = CommonDB::GroundUnits;
    c.Expect(ground.size() >= 5, "Ground Units: needs rows 0..4 (3 the small ship, 4 the big ship)");
    for (size_t i = 0; i < ground.size(); ++i)
        c.Expect(ground[i].UID == static_cast<int>(i), "Ground Units row " + N(i) + ": UID " + N(ground[i].UID) + " is not the row");

    // ---- the default client ----
    {
        std::vector<std::string> cells;
        std::string_view row = CommonDB::DefaultUserRow;
        size_t start = 0;
        // Each cell is stored before the test for a missing comma, so the last one is kept: "a,b,"
        // gives three cells, and an empty row gives one empty cell.
        while (true) {
            size_t comma = row.find(',', start);
            std::string_view cell = row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            while (!cell.empty() && std::isspace(static_cast<unsigned char>(cell.front()))) cell.remove_prefix(1);
            while (!cell.empty() && std::isspace(static_cast<unsigned char>(cell.back()))) cell.remove_suffix(1);
            cells.emplace_back(cell);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (cells.size() != 12) {
            c.Fail("Default Client: needs 12 cells, has " + N(cells.size()));
        } else {
            // v keeps the cell numbers as its indexes, so v[0], the name key, stays unused. A cell
            // that does not parse becomes 0, but the values are judged only if all eleven parsed.
            std::vector<int> v(12, 0);
            bool ints = true;
            for (size_t i = 1; i < 12; ++i) {
                auto parsed = engine::InvariantText::ParseInt(cells[i]);
                ints = ints && parsed.has_value();
                v[i] = parsed.value_or(0);
            }
            c.Expect(!cells[0].empty(), "Default Client: no name key");
            // RandomClientName looks this cell up at run time, so the key is added by hand rather
            // than left to the load.
            usedKeys.insert(cells[0]);
            if (!ints) {
                c.Fail("Default Client: cells 1..11 must be integers");
            } else {
                auto slotFits = [&](int uid, int slot) {
                    return IsAmmo(uid) && CommonDB::Ammos[static_cast<size_t>(uid)].SlotNo == slot;
                };
                c.Expect(slotFits(v[5], 0), "Default Client: slot_0 " + N(v[5]) + " is no gun");
                c.Expect(slotFits(v[6], 1), "Default Client: slot_1 " + N(v[6]) + " is no bomb");
                // Only the missile slot may be empty, written as -1; gun and bomb are required.
                c.Expect(v[7] == -1 || slotFits(v[7], 2), "Default Client: slot_2 " + N(v[7]) + " is no missile");
                // Cells 5 to 7 are the slots tested above, where -1 can be legal, so the sign test
                // leaves them out.
                for (size_t i = 1; i < 12; ++i)
                    if (i < 5 || i > 7) c.Expect(v[i] >= 0, "Default Client: cell " + N(i) + " must not be negative");
            }
        }
    }

    // ---- text keys ----
    if (knownKeys) {
        // Descriptions are added whether or not the load looked them up; the set keeps one of
        // each.
        for (const auto& m : CommonDB::EndlessMissions) usedKeys.insert(m.Description);
        for (const auto& m : CommonDB::CareerMissions) usedKeys.insert(m.Description);
        // Walking a set reports each missing key once, in sorted order, however many rows use it.
        for (const auto& key : usedKeys)
            c.Expect(knownKeys->count(key) > 0, "text key '" + key + "' has no entry in the key list");
    }
    return report;
}
