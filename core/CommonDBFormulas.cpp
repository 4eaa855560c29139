// Progression and economy formulas. Every screen and economy operation goes
// through these, so each is exact to the float: arithmetic is 32-bit float
// unless noted, "round" is half to even, every other float-to-int truncates.
#include "core/CommonDB.h"

#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <cmath>
#include <cstdint>

namespace {

/// Truncation toward zero that is defined for every float: NaN gives 0 and
/// values beyond the int range saturate.
int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(v);
}

// Half to even means 2.5 gives 2 and 3.5 gives 4; std::round would shift results by one on such
// halves.
int Round(float v) { return engine::RoundToIntHalfEven(static_cast<double>(v)); }

// Wrap-around int arithmetic, as the game's 32-bit sums behave.
int WrapAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
// The detour through uint32_t matters because signed overflow is undefined in C++; unsigned
// subtraction is modulo 2^32, so INT32_MIN minus 1 becomes INT32_MAX.
int WrapSub(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int WrapMul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// The id is the row index in Fighters, not the fighter number that FighterByNo looks for. A bad id
// is logged here, so callers only test for null.
const CommonDB::FighterData* FighterById(int fighterId) {
    if (fighterId < 0 || static_cast<size_t>(fighterId) >= CommonDB::Fighters.size()) {
        engine::Log::Error("Unknown Fighter ID : " + std::to_string(fighterId));
        return nullptr;
    }
    return &CommonDB::Fighters[static_cast<size_t>(fighterId)];
}

const CommonDB::FighterData* FighterByNo(int fighterNo) {
    for (const auto& f : CommonDB::Fighters)
        if (f.No == fighterNo) return &f;
    return nullptr;
}

} // namespace

// Computes A + B·input^P and holds it within ClampMin..ClampMax. With A 1, B 2, P 2 and input 3
// the raw value is 19; a ClampMax of 10 cuts it to 10.
float CommonDB::DiffData::Evaluate(float input) const {
    float v = A.Val() + B.Val() * std::pow(input, P.Val());
    if (v < ClampMin.Val())
        v = ClampMin.Val();
    else if (v > ClampMax.Val())
        v = ClampMax.Val();
    return v;
}

// ---- fighters ------------------------------------------------------------------

int CommonDB::FighterNo2ID(int fighterNo) {
    if (const FighterData* f = FighterByNo(fighterNo)) return f->UID;
    engine::Log::Error("Unknown Fighter No : " + std::to_string(fighterNo));
    return -1;
}

// Tries the given number, then each higher one, until a fighter released for this AppVersion turns
// up. If numbers 0..5 exist and 3 and 4 are not released, 3 leads to 5. The search ends at the row
// count.
int CommonDB::ValidFighterNo(int fighterNo) {
    for (int no = fighterNo; no >= 0 && static_cast<size_t>(no) < Fighters.size(); ++no) {
        const FighterData* f = FighterByNo(no);
        if (f && f->Release <= AppVersion) return no;
    }
    engine::Log::Error("Unknown Fighter No : " + std::to_string(fighterNo));
    return -1;
}

// A level packs one decimal digit per statistic, thousands first: 1234 means Speed 1, Health 2,
// FirePower 3 and Manouver 4. All has no digit and gives 0.
int CommonDB::FighterLvl(int Level, FighterValKind valKind) {
    switch (valKind) {
    case FighterValKind::Speed: return Level % 10000 / 1000;
    case FighterValKind::Health: return Level % 1000 / 100;
    case FighterValKind::FirePower: return Level % 100 / 10;
    case FighterValKind::Manouver: return Level % 10;
    case FighterValKind::All: break;
    }
    return 0;
}

float CommonDB::FighterValue(int fighterId, int Level, FighterValKind valKind) {
    if (valKind == FighterValKind::All) return 0;
    const FighterData* f = FighterById(fighterId);
    if (!f) return 0;
    float base = 0;
    switch (valKind) {
    case FighterValKind::Speed: base = f->Speed.Val(); break;
    case FighterValKind::Health: base = f->Health.Val(); break;
    case FighterValKind::FirePower: base = f->FirePower.Val(); break;
    case FighterValKind::Manouver: base = f->Manouver.Val(); break;
    case FighterValKind::All: break;
    }
    const int digit = FighterLvl(Level, valKind);
    // Digit 1 is the plain base value and each further step adds 3 % of the base, not compounded.
    return base * (1.0f + static_cast<float>(digit - 1) * 0.03f);
}

