// Parsing of the common database text into the CommonDB tables.
#include "core/CommonDB.h"

#include "engine/Files.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace {

using engine::InvariantText;

// A fixed set that ignores the locale, and plain comparisons that hold for negative char values
// too, so the bytes of a multi-byte UTF-8 character never count as blank. Because '\r' is in the
// set, a file with Windows line ends still parses: a last cell read as "5\r" trims to "5".
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Only moves the ends of the view, so nothing is copied and the result points into the caller's
// text. A text of blanks alone comes out empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A cell's text for an error message, cut short so a huge cell cannot flood the log.
std::string Quote(std::string_view cell) {
    // Counted in bytes: a cell of 40 is quoted whole, one of 41 shows its first 40 and then "...".
    constexpr size_t kMax = 40;
    std::string q = "'";
    q += cell.substr(0, kMax);
    if (cell.size() > kMax) q += "...";
    q += "'";
    return q;
}

/// The cells of one row: split at every comma, each trimmed. `record` names the
/// record type in log lines and errors.
class Cells {
public:
    // Empty cells are kept, because every parser addresses cells by position: "1,,3" gives "1", ""
    // and "3", and a trailing comma adds an empty last cell. An empty row still has one cell, the
    // empty one. There is no quoting, so a comma can never be part of a cell.
    Cells(std::string_view row, const char* record) : m_record(record) {
        size_t start = 0;
        while (true) {
            size_t comma = row.find(',', start);
            // The text after the last comma has no comma to end it, so it is stored here before
            // the loop stops.
            if (comma == std::string_view::npos) {
                m_cells.push_back(Trim(row.substr(start)));
                break;
            }
            m_cells.push_back(Trim(row.substr(start, comma - start)));
            start = comma + 1;
        }
    }

    size_t Count() const { return m_cells.size(); }

    // The one checked way to a cell; the typed readers below all go through it. A row that is too
    // short therefore ends in a CommonDBError naming the record and the index, not in a read past
    // the vector.
    std::string_view At(size_t i) const {
        if (i >= m_cells.size())
            throw CommonDBError(std::string(m_record) + ": missing cell " + std::to_string(i) + " (the row has " +
                                std::to_string(m_cells.size()) + ")");
        return m_cells[i];
    }
    // Int, Float and Bool share one pattern: a cell that does not parse goes to Bad, which never
    // returns, so the optional holds a value when it is dereferenced. An empty cell gets no
    // default here; it is up to the InvariantText parser whether it is accepted.
    int Int(size_t i) const {
        auto v = InvariantText::ParseInt(At(i));
        if (!v) Bad(i, "an integer");
        return *v;
    }
    float Float(size_t i) const {
        auto v = InvariantText::ParseFloat(At(i));
        if (!v) Bad(i, "a number");
        return *v;
    }
    bool Bool(size_t i) const {
        auto v = InvariantText::ParseBool(At(i));
        if (!v) Bad(i, "True or False");
        return *v;
    }
    std::string Text(size_t i) const { return std::string(At(i)); }
    // The key is resolved while loading and the record stores the resulting text, so setting
    // another TextLookup later does not change tables that are already loaded.
    std::string Key(size_t i) const { return CommonDB::LookUp(Text(i)); }
    /// An enumeration cell: a name that is not defined keeps `fallback`.
    template <typename E>
    E Enum(size_t i, E fallback, std::optional<E> (*parse)(std::string_view)) const {
        // The fallback covers only a name that parse does not know. A cell missing from the row
        // still throws, because At runs first.
        return parse(At(i)).value_or(fallback);
    }
    /// Logs "<record>: Newer Version on Server" when the row has more than n cells.
    void MoreThan(size_t n) const {
        // Extra cells only warn, so columns appended at the end of a row do not stop a game that
        // does not know them. Callers pass the highest index they read plus one. Too few cells
        // never get this far, since reading them has already thrown.
        if (m_cells.size() > n) engine::Log::Warning(std::string(m_record) + ": Newer Version on Server");
    }

private:
    // Reads m_cells[i] unchecked, which holds because the callers have already passed the same
    // index through At.
    [[noreturn]] void Bad(size_t i, const char* what) const {
        throw CommonDBError(std::string(m_record) + ": cell " + std::to_string(i) + " " + Quote(m_cells[i]) +
                            " is not " + what);
    }

    const char* m_record;
    // Views into the row given to the constructor, so that row must outlive this object. The
    // parsers keep to this by making Cells a local and copying text out through Text or Key.
    std::vector<std::string_view> m_cells;
};

