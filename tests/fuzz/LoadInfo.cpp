// Fuzz target: any text through the common database loader. A bad text may
// only fail with CommonDBError; a text that loads must leave tables that the
// formulas and the lint read without crashing.
#include "core/CommonDB.h"
#include "core/DbLint.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetPrint(false);
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool loaded = false;
    try {
        loaded = CommonDB::LoadInfo(text);
    } catch (const CommonDBError&) {
    }
    if (!loaded) return 0;

    // The formulas over whatever the tables now hold.
    const int probe = size > 0 ? static_cast<int>(data[0]) * 37 - 1000 : 0;
    for (int trophy : {-1, 0, probe, 100000}) {
        (void)CommonDB::TrophyToLeague(trophy);
        (void)CommonDB::LeaguePercent(trophy);
        int kind = 0, reward = 0;
        CommonDB::WheelInfo(trophy & 15, trophy, kind, reward);
    }
    for (size_t l = 0; l <= CommonDB::Leagues.size(); ++l)
        for (int day = 0; day < 5; ++day) {
            int reward = 0;
            bool isGold = false;
            CommonDB::DailyReward(static_cast<int>(l), day, reward, isGold);
        }
    for (size_t f = 0; f <= CommonDB::Fighters.size(); ++f) {
        (void)CommonDB::FighterValue(static_cast<int>(f), 5555, FighterValKind::Health);
        (void)CommonDB::FighterUpgradeCost(static_cast<int>(f), 5, FighterValKind::Speed);
        (void)CommonDB::ValidFighterNo(static_cast<int>(f));
    }
    for (const auto& d : CommonDB::Diffs) (void)d.Evaluate(static_cast<float>(probe));
    (void)CommonDB::ADConfig();
    (void)CommonDB::GoldToXP(probe);
    (void)CommonDB::XPtoLevel(probe * 1000);
    (void)CommonDB::LevelPercent(probe);
    (void)CommonDB::RandomClientName();
    (void)DbLint::Check(text);
    return 0;
}