int CommonDB::FighterUpgradeCost(int fighterId, int toKindLvl, FighterValKind valKind) {
    (void)valKind; // every statistic costs the same
    const FighterData* f = FighterById(fighterId);
    if (!f) return 0;
    // The product wraps as an int before the fraction is applied in float. Cost 100 to level 3
    // gives 200, and a fraction of 0.5 makes it 100; a target level of 1 costs nothing.
    const int product = WrapMul(f->UpgradeCost.Val(), WrapSub(toKindLvl, 1));
    return Round(UpgradeCostFrac.Val() * static_cast<float>(product));
}

// ---- leagues ---------------------------------------------------------------------

int CommonDB::TrophyToLeague(int trophy) {
    if (trophy < 0) return 0;
    // Relies on rising MinTrophy rows: with 0, 100 and 300, 150 trophies stop at row 2 and give
    // league 1. The result is -1 when the table is empty or its first league starts above the
    // trophies.
    for (size_t k = 0; k < Leagues.size(); ++k)
        if (Leagues[k].MinTrophy > trophy) return static_cast<int>(k) - 1;
    return static_cast<int>(Leagues.size()) - 1;
}

float CommonDB::LeaguePercent(int trophy) {
    const int count = static_cast<int>(Leagues.size());
    int k = TrophyToLeague(trophy);
    // The last league has no successor, so it is measured by the span before it and can exceed 1:
    // with minimums 0, 100 and 300, 400 trophies give (400 - 100) / 200 = 1.5.
    if (k > count - 2) k = count - 2;
    // Below the first league, or fewer than two leagues: no span to measure.
    if (k < 0) return 0;
    const int low = Leagues[static_cast<size_t>(k)].MinTrophy.Val();
    const int high = Leagues[static_cast<size_t>(k) + 1].MinTrophy.Val();
    return static_cast<float>(WrapSub(trophy, low)) / static_cast<float>(WrapSub(high, low));
}

// ---- experience ------------------------------------------------------------------

int CommonDB::XPtoLevel(int xp) {
    // In floats, as the game has always done: from about 1.36 M xp on, the
    // rounding of 100·xp and of the sum moves some levels by one, and a huge xp
    // never wraps around.
    const float s = 625.0f + 100.0f * static_cast<float>(xp);
    // 0.02f widened to double is 0.019999999552965164, a hair below 0.02: an xp
    // exactly on a boundary stays on the lower level.
    return TruncToInt(0.5 + std::sqrt(static_cast<double>(s)) * static_cast<double>(0.02f));
}

int CommonDB::LevelToXP(int lvl) {
    // 25·lvl·(lvl - 1) is the xp where a level starts: 0, 50 and 150 for levels 1, 2 and 3. It
    // inverts XPtoLevel, so the two must change together.
    return TruncToInt(static_cast<float>(lvl) * 25.0f * static_cast<float>(WrapSub(lvl, 1)));
}

// At xp 100 the level is 2, which runs from 50 to 150, so the result is 0.5. An xp of exactly 50
// still counts to level 1 and gives 1.0.
float CommonDB::LevelPercent(int xp) {
    const int level = XPtoLevel(xp);
    const int from = LevelToXP(level);
    const int to = LevelToXP(WrapAdd(level, 1));
    return static_cast<float>(WrapSub(xp, from)) / static_cast<float>(WrapSub(to, from));
}

float CommonDB::LevelBarFill(float percent) {
    // std::clamp would pass a NaN through; xp 0 gives 0/0.
    if (std::isnan(percent) || percent < 0.01f) return 0.01f;
    if (percent > 1.0f) return 1.0f;
    return percent;
}

int CommonDB::GoldToXP(int gold) {
    // Without a money value of gold (no "Money" rows) gold earns no experience.
    if (!(MoneyPerGold > 0) || std::isinf(MoneyPerGold)) return 0;
    // Rounds up, so part of a point counts as a whole one: 10 gold at a MoneyPerGold of 4 is 2.5
    // and earns 3 xp.
    return TruncToInt(std::ceil(static_cast<float>(gold) / MoneyPerGold));
}

int CommonDB::MoneyToXP(int money) { return money; }

