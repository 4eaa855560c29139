// Common database commands: lint a file, load one with the loader's log lines,
// run the start-up loader against the persistent folder, evaluate a formula.
#include "app/tool/Tool.h"

#include "core/CommonDB.h"
#include "core/DbLint.h"
#include "engine/Files.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

using engine::InvariantText;

// An unresolvable path and an unreadable file both come back as nullopt, so callers report the two
// alike. The path is made absolute first because the engine would look for a relative one in the
// persistent folder.
std::optional<std::string> ReadFile(const std::string& path) {
    // Relative paths are taken from the working directory, not the persistent folder.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return std::nullopt;
    return engine::Files::ReadText(absolute.string());
}

/// Prints every log line to stdout (instead of stderr) while it lives.
class PrintLog {
public:
    // Normal printing goes off before the sink is added, so a line is not shown twice. The
    // destructor undoes the two steps in reverse order and turns printing on whatever its state
    // was before, so this should not be nested inside a stretch that wants printing off.
    PrintLog() {
        engine::Log::SetPrint(false);
        // The level's numeric value picks the prefix, so the table must keep the order and size of
        // LogLevel. The line is a string_view with no promised terminator, hence the explicit
        // length in the format.
        m_sink = engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
            static const char* kPrefix[] = {"", "warning: ", "error: "};
            std::printf("%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(line.size()), line.data());
        });
    }
    ~PrintLog() {
        engine::Log::RemoveSink(m_sink);
        engine::Log::SetPrint(true);
    }

private:
    // The id AddSink gave out; the destructor needs it to remove this sink and no other.
    int m_sink;
};

// Returns 1 when the file was read but has problems, and 0 when it passes. Bad usage and
// unreadable files go through tool::Fail instead.
int DbLintCommand(tool::Args& args) {
    // Options are taken out first, so that the count below sees just the positional arguments.
    auto keysPath = tool::TakeOption(args, "--keys");
    if (args.size() != 1) return tool::Fail("usage: db-lint FILE [--keys KEYLIST]");
    auto text = ReadFile(args[0]);
    if (!text) return tool::Fail("cannot read " + args[0]);
    // Stays empty without --keys, which lets DbLint::Check tell "no key list given" from a list
    // that holds no keys.
    std::optional<std::set<std::string>> keys;
    if (keysPath) {
        auto keyText = ReadFile(*keysPath);
        if (!keyText) return tool::Fail("cannot read " + *keysPath);
        keys = DbLint::ReadKeyList(*keyText);
    }
    // Printing is off during the check so that the findings appear once, from the report below,
    // each with the file name in front.
    engine::Log::SetPrint(false);
    DbLintReport report = DbLint::Check(*text, keys);
    engine::Log::SetPrint(true);
    for (const auto& problem : report.Problems) std::printf("%s: %s\n", args[0].c_str(), problem.c_str());
    if (!report.Ok()) {
        std::printf("db-lint: %zu problem(s)\n", report.Problems.size());
        return 1;
    }
    std::printf("db-lint: %s passes\n", args[0].c_str());
    return 0;
}

int DbLoadCommand(tool::Args& args) {
    if (args.size() != 1) return tool::Fail("usage: db-load FILE");
    auto text = ReadFile(args[0]);
    if (!text) return tool::Fail("cannot read " + args[0]);
    // Created after the file has been read and kept to the end of the function, so the lines
    // logged during the load reach stdout ahead of the result, also when the load throws.
    PrintLog print;
    try {
        CommonDB::LoadInfo(*text);
    } catch (const std::exception& e) {
        std::printf("LoadInfo failed: %s\n", e.what());
        return 1;
    }
    std::printf("LoadInfo: True\n");
    return 0;
}

// There is no default label, so a compiler with switch warnings on can point out a source added
// later. None, and any value outside the enum, falls through to "none".
const char* SourceName(CommonDB::DBSource s) {
    switch (s) {
    case CommonDB::DBSource::Downloaded: return "downloaded";
    case CommonDB::DBSource::Cached: return "cached";
    case CommonDB::DBSource::BuiltIn: return "built-in";
    case CommonDB::DBSource::None: break;
    }
    return "none";
}