// Returns a reference into the section. In ParseAll the section is a temporary that lives until
// the end of the full expression, so the row must be used or copied in that same statement; a
// named reference to it would dangle.
const std::string& FirstRow(const CommonDB::SectionData& section, std::string_view name) {
    if (section.Rows.empty()) throw CommonDBError("Section: " + std::string(name) + " has no row");
    return section.Rows.front();
}

/// Every row of a section through parse, with the row number in any error.
template <typename T, typename F>
std::vector<T> ParseRows(const CommonDB::SectionData& section, std::string_view name, F parse) {
    // Rows collect in a local vector and the caller assigns it only when all have parsed, so one
    // bad row leaves the target table untouched. Side effects of parse, such as MoneyPerGold, are
    // not held back this way.
    std::vector<T> out;
    out.reserve(section.Rows.size());
    for (size_t i = 0; i < section.Rows.size(); ++i) {
        try {
            out.push_back(parse(section.Rows[i]));
        } catch (const CommonDBError& e) {
            // Puts the section and the row in front of the cell's own message, for example
            // "Fighters row 2: FighterData: cell 3 'abc' is not a number". Rows count from 0 after
            // the title line.
            throw CommonDBError(std::string(name) + " row " + std::to_string(i) + ": " + e.what());
        }
    }
    return out;
}

// Cells are read by fixed position, 0 to 10, hence MoreThan(11). Inserting a column in the middle
// of the text would shift every later field, so new columns belong at the end; the other row
// parsers work the same way.
CommonDB::FighterData ParseFighter(const std::string& row) {
    Cells c(row, "FighterData");
    CommonDB::FighterData d;
    d.UID = c.Int(0);
    d.Name = c.Key(1);
    d.Speed = c.Float(2);
    d.Health = c.Float(3);
    d.FirePower = c.Float(4);
    d.Manouver = c.Float(5);
    d.BuyWithGold = c.Bool(6);
    d.UpgradeCost = c.Int(7);
    d.No = c.Int(8);
    d.Release = c.Int(9);
    d.PrevFighterUID = c.Int(10);
    c.MoreThan(11);
    return d;
}

CommonDB::AmmoData ParseAmmo(const std::string& row) {
    Cells c(row, "AmmoData");
    CommonDB::AmmoData d;
    d.UID = c.Int(0);
    d.Name = c.Key(1);
    d.Description = c.Key(2);
    d.SprNo = c.Int(3);
    d.UnlockScore = c.Int(4);
    d.UnlockPrice = c.Int(5);
    d.MinAmmo = c.Int(6);
    d.BuyWithGold = c.Bool(7);
    d.AmmoCost = c.Int(8);
    d.Damage = c.Float(9);
    d.ROF = c.Float(10);
    d.ReloadDur = c.Float(11);
    d.SlotNo = c.Int(12);
    // An unknown target name gives None and the load goes on, unlike a bad number, which fails it.
    d.Target = c.Enum(13, TargetKind::None, ParseTargetKind);
    c.MoreThan(14);
    return d;
}

// Serves both the endless and the career table. The cell order is not the field order: Weather
// comes from cell 12 and RecFighterUID from 13, after the turret and missile cells 9 to 11.
CommonDB::MissionData ParseMission(const std::string& row) {
    Cells c(row, "MissionData");
    CommonDB::MissionData d;
    d.UID = c.Int(0);
    d.Name = c.Key(1);
    d.Score = c.Int(2);
    d.Cost = c.Int(3);
    d.Prize = c.Int(4);
    d.Description = c.Text(5);
    d.SceneNo = c.Int(6);
    d.Weather = c.Enum(12, WeatherCondition::Sunny, ParseWeatherCondition);
    d.Stars = c.Float(7);
    d.MinFighterUID = c.Int(8);
    d.RecFighterUID = c.Int(13);
    d.RecTurret = c.Int(9);
    d.RecMissile = c.Int(10);
    d.RecMissile4 = c.Int(11);
    c.MoreThan(14);
    return d;
}

CommonDB::GroundUnitData ParseGroundUnit(const std::string& row) {
    Cells c(row, "GroundUnitData");
    CommonDB::GroundUnitData d;
    d.UID = c.Int(0);
    d.Name = c.Key(1);
    d.SprNo = c.Int(2);
    d.Skin = c.Int(3);
    c.MoreThan(4);
    return d;
}