// ---- rewards ---------------------------------------------------------------------

void CommonDB::DailyReward(int leagueNo, int rewardDay, int& reward, bool& isGold) {
    reward = 0;
    isGold = false;
    if (leagueNo < 0 || static_cast<size_t>(leagueNo) >= Leagues.size()) {
        engine::Log::Error("DailyReward: Unknown League No : " + std::to_string(leagueNo));
        return;
    }
    const float prize = static_cast<float>(Leagues[static_cast<size_t>(leagueNo)].PrizeMoney.Val());
    const int r = Round((1.0f + static_cast<float>(rewardDay) * 0.5f) * prize);
    if (rewardDay == 4) {
        // Day 4 pays three times the prize, turned into gold at 100 to 1 and rounded to a multiple
        // of 5: a prize of 1100 gives r = 3300, then 33 / 5 = 6.6, rounded to 7, so 35 gold.
        reward = WrapMul(Round(static_cast<float>(r) / 100.0f / 5.0f), 5);
        isGold = true;
    } else {
        reward = r;
    }
}

void CommonDB::WheelInfo(int sec, int trophy, int& kind, int& reward) {
    kind = 0;
    reward = 0;
    if (SpinWheels.empty() || sec < 0 || sec >= SpinWheelData::SWSections) {
        engine::Log::Error("WheelInfo: no wheel section " + std::to_string(sec));
        return;
    }
    const int league = TrophyToLeague(trophy);
    const SpinWheelData* wheel = &SpinWheels.back();
    // MinLeague works as an upper bound here: the first wheel whose MinLeague is at least the
    // player's league wins, so the row order matters. With 0, 3 and 6, league 2 takes the second
    // wheel and league 7 keeps the last.
    for (const auto& w : SpinWheels) {
        if (w.MinLeague >= league) {
            wheel = &w;
            break;
        }
    }
    kind = wheel->WheelKind[static_cast<size_t>(sec)].Val();
    reward = wheel->WheelReward[static_cast<size_t>(sec)].Val();
}

// ---- energy ----------------------------------------------------------------------

int CommonDB::EnergyCapacity(int xp) {
    (void)xp;
    return 8;
}

int CommonDB::EnergyCurrentAmount(int energyTime, int now) {
    // One point accrues per EnergyRecharge since energyTime: 1500 elapsed at 600 each is 2.5, so 2
    // points. The cap of 8 must match EnergyCapacity.
    float points = static_cast<float>(WrapSub(now, energyTime)) / static_cast<float>(EnergyRecharge);
    if (points > 8.0f) points = 8.0f;
    return TruncToInt(points);
}

// ---- ammunition ------------------------------------------------------------------

CommonDB::ItemCondition CommonDB::AmmoCondition(int ammoId, int trophy, int unlocked) {
    if (ammoId < 0 || static_cast<size_t>(ammoId) >= Ammos.size()) {
        engine::Log::Error("AmmoCondition: Unknown Ammo ID : " + std::to_string(ammoId));
        return ItemCondition::Locked;
    }
    if (trophy < Ammos[static_cast<size_t>(ammoId)].UnlockScore.Val() && unlocked == 0) return ItemCondition::Locked;
    return ItemCondition::Ready;
}

// ---- ads and names ---------------------------------------------------------------

CommonDB::ADConfigData CommonDB::ADConfig() {
    for (const auto& c : AdConfigs)
        if (c.CountryTier == ADCountryTier) return c;
    if (!AdConfigs.empty()) return AdConfigs.front();
    return ADConfigData{};
}

std::string CommonDB::RandomClientName() { return RandomClientName(engine::Random::Menu()); }

std::string CommonDB::RandomClientName(engine::RandomSource& random) {
    std::string_view row = DefaultUserRow;
    // The first cell is a text key, not a name, so it goes through LookUp below. Without a comma
    // the whole row is taken.
    std::string_view first = row.substr(0, row.find(','));
    while (!first.empty() && (first.front() == ' ' || first.front() == '\t')) first.remove_prefix(1);
    while (!first.empty() && (first.back() == ' ' || first.back() == '\t' || first.back() == '\r')) first.remove_suffix(1);
    const std::string name = LookUp(std::string(first));
    return engine::Format("{0} {1}", {engine::Arg(name), engine::Arg(random.Range(1000, 9998))});
}
