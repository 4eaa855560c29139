/*
 * Turns the common database into caps per operation and holds profile writes against them.
 * RulesFromCommonDB fills the caps from the loaded CommonDB, OperationsSince turns the time since
 * the last write into a number of operations, and CheckProfileWrite multiplies the caps by that
 * number. A key that breaks its rule is taken out of the sent values and returned as a Refusal,
 * while the other keys stay. The checks compare with the stored profile only, so the order of the
 * sent keys does not matter.
 */
#include "server/EconomyRules.h"

#include "core/CommonDB.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace server {

namespace {

// nearbyint follows the current rounding mode; under the default one ties go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int64_t RoundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

/// The integer cell `index` of a comma-separated row; 0 when it is missing or no number.
int64_t Cell(std::string_view row, int index) {
    for (int i = 0; i < index; ++i) {
        const size_t comma = row.find(',');
        if (comma == std::string_view::npos) return 0;
        row.remove_prefix(comma + 1);
    }
    // from_chars skips no blanks, so the cell is cut at its comma and trimmed in front first.
    // Index 2 of "a,5, 70" drops "a," and "5,", then reads 70.
    row = row.substr(0, row.find(','));
    while (!row.empty() && (row.front() == ' ' || row.front() == '\t')) row.remove_prefix(1);
    int64_t v = 0;
    std::from_chars(row.data(), row.data() + row.size(), v);
    return v;
}

// The result points into `values` and is valid only as long as that entry is. A null `values`, as
// for a new record, finds nothing.
const ProfileValue* Find(const ProfileValues* values, std::string_view key) {
    if (!values) return nullptr;
    for (const auto& [k, v] : *values)
        if (key == k->Name) return &v;
    return nullptr;
}

// A value of another type counts as absent, the same as a missing key.
std::optional<int64_t> IntOf(const ProfileValues* values, std::string_view key) {
    const ProfileValue* v = Find(values, key);
    if (!v) return std::nullopt;
    if (const auto* n = std::get_if<int64_t>(v)) return *n;
    return std::nullopt;
}

/// The ammunition units of each record of an "ammo_data" list (the lists are already normalised).
std::vector<int64_t> AmmoUnits(std::string_view list) {
    // A record without an 'A' still adds a 0, so positions in the result match positions in the
    // list: "A30,x;y" gives 30 and 0.
    std::vector<int64_t> units;
    while (!list.empty()) {
        const size_t semi = list.find(';');
        std::string_view record = list.substr(0, semi);
        int64_t a = 0;
        if (const size_t at = record.find('A'); at != std::string_view::npos) {
            std::string_view digits = record.substr(at + 1);
            digits = digits.substr(0, digits.find(','));
            std::from_chars(digits.data(), digits.data() + digits.size(), a);
        }
        units.push_back(a);
        if (semi == std::string_view::npos) break;
        list.remove_prefix(semi + 1);
    }
    return units;
}

// tolower is undefined for negative values, hence the unsigned char parameter.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// With 60 seconds per operation and at most 50, a write after 59 seconds may carry 1, after 150
// seconds 3, and from 2940 seconds on 50. An unknown time or a step of zero or less gives the full
// maximum.
int64_t OperationsSince(const EconomyRules& rules, int64_t elapsedSeconds) {
    if (elapsedSeconds < 0 || rules.SecondsPerOperation <= 0) return rules.MaxOperations;
    return std::clamp<int64_t>(1 + elapsedSeconds / rules.SecondsPerOperation, 1, rules.MaxOperations);
}

// The last threshold reached wins, which is right only while Leagues is in rising order. A trophy
// count equal to a threshold reaches that league.
int64_t LeagueCategory(const EconomyRules& rules, int64_t trophy) {
    int64_t category = 0;
    for (const auto& [minTrophy, cat] : rules.Leagues)
        if (trophy >= minTrophy) category = cat;
    return category;
}

// Each cap is the maximum over the sources that can pay that currency, not their sum, because it
// stands for one operation. The result is a snapshot: it must be built again after CommonDB is
// reloaded.
EconomyRules RulesFromCommonDB(int64_t largestMissionScore) {
    using DB = CommonDB;
    EconomyRules r;
    r.Known = !DB::Leagues.empty() && !DB::Ammos.empty();
    const int64_t score = largestMissionScore;
    r.InviteGold = DB::InviteRedeemGold.Val();
    r.GiftCode = Lower(DB::GiftCode);
    r.MoneyPerGold = DB::MoneyPerGold;

    // The mission's money multiplier at its largest: online, career stars or the endless prize.
    double multiplier = std::max(1.0, static_cast<double>(DB::OnlineScoreMltplyr.Val()));
    for (const auto& m : DB::CareerMissions) multiplier = std::max(multiplier, static_cast<double>(m.Stars));
    // A prize of 20 leaves the multiplier at 1, and one of 270 makes it 1 + 250 * 0.004 = 2.
    for (const auto& m : DB::EndlessMissions)
        multiplier = std::max(multiplier, 1 + static_cast<double>(m.Prize.Val() - 20) * 0.004);
    int64_t prize = 0;
    for (const auto& l : DB::Leagues) prize = std::max<int64_t>(prize, l.PrizeMoney.Val());
    // Twice for the money booster, and a victory's league prize on top.
    r.Money = 2 * RoundHalfEven(multiplier * static_cast<double>(score) * DB::MoneyPerScore) + prize;
    for (const auto& offer : DB::ExMoneyItems) r.Money = std::max<int64_t>(r.Money, offer.MoneyAmount.Val());

    r.Gold = std::max<int64_t>(DB::GiftGold.Val(), r.InviteGold);
    // DailyReward reports the amount and its currency through its last two arguments, and `gold`
    // selects which of the two caps the amount may raise.
    for (size_t league = 0; league < DB::Leagues.size(); ++league)
        for (int day = 0; day <= 4; ++day) {
            int reward = 0;
            bool gold = false;
            DB::DailyReward(static_cast<int>(league), day, reward, gold);
            (gold ? r.Gold : r.Money) = std::max<int64_t>(gold ? r.Gold : r.Money, reward);
        }
    for (const auto& wheel : DB::SpinWheels)
        for (size_t i = 0; i < wheel.WheelKind.size(); ++i) {
            const int kind = wheel.WheelKind[i].Val();
            const int64_t amount = wheel.WheelReward[i].Val();
            // Kind -2 pays gold and -1 pays money; every other kind is counted as ammunition.
            if (kind == -2) r.Gold = std::max(r.Gold, amount);
            else if (kind == -1) r.Money = std::max(r.Money, amount);
            else r.Ammo = std::max(r.Ammo, amount);
        }

    // The order is taken over as it stands, and LeagueCategory depends on it rising.
    for (const auto& l : DB::Leagues) r.Leagues.emplace_back(l.MinTrophy.Val(), l.Category.Val());
    r.Trophy = score;
    // Every wave needs a kill, and the weakest fighter's kill scores the least.
    int64_t weakest = 0;
    // Zero in `weakest` means none found yet, so fighters whose kill would score nothing are
    // skipped; they would also make the division below fail.
    for (const auto& f : DB::Fighters) {
        const int64_t health = static_cast<int64_t>(std::ceil(DB::ScorePerKill * static_cast<float>(f.Health.Val())));
        if (health > 0 && (weakest == 0 || health < weakest)) weakest = health;
    }
    // With a score of 20000 and a weakest kill of 50 points the cap is 400 waves. Without a usable
    // fighter each point counts as one wave.
    r.Wave = weakest > 0 ? std::max<int64_t>(1, score / weakest) : score;

    for (const auto& a : DB::Ammos) {
        // One cap serves all kinds, so it follows the kind that yields the most units, by purchase
        // or by the mission's score.
        r.Ammo = std::max<int64_t>(r.Ammo, kLargestPurchasePacks * a.MinAmmo.Val());
        // For kinds bought with gold the money is first turned into gold. If 1000 money is earned,
        // one gold is worth 10, a pack costs 5 gold and holds 100 units, that makes 100 gold, 20
        // packs and 2000 units.
        const double g = a.BuyWithGold ? DB::MoneyPerGold : 1.0;
        if (a.AmmoCost.Val() > 0 && g > 0)
            r.Ammo = std::max(r.Ammo, RoundHalfEven(DB::MoneyToMissilePerScore * static_cast<double>(score) /
                                                   a.AmmoCost.Val() / g * a.MinAmmo.Val()));
    }

    // "Default Client": Name, Trophy, Money, Gold, XP, ...
    const std::string_view start = DB::DefaultUserRow;
    r.StartTrophy = Cell(start, 1);
    r.StartMoney = Cell(start, 2);
    r.StartGold = Cell(start, 3);
    r.StartXp = Cell(start, 4);
    return r;
}

// `stored` is only read; `sent` shrinks by the refused keys, so the caller should store `sent`
// only after this returns.
std::vector<Refusal> CheckProfileWrite(const EconomyRules& rules, const ProfileValues* stored, ProfileValues& sent,
                                       int64_t operations) {
    std::vector<Refusal> refused;
    if (!rules.Known) return refused;
    const int64_t n = std::max<int64_t>(1, operations);
    // A key missing from an existing record counts from 0; only a new record counts from the
    // starting profile.
    auto base = [&](std::string_view key, int64_t start) { return IntOf(stored, key).value_or(stored ? 0 : start); };
    const int64_t goldBase = base("gold", rules.StartGold), moneyBase = base("money", rules.StartMoney);

    auto check = [&](const ProfileKey& key, const ProfileValue& value) -> std::string {
        const std::string_view name = key.Name;
        // Null for values that are not integers. The integer rules below dereference it unchecked,
        // so those keys must already carry an int64_t.
        const int64_t* v = std::get_if<int64_t>(&value);
        // Only growth is limited, so spending or losing always passes. From 100 with a cap of 50
        // and 3 operations, values up to 250 are accepted.
        auto growth = [&](int64_t from, int64_t cap) -> std::string {
            if (*v - from <= cap * n) return {};
            return "grew by " + std::to_string(*v - from) + ", more than the " + std::to_string(cap * n) + " of " +
                   std::to_string(n) + " operation(s)";
        };
        if (name == "gold" || name == "money") {
            if (*v < 0) return "negative balance " + std::to_string(*v);
            return growth(name == "gold" ? goldBase : moneyBase, name == "gold" ? rules.Gold : rules.Money);
        }
        if (name == "trophy") return growth(base("trophy", rules.StartTrophy), rules.Trophy);
        if (name == "wave") return growth(base("wave", 0), rules.Wave);
        if (name == "mm_score") {
            // This score is bounded in both directions: from 5, with a cap of 1 and 3 operations,
            // 2 to 8 pass.
            const int64_t from = base("mm_score", 0);
            if (std::llabs(*v - from) <= rules.MmScore * n) return {};
            return "moved by " + std::to_string(*v - from) + ", more than " + std::to_string(rules.MmScore * n);
        }
        if (name == "xp") {
            // Experience comes only from spending: at most every coin held and paid in meanwhile.
            const double gold = static_cast<double>(std::max<int64_t>(0, goldBase) + rules.Gold * n);
            const int64_t fromGold = rules.MoneyPerGold > 0 ? static_cast<int64_t>(std::ceil(gold / rules.MoneyPerGold)) : 0;
            const int64_t cap = std::max<int64_t>(0, moneyBase) + rules.Money * n + fromGold;
            const int64_t from = base("xp", rules.StartXp);
            if (*v - from <= cap) return {};
            return "grew by " + std::to_string(*v - from) + ", more than the " + std::to_string(cap) +
                   " all the held and earned currency buys";
        }
        if (name == "inv_redeem") {
            const ProfileValue* was = Find(stored, "inv_redeem");
            // A missing flag counts as false, so a new record may send false but not true.
            const bool before = was && std::get_if<bool>(was) && std::get<bool>(*was);
            if (std::get<bool>(value) == before) return {};
            return "only a redeemed invite changes it";
        }
        if (name == "gift_code") {
            const std::string& code = std::get<std::string>(value);
            const ProfileValue* was = Find(stored, "gift_code");
            // The stored code stays acceptable even if the database has since changed its gift
            // code.
            if (code.empty() || (was && std::get<std::string>(*was) == code) || code == rules.GiftCode) return {};
            return "not the gift code";
        }
        if (name == "ammo_data") {
            const std::vector<int64_t> now = AmmoUnits(std::get<std::string>(value));
            const ProfileValue* was = Find(stored, "ammo_data");
            const std::vector<int64_t> before = was ? AmmoUnits(std::get<std::string>(*was)) : std::vector<int64_t>{};
            // Kinds are compared by position, and one beyond the stored list counts from 0. The
            // first kind over its cap refuses the whole list, since the list is a single key.
            for (size_t i = 0; i < now.size(); ++i) {
                const int64_t from = i < before.size() ? before[i] : 0;
                // A new record starts from the starting stock, which one purchase's worth covers.
                if (now[i] - from > rules.Ammo * n)
                    return "ammunition " + std::to_string(i) + " grew by " + std::to_string(now[i] - from) +
                           ", more than the " + std::to_string(rules.Ammo * n) + " of " + std::to_string(n) +
                           " operation(s)";
            }
        }
        // Keys without a rule here pass.
        return {};
    };

    for (auto it = sent.begin(); it != sent.end();) {
        std::string why = check(*it->first, it->second);
        if (why.empty()) {
            ++it;
            continue;
        }
        // The name is copied before the erase, which invalidates `it`; erase then returns the next
        // entry to check.
        refused.push_back({it->first->Name, std::move(why)});
        it = sent.erase(it);
    }
    return refused;
}

} // namespace server