// Cell 0 is not read, so its content is never checked; the fields start at cell 1.
CommonDB::LeagueData ParseLeague(const std::string& row) {
    Cells c(row, "LeagueData");
    CommonDB::LeagueData d;
    d.Name = c.Key(1);
    d.Category = c.Int(2);
    d.MinTrophy = c.Int(3);
    d.PrizeMoney = c.Int(4);
    c.MoreThan(5);
    return d;
}

CommonDB::OperationData ParseOperation(const std::string& row) {
    Cells c(row, "OperationData");
    CommonDB::OperationData d;
    d.UID = c.Int(0);
    d.Name = c.Key(1);
    d.Description = c.Key(2);
    d.MinFighterNo = c.Int(3);
    d.isOnline = c.Bool(4);
    c.MoreThan(5);
    return d;
}

CommonDB::SpinWheelData ParseSpinWheel(const std::string& row) {
    Cells c(row, "SpinWheelData");
    CommonDB::SpinWheelData d;
    d.MinLeague = c.Int(0);
    // After MinLeague the cells come in kind and reward pairs: section 0 uses cells 1 and 2,
    // section 11 uses 23 and 24. With 12 sections a full row has 1 + 2 * 12 = 25 cells.
    for (size_t k = 0; k < CommonDB::SpinWheelData::SWSections; ++k) {
        d.WheelKind[k] = c.Int(1 + 2 * k);
        d.WheelReward[k] = c.Int(2 + 2 * k);
    }
    c.MoreThan(1 + 2 * CommonDB::SpinWheelData::SWSections);
    return d;
}

// Cell 0 is skipped here too, and the description is kept as written instead of being looked up.
CommonDB::DiffData ParseDiff(const std::string& row) {
    Cells c(row, "DiffData");
    CommonDB::DiffData d;
    d.Description = c.Text(1);
    d.ClampMin = c.Float(2);
    d.ClampMax = c.Float(3);
    d.A = c.Float(4);
    d.B = c.Float(5);
    d.P = c.Float(6);
    c.MoreThan(7);
    return d;
}

// Besides building the record this sets the shared MoneyPerGold. Rows are parsed from top to
// bottom, so the last one with a gold price wins; if no row has one, the earlier value stays. Both
// amounts become float before the division, so 1500 money for 1000 gold gives 1.5 and not 1.
CommonDB::ExMoneyData ParseExMoney(const std::string& row) {
    Cells c(row, "ExMoneyData");
    CommonDB::ExMoneyData d;
    d.Title = c.Key(1);
    d.Description = c.Key(2);
    d.MoneyAmount = c.Int(3);
    d.GoldAmount = c.Int(4);
    d.InitGoldAmount = c.Int(5);
    c.MoreThan(6);
    // An offer that costs no gold says nothing about what gold is worth (and
    // would make it infinite): the rows before it decide.
    if (d.GoldAmount.Val() > 0)
        CommonDB::MoneyPerGold = static_cast<float>(d.MoneyAmount.Val()) / static_cast<float>(d.GoldAmount.Val());
    return d;
}

CommonDB::OurGameData ParseOurGame(const std::string& row) {
    Cells c(row, "OurGameData");
    CommonDB::OurGameData d;
    d.Name = c.Key(0);
    d.Bundle = c.Text(1);
    d.ImagePath = c.Text(2);
    d.Prize = c.Int(3);
    c.MoreThan(4);
    return d;
}

// The ids are taken as plain text: an empty cell is accepted, but all six cells must be present.
CommonDB::ADSystemData ParseADSystemKeys(const std::string& row) {
    Cells c(row, "ADSystemData");
    CommonDB::ADSystemData d;
    d.AdSystem = c.Enum(0, ADSystem::None, ParseADSystem);
    d.Key = c.Text(1);
    d.RewardVideo = c.Text(2);
    d.Skippable = c.Text(3);
    d.Banner = c.Text(4);
    d.Interstitial = c.Text(5);
    c.MoreThan(6);
    return d;
}