// Runs the start-up choice between database copies and reports which one won. The exit code is 1
// only when the loader ends with no source at all.
int DbStartupCommand(tool::Args& args) {
    auto download = tool::TakeOption(args, "--download");
    // Nothing here takes --root, though the usage line names it, so it must already be out of args
    // when this runs.
    if (!args.empty()) return tool::Fail("usage: db-startup [--download FILE] [--root DIR]");
    // Left empty without --download, which is how LoadCommonDB is told that there is no downloaded
    // text. A file that was named but cannot be read stops the command rather than counting as no
    // download.
    std::optional<std::string> downloaded;
    if (download) {
        downloaded = ReadFile(*download);
        if (!downloaded) return tool::Fail("cannot read " + *download);
    }
    PrintLog print;
    CommonDB::DBSource source = CommonDB::LoadCommonDB(downloaded);
    std::printf("db-startup: loaded the %s copy; cache %s\n", SourceName(source), CommonDB::LocalPath().c_str());
    return source == CommonDB::DBSource::None ? 1 : 0;
}

// ---- formula ----

std::optional<FighterValKind> ParseKind(const std::string& s) {
    // Names are matched exactly, case included: "Speed" is found, "speed" is not and then fails as
    // a number too.
    static const std::map<std::string, FighterValKind> kKinds{{"All", FighterValKind::All},
                                                              {"Speed", FighterValKind::Speed},
                                                              {"Health", FighterValKind::Health},
                                                              {"FirePower", FighterValKind::FirePower},
                                                              {"Manouver", FighterValKind::Manouver}};
    if (auto it = kKinds.find(s); it != kKinds.end()) return it->second;
    // Also accepts the enum's number. "3" is cast to the enum, while "4" and "-2" are out of range
    // and give nullopt. The limits must follow the enum if it gains values.
    if (auto v = InvariantText::ParseInt(s); v && *v >= -1 && *v <= 3) return static_cast<FighterValKind>(*v);
    return std::nullopt;
}

// One row of the formula table. The args text is shown in the usage line and is also searched for
// the word KIND, count is the number of arguments after the formula's name, and run gets them as
// parsed. The three must agree: a function that reads a[1] needs a count of at least 2.
struct Formula {
    const char* args;
    size_t count;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they use
    // comes in through the two parameters or from CommonDB.
    std::string (*run)(const std::vector<int>& ints, FighterValKind kind);
};

// Both helpers give text, so that all table functions share one return type. Floats go through
// InvariantText, as they do when arguments are parsed.
std::string F(float v) { return InvariantText::FloatToString(v); }
std::string I(int v) { return std::to_string(v); }