/// Every table and setting that a load replaces, as references.
auto LoadedState() {
    using D = CommonDB;
    // LoadInfo saves and restores exactly what is listed here, so a new static that a load writes
    // must be added, or a failed load would leave its new value behind. LoadDBState is left out
    // because it counts over all attempts.
    return std::tie(D::Fighters, D::Ammos, D::CareerMissions, D::EndlessMissions, D::Operations, D::Leagues,
                    D::SpinWheels, D::Diffs, D::ExMoneyItems, D::OurGames, D::AdConfigs, D::AdSystemKeys,
                    D::TipOfTheDays, D::GroundUnits,
                    // "Constants"
                    D::GameName, D::MinVersion, D::RecomandedVersion, D::BundleID, D::TelegramChannelID,
                    D::InstagramID, D::GiftCode, D::GiftGold, D::GiftChannel, D::TelegramSupportID, D::MaxInviteCount,
                    D::InviteRedeemGold, D::RespawnDelay, D::RespawnCost, D::EnergyAdd, D::AvatarCount,
                    D::DailyRewardInterval, D::MMScoreUp, D::MMScoreDown, D::MaxSpeed, D::MaxHealth,
                    D::UpgradeCostFrac, D::ReleaseVersion,
                    // "Misssion Params"
                    D::MoneyPerScore, D::MoneyToMissilePerScore, D::ScorePerDamage, D::ScorePerKill,
                    D::DifficultyMltplyr, D::DifficultyPower, D::DifficultyHealthMltplyr, D::DifficultyMissileMltplyr,
                    D::OnlineScoreMltplyr,
                    // the other sections
                    D::OneSignalId, D::OneSignalTags, D::FireBaseTags, D::DefaultUserRow, D::MoneyPerGold,
                    D::SpinWheelInterval, D::ADCountryTier);
}

/// A copy of every value LoadedState refers to.
template <typename... T> std::tuple<std::remove_cvref_t<T>...> CopyOf(const std::tuple<T&...>& refs) {
    // Converting a tuple of references to a tuple of values copies each element, so the result no
    // longer follows the statics.
    return refs;
}

std::vector<std::string> AllCells(const std::string& row) {
    Cells c(row, "Tags");
    std::vector<std::string> out;
    for (size_t i = 0; i < c.Count(); ++i) out.push_back(c.Text(i));
    return out;
}

} // namespace

std::string CommonDB::LookUp(const std::string& key) { return TextLookup ? TextLookup(key) : key; }

CommonDB::SectionData CommonDB::DBFindSection(std::string_view text, std::string_view name) {
    // Counted before the search, so a section that is not found counts as well: a first load that
    // fails on its second section leaves 2.
    ++LoadDBState;
    engine::Log::Info("Loading Section: " + std::string(name));

    // The header: a whole line that is exactly "#" + name.
    size_t pos = 0;
    size_t bodyStart = std::string_view::npos;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // The whole line is compared, not just its beginning, so looking for "AD Config" cannot
        // stop at "#AD Config B4 Release". The first matching line wins.
        if (line.size() == name.size() + 1 && line.front() == '#' && line.substr(1) == name) {
            // A header on the very last line, with no line break after it, gives an empty body and
            // no rows, not the "Not Founded" error.
            bodyStart = end < text.size() ? end + 1 : text.size();
            break;
        }
        if (end == text.size()) break;
        pos = end + 1;
    }
    if (bodyStart == std::string_view::npos) throw CommonDBError("Section: " + std::string(name) + " Not Founded!");

    // The body: up to the next line that starts with '#', empty lines dropped.
    std::string body;
    for (pos = bodyStart; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Any line starting with '#' ends the body, whatever follows the sign, so no row can begin
        // with that character.
        if (!line.empty() && line.front() == '#') break;
        if (!line.empty()) {
            if (!body.empty()) body += '\n';
            body += line;
        }
        pos = end + 1;
    }

    SectionData section;
    section.Data = std::string(Trim(body));
    // The first line holds the column titles.
    std::string_view data = section.Data;
    size_t nl = data.find('\n');
    // Each pass drops the line in front, the titles first, and stores the one after it:
    // "a,b\n1,2\n3,4" gives "1,2" and "3,4". For the last line nl is npos and substr takes the
    // rest. A body with only titles never enters the loop and has no rows.
    while (nl != std::string_view::npos) {
        data.remove_prefix(nl + 1);
        nl = data.find('\n');
        section.Rows.emplace_back(Trim(data.substr(0, nl)));
    }
    return section;
}