// Built on the first call and shared by later ones, so references and iterators into it stay good
// for the life of the program. Being a sorted map, it gives the usage text its alphabetical order.
const std::map<std::string, Formula>& Formulas() {
    using K = FighterValKind;
    // KIND has to be the last word of an args text, because FormulaCommand reads only the last
    // argument as a kind. The other words are integers, handed over in the order written.
    static const std::map<std::string, Formula> kFormulas{
        {"FighterNo2ID", {"fighterNo", 1, [](const std::vector<int>& a, K) { return I(CommonDB::FighterNo2ID(a[0])); }}},
        {"ValidFighterNo", {"fighterNo", 1, [](const std::vector<int>& a, K) { return I(CommonDB::ValidFighterNo(a[0])); }}},
        {"FighterLvl", {"Level KIND", 2, [](const std::vector<int>& a, K k) { return I(CommonDB::FighterLvl(a[0], k)); }}},
        {"FighterValue", {"fighterId Level KIND", 3,
                          [](const std::vector<int>& a, K k) { return F(CommonDB::FighterValue(a[0], a[1], k)); }}},
        {"FighterUpgradeCost", {"fighterId toKindLvl KIND", 3,
                                [](const std::vector<int>& a, K k) { return I(CommonDB::FighterUpgradeCost(a[0], a[1], k)); }}},
        {"TrophyToLeague", {"trophy", 1, [](const std::vector<int>& a, K) { return I(CommonDB::TrophyToLeague(a[0])); }}},
        {"LeaguePercent", {"trophy", 1, [](const std::vector<int>& a, K) { return F(CommonDB::LeaguePercent(a[0])); }}},
        {"XPtoLevel", {"xp", 1, [](const std::vector<int>& a, K) { return I(CommonDB::XPtoLevel(a[0])); }}},
        {"LevelToXP", {"lvl", 1, [](const std::vector<int>& a, K) { return I(CommonDB::LevelToXP(a[0])); }}},
        {"LevelPercent", {"xp", 1, [](const std::vector<int>& a, K) { return F(CommonDB::LevelPercent(a[0])); }}},
        {"LevelBarFill", {"xp", 1,
                          [](const std::vector<int>& a, K) { return F(CommonDB::LevelBarFill(CommonDB::LevelPercent(a[0]))); }}},
        {"GoldToXP", {"gold", 1, [](const std::vector<int>& a, K) { return I(CommonDB::GoldToXP(a[0])); }}},
        {"MoneyToXP", {"money", 1, [](const std::vector<int>& a, K) { return I(CommonDB::MoneyToXP(a[0])); }}},
        {"DailyReward", {"leagueNo rewardDay", 2,
                         [](const std::vector<int>& a, K) {
                             // The reward and its currency come back through reference parameters;
                             // the flag picks the word printed, so 50 with the flag set reads "50
                             // gold".
                             int reward = 0;
                             bool isGold = false;
                             CommonDB::DailyReward(a[0], a[1], reward, isGold);
                             return I(reward) + (isGold ? " gold" : " money");
                         }}},
        {"WheelInfo", {"sec trophy", 2,
                       [](const std::vector<int>& a, K) {
                           // Both results are output parameters, joined here into one line.
                           int kind = 0, reward = 0;
                           CommonDB::WheelInfo(a[0], a[1], kind, reward);
                           return "kind " + I(kind) + " reward " + I(reward);
                       }}},
        {"EnergyCapacity", {"xp", 1, [](const std::vector<int>& a, K) { return I(CommonDB::EnergyCapacity(a[0])); }}},
        {"EnergyCurrentAmount", {"energyTime now", 2,
                                 [](const std::vector<int>& a, K) { return I(CommonDB::EnergyCurrentAmount(a[0], a[1])); }}},
        {"AmmoCondition", {"ammoId trophy unlocked", 3,
                           [](const std::vector<int>& a, K) {
                               // Anything other than Locked is printed as "Ready". The third
                               // integer is passed on as the unlocked argument as it was typed.
                               return std::string(CommonDB::AmmoCondition(a[0], a[1], a[2]) == ItemCondition::Locked ? "Locked"
                                                                                                                  : "Ready");
                           }}},
        {"RandomClientName", {"", 0, [](const std::vector<int>&, K) { return CommonDB::RandomClientName(); }}},
        {"MoneyPerGold", {"", 0, [](const std::vector<int>&, K) { return F(CommonDB::MoneyPerGold); }}},
    };
    return kFormulas;
}