// Writes straight into the shared settings cell by cell, so a bad cell leaves those before it
// already changed; LoadInfo undoes that.
void CommonDB::LoadConstants(const std::string& row) {
    Cells c(row, "Constants");
    GameName = c.Key(0);
    MinVersion = c.Int(1);
    RecomandedVersion = c.Int(2);
    BundleID = c.Text(3);
    TelegramChannelID = c.Text(4);
    InstagramID = c.Text(5);
    GiftCode = c.Text(6);
    GiftGold = c.Int(7);
    GiftChannel = c.Text(8);
    TelegramSupportID = c.Text(9);
    MaxInviteCount = c.Int(10);
    InviteRedeemGold = c.Int(11);
    RespawnDelay = c.Float(12);
    RespawnCost = c.Int(13);
    EnergyAdd = c.Float(14);
    AvatarCount = c.Int(15);
    DailyRewardInterval = c.Int(16);
    MMScoreUp = c.Int(17);
    MMScoreDown = c.Int(18);
    MaxSpeed = c.Int(19);
    MaxHealth = c.Int(20);
    UpgradeCostFrac = c.Float(21);
    ReleaseVersion = c.Int(22);
    // Reading cell 22 has already thrown for a shorter row, so this warns only about surplus
    // cells.
    if (c.Count() != 23) engine::Log::Warning("Load Constant Data Problem");
}

void CommonDB::LoadMissionParams(const std::string& row) {
    Cells c(row, "MissionParams");
    MoneyPerScore = c.Float(0);
    MoneyToMissilePerScore = c.Float(1);
    ScorePerDamage = c.Float(2);
    ScorePerKill = c.Float(3);
    DifficultyMltplyr = c.Float(4);
    DifficultyPower = c.Float(5);
    DifficultyHealthMltplyr = c.Float(6);
    DifficultyMissileMltplyr = c.Float(7);
    OnlineScoreMltplyr = c.Float(8);
    if (c.Count() != 9) engine::Log::Warning("Mission Params Problem");
}

void CommonDB::LoadPushNotif(const std::string& row) {
    Cells c(row, "LoadPushNotif");
    OneSignalId = c.Text(0);
    c.MoreThan(1);
}

// Takes however many cells the row has, so the number of tags is up to the text.
void CommonDB::LoadOneSignalTags(const std::string& row) { OneSignalTags = AllCells(row); }

void CommonDB::LoadFireBaseTags(const std::string& row) { FireBaseTags = AllCells(row); }

// The tier is the position of the first row containing CountryCode, counted from 0 without the
// title line, so the order of the rows matters. CountryCode must be set before the load.
void CommonDB::LoadADTiers(const std::vector<std::string>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].find(CountryCode) != std::string::npos) {
            ADCountryTier = static_cast<int>(i);
            engine::Log::Info(engine::Format("AD Tier Founded : {0}", {engine::Arg(ADCountryTier)}));
            return;
        }
    }
    ADCountryTier = 0;
    engine::Log::Info(engine::Format("AD Tier Not Founded; Default Tier is Used : {0}", {engine::Arg(ADCountryTier)}));
}

// The row has variable length: a count n, then n networks, then nine fixed cells. With n = 2 the
// networks are cells 1 and 2, ExclusiveAd is cell 3 and IntADOnlineCount is cell 11, so a full row
// has n + 10 = 12 cells.
CommonDB::ADConfigData CommonDB::LoadADConfig(const std::string& row) {
    Cells c(row, "ADConfigData");
    ADConfigData d;
    const int count = c.Int(0);
    // Has to come before the cast to size_t, which would turn -1 into a huge count.
    if (count < 0) throw CommonDBError("ADConfigData: cell 0 " + Quote(c.At(0)) + " is a negative count");
    const size_t n = static_cast<size_t>(count);
    (void)c.At(n + 9); // every cell must be there before the list is sized
    d.ADSystems.reserve(n);
    // An unknown network name is stored as None and keeps its place in the list.
    for (size_t i = 1; i <= n; ++i) d.ADSystems.push_back(c.Enum(i, ADSystem::None, ParseADSystem));
    d.ExclusiveAd = c.Bool(n + 1);
    // Not part of the record: each row overwrites this shared setting, so the last row decides.
    SpinWheelInterval = c.Int(n + 2);
    d.ADSystemDelay = c.Float(n + 3);
    d.IntADSystem = c.Enum(n + 4, ADSystem::None, ParseADSystem);
    d.IntADHangarCount = c.Int(n + 5);
    d.CountryTier = c.Int(n + 6);
    d.IntADCareerCount = c.Int(n + 7);
    d.IntADSurvivalCount = c.Int(n + 8);
    d.IntADOnlineCount = c.Int(n + 9);
    c.MoreThan(n + 10);
    return d;
}

// Depends on ReleaseVersion, so LoadConstants must have run on the same text. With AppVersion 10,
// a ReleaseVersion of 9 picks "AD Config B4 Release"; 10 or more picks "AD Config".
const char* CommonDB::ADConfigSectionName() {
    // A build newer than the release in the stores (one in review) uses its own set-up.
    return ReleaseVersion < AppVersion ? "AD Config B4 Release" : "AD Config";
}

bool CommonDB::LoadInfo(std::string_view text) {
    // The game goes on with the tables it has when a text fails half way: a
    // table of the new text beside one of the old would mix two versions.
    auto previous = CopyOf(LoadedState());
    // Catches everything, not just CommonDBError, so an exception from TextLookup or a failed
    // allocation also restores the old tables.
    try {
        ParseAll(text);
    } catch (...) {
        // LoadedState returns references, so assigning to the temporary tuple writes through to
        // the statics. The saved values are moved, as they are not needed again.
        LoadedState() = std::move(previous);
        throw;
    }
    return true;
}

// Keeps no copy of the old state, so a throw leaves the sections already read in place; LoadInfo
// is the entry that restores them. Sections are found by name, so their order in the text does not
// matter, but the order of some calls here does.
void CommonDB::ParseAll(std::string_view text) {
    // A byte-order mark is encoding, not text; an editor may add one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // Stays first, because the choice of the ad section below uses the ReleaseVersion it sets.
    LoadConstants(FirstRow(DBFindSection(text, "Constants"), "Constants"));
    LoadADTiers(DBFindSection(text, "AD Country Tier").Rows);
    LoadPushNotif(FirstRow(DBFindSection(text, "OneSignal"), "OneSignal"));
    LoadOneSignalTags(FirstRow(DBFindSection(text, "OneSignal Tags"), "OneSignal Tags"));
    LoadFireBaseTags(FirstRow(DBFindSection(text, "FireBase Tags"), "FireBase Tags"));
    const char* adSection = ADConfigSectionName();
    AdConfigs = ParseRows<ADConfigData>(DBFindSection(text, adSection), adSection, LoadADConfig);
    AdSystemKeys = ParseRows<ADSystemData>(DBFindSection(text, "AD System Keys"), "AD System Keys", ParseADSystemKeys);
    OurGames = ParseRows<OurGameData>(DBFindSection(text, "Our Games"), "Our Games", ParseOurGame);
    // The section name is matched letter for letter, so this spelling must stay the same as the
    // header in the text.
    LoadMissionParams(FirstRow(DBFindSection(text, "Misssion Params"), "Misssion Params"));
    DefaultUserRow = FirstRow(DBFindSection(text, "Default Client"), "Default Client");
    SpinWheels = ParseRows<SpinWheelData>(DBFindSection(text, "Spin Wheel"), "Spin Wheel", ParseSpinWheel);
    Diffs = ParseRows<DiffData>(DBFindSection(text, "Difficulty"), "Difficulty", ParseDiff);
    // LookUp gets the whole row, not split into cells, so a tip may contain commas.
    TipOfTheDays = ParseRows<std::string>(DBFindSection(text, "Tip Of The Day"), "Tip Of The Day", LookUp);
    ExMoneyItems = ParseRows<ExMoneyData>(DBFindSection(text, "Money"), "Money", ParseExMoney);
    Leagues = ParseRows<LeagueData>(DBFindSection(text, "Leagues"), "Leagues", ParseLeague);
    Operations = ParseRows<OperationData>(DBFindSection(text, "Operations"), "Operations", ParseOperation);
    EndlessMissions = ParseRows<MissionData>(DBFindSection(text, "Endless Missions"), "Endless Missions", ParseMission);
    CareerMissions = ParseRows<MissionData>(DBFindSection(text, "Career Missions"), "Career Missions", ParseMission);
    Fighters = ParseRows<FighterData>(DBFindSection(text, "Fighters"), "Fighters", ParseFighter);
    Ammos = ParseRows<AmmoData>(DBFindSection(text, "Ammo"), "Ammo", ParseAmmo);
    GroundUnits = ParseRows<GroundUnitData>(DBFindSection(text, "Ground Units"), "Ground Units", ParseGroundUnit);
}

std::string CommonDB::LocalPath() { return engine::Files::PersistentDataPath() + "/commondb.dat"; }

// The "{0}" is left in the returned path, so a caller must fill it in before opening a file.
std::string CommonDB::LocalDicPath() { return engine::Files::PersistentDataPath() + "/Dic{0}.txt"; }

std::optional<std::string> CommonDB::BuiltInText() { return engine::Files::ReadData(BuiltInFile); }