// Loads a database first, then handles the two special names, then looks the name up in the table.
// The database is loaded before the name is checked, so a load failure is reported ahead of an
// unknown formula.
int FormulaCommand(tool::Args& args) {
    auto dbPath = tool::TakeOption(args, "--db");
    auto country = tool::TakeOption(args, "--country");
    // Evaluate and ADConfig are added to the list by hand because they do not fit the table: one
    // takes a decimal number, the other prints several fields.
    if (args.empty()) {
        std::string names;
        for (const auto& [name, f] : Formulas()) names += "\n  " + name + " " + f.args;
        names += "\n  Evaluate diffRow x\n  ADConfig";
        return tool::Fail("usage: formula NAME ARGS... [--db FILE] [--country CC]; formulas:" + names);
    }
    // Both sides give an optional text, so the one test below covers an unreadable --db file and
    // an absent built-in database.
    auto text = dbPath ? ReadFile(*dbPath) : CommonDB::BuiltInText();
    if (!text) return tool::Fail("cannot read the common database");
    // Set before the load, so that the loader and the formulas after it work with the same
    // country.
    if (country) CommonDB::CountryCode = *country;
    // The loader's lines are kept away from the result. Printing has to be restored on both ways
    // out, in the handler and after the try block.
    engine::Log::SetPrint(false);
    try {
        CommonDB::LoadInfo(*text);
    } catch (const std::exception& e) {
        engine::Log::SetPrint(true);
        return tool::Fail(std::string("LoadInfo failed: ") + e.what());
    }
    engine::Log::SetPrint(true);

    const std::string name = args[0];
    if (name == "Evaluate") {
        if (args.size() != 3) return tool::Fail("usage: formula Evaluate diffRow x");
        auto row = InvariantText::ParseInt(args[1]);
        auto x = InvariantText::ParseFloat(args[2]);
        // The tests run from left to right: the parses are checked before their values are used,
        // and a negative row is refused before the cast to an unsigned type. With 5 rows, 0 to 4
        // are accepted and 5 is not.
        if (!row || !x || *row < 0 || static_cast<size_t>(*row) >= CommonDB::Diffs.size())
            return tool::Fail("Evaluate: no such row or x");
        std::printf("%s\n", F(CommonDB::Diffs[static_cast<size_t>(*row)].Evaluate(*x)).c_str());
        return 0;
    }
    if (name == "ADConfig") {
        CommonDB::ADConfigData c = CommonDB::ADConfig();
        std::string systems;
        // The comma goes in front of each name but the first, so an empty list prints as nothing
        // and no comma trails.
        for (ADSystem s : c.ADSystems) systems += std::string(systems.empty() ? "" : ",") + std::string(EnumName(s));
        std::printf("tier %d: %s exclusive %s delay %s interstitial %s\n", c.CountryTier, systems.c_str(),
                    c.ExclusiveAd ? "True" : "False", F(c.ADSystemDelay).c_str(), std::string(EnumName(c.IntADSystem)).c_str());
        return 0;
    }
    auto it = Formulas().find(name);
    if (it == Formulas().end()) return tool::Fail("unknown formula " + name);
    const Formula& f = it->second;
    // The extra one is the formula's own name in args[0]. This check is also what lets the table
    // functions index their integers without testing the size.
    if (args.size() != f.count + 1) return tool::Fail("usage: formula " + name + " " + f.args);
    std::vector<int> ints;
    // Formulas without a KIND argument are still passed this value; their functions leave the
    // parameter unnamed.
    FighterValKind kind = FighterValKind::All;
    for (size_t i = 1; i < args.size(); ++i) {
        // True only for the last argument of a formula whose args text contains KIND.
        const bool isKind = std::string(f.args).find("KIND") != std::string::npos && i == args.size() - 1;
        if (isKind) {
            auto k = ParseKind(args[i]);
            if (!k) return tool::Fail("not a FighterValKind: " + args[i]);
            kind = *k;
            // A placeholder keeps the integers lined up with the arguments. "FighterValue 2 5
            // Speed" gives the integers 2, 5, 0 and the kind Speed, and the function reads just
            // the first two integers.
            ints.push_back(0);
            continue;
        }
        auto v = InvariantText::ParseInt(args[i]);
        if (!v) return tool::Fail("not an integer: " + args[i]);
        ints.push_back(*v);
    }
    std::printf("%s\n", f.run(ints, kind).c_str());
    return 0;
}

// These objects do their work in their constructors, during static initialisation, so nothing in
// this file calls the commands. A new command needs its own Registrar with a name, a help line and
// a handler.
const tool::Registrar kLint({"db-lint", "db-lint FILE [--keys KEYLIST]   check a common database file", DbLintCommand});
const tool::Registrar kLoad({"db-load", "db-load FILE   load a common database file, printing the loader's log", DbLoadCommand});
const tool::Registrar kStartup({"db-startup", "db-startup [--download FILE]   run the start-up loader on the persistent folder",
                                DbStartupCommand});
const tool::Registrar kFormula({"formula", "formula NAME ARGS... [--db FILE] [--country CC]   print one formula's value",
                                FormulaCommand});

} // namespace
