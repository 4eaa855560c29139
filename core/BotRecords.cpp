/*
 * Builds the participant list of a match locally, from generated bots or from given records.
 * UseBots, UseRecords and UseFile choose the source and seed the shared random source; setting one
 * source drops the other. MatchRecords then makes a new list from that static state, puts the
 * local player in and has FillOnlineBot complete the unnamed bots. FillOnlineBot takes an
 * opponent's details if they pass its checks and otherwise draws values around the local player's
 * score. File text passes through ParseMatchFile and ParsePlayersList before it becomes the
 * source.
 */
#include "core/BotRecords.h"

#include "core/CommonDB.h"
#include "core/VeltraDebug.h"
#include "engine/InvariantText.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace {

constexpr int kDeathmatch = 3;

// std::clamp needs lo <= hi, which an empty table breaks with hi = -1. Here lo wins in that case:
// ClampSafe(3, 0, -1) gives 0.
int ClampSafe(int v, int lo, int hi) {
    if (hi < lo) hi = lo;
    return std::clamp(v, lo, hi);
}

// An operation outside the table counts as having a minimum of 0.
int MinFighterNoOf(int opUID) {
    if (opUID < 0 || static_cast<size_t>(opUID) >= CommonDB::Operations.size()) return 0;
    return CommonDB::Operations[static_cast<size_t>(opUID)].MinFighterNo.Val();
}

// Turns a table row into the fighter's No. The two are different scales, and the check on an
// online opponent compares No values.
int FighterNoOf(int fighterRow) {
    if (fighterRow < 0 || static_cast<size_t>(fighterRow) >= CommonDB::Fighters.size()) return 0;
    return CommonDB::Fighters[static_cast<size_t>(fighterRow)].No;
}

constexpr int kLastMissileRow = 14;

// A row outside the table counts as not released, so the search below can probe without checking
// both ends itself.
bool Released(int fighterRow) {
    return fighterRow >= 0 && static_cast<size_t>(fighterRow) < CommonDB::Fighters.size() &&
           CommonDB::Fighters[static_cast<size_t>(fighterRow)].Release <= CommonDB::AppVersion;
}

/// The released fighter row nearest `row`, the lower one first, never below `least`; `row` when none is released.
int ReleasedFighterNear(int row, int least) {
    // Step 0 tests `row` itself, then the search widens by one on both sides. From row 5 with rows
    // 3 and 7 released, the answer is 3; with `least` at 4, row 3 is passed over and the answer is
    // 7. The upward probe does not look at `least`, so callers must pass a `row` that is not below
    // it.
    const int count = static_cast<int>(CommonDB::Fighters.size());
    for (int step = 0; step < count; ++step) {
        if (row - step >= least && Released(row - step)) return row - step;
        if (row + step < count && Released(row + step)) return row + step;
    }
    // With nothing released, this may give an unreleased fighter. An empty table gives 0, although
    // no such row exists.
    return std::clamp(row, 0, std::max(count - 1, 0));
}

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

/// The opponent's details as the bot's values, or an error naming the bad detail.
struct Candidate {
    std::string name;
    // `fighter` is a row of CommonDB::Fighters, not the fighter's No. `league` is worked out from
    // the trophy score and is not read from the details.
    int league = 0, fighter = 0, slot1 = 0, slot2 = 0, slot3 = 0, mm_score = 0;
};

std::optional<Candidate> ReadCandidate(const std::map<std::string, std::string>& d, std::string& error) {
    Candidate c;
    auto text = [&](const char* key, std::string& into) {
        auto it = d.find(key);
        if (it == d.end()) {
            error = std::string("no '") + key + "'";
            return false;
        }
        into = it->second;
        return true;
    };
    auto parse = [&](const char* key, const std::string& v, int& into) {
        auto n = engine::InvariantText::ParseInt(v);
        if (!n) {
            error = std::string("'") + key + "' is not a whole number: " + v;
            return false;
        }
        into = *n;
        return true;
    };
    auto number = [&](const char* key, int& into) {
        std::string v;
        if (!text(key, v)) return false;
        return parse(key, v, into);
    };
    // The host asks for the profile's own key names; older servers answered under other names.
    auto numberOf = [&](const char* asked, const char* older, int& into) {
        // The older name is tried only when the asked one is absent. A "trophy" that is not a
        // number fails at once, even if a good "score" is there too. If both are absent, the error
        // names the older key.
        auto it = d.find(asked);
        if (it == d.end()) return number(older, into);
        return parse(asked, it->second, into);
    };
    int score = 0;
    // The chain stops at the first failure, so `error` names the first bad detail. The newer keys
    // count slots from 0: "slot_0" fills slot1 and "slot_2" fills slot3.
    if (!text("name", c.name) || !numberOf("trophy", "score", score) || !number("fighter_id", c.fighter) ||
        !numberOf("slot_0", "missile_slot_1", c.slot1) || !numberOf("slot_1", "missile_slot_2", c.slot2) ||
        !numberOf("slot_2", "missile_slot_3", c.slot3) || !number("mm_score", c.mm_score))
        return std::nullopt;

    // The row is used as an index into the fighter table later, so it is checked before the
    // candidate is handed out.
    if (c.fighter < 0 || static_cast<size_t>(c.fighter) >= CommonDB::Fighters.size()) {
        error = "no fighter row " + std::to_string(c.fighter);
        return std::nullopt;
    }
    c.league = CommonDB::TrophyToLeague(score);
    return c;
}

} // namespace

// Writes the name, league, fighter, slots and mm_score only; the id and team stay as the caller
// set them. Null details lead straight to drawn values.
void SharedPlayerData::FillOnlineBot(int opUID, const std::map<std::string, std::string>* oppDetail,
                                     const SharedPlayerData& local, engine::RandomSource& random) {
    const int minFighterNo = MinFighterNoOf(opUID);
    if (oppDetail) {
        std::string error;
        if (auto c = ReadCandidate(*oppDetail, error)) {
            const int no = FighterNoOf(c->fighter);
            // A local fighter with No 4 accepts opponents up to No 10, provided they also reach
            // the operation's minimum. The fields are written only after this check, so a refused
            // opponent leaves nothing behind.
            if (no <= FighterNoOf(local.fighter) + 6 && no >= minFighterNo) {
                name = c->name;
                league = c->league;
                fighter = c->fighter;
                slot1 = c->slot1;
                slot2 = c->slot2;
                slot3 = c->slot3;
                mm_score = c->mm_score;
                return;
            }
            VeltraDebug::Log(c->name + engine::Format(" OnlineBot Fighter No:{0} is too BIG!", {engine::Arg(no)}));
        } else {
            VeltraDebug::Log("Error on FillOnlineBot :" + error);
        }
    }
    const int leagues = static_cast<int>(CommonDB::Leagues.size());
    const int fighters = static_cast<int>(CommonDB::Fighters.size());
    name = CommonDB::RandomClientName(random);
    // The league, fighter and slots below all derive from this score, so it must be drawn first
    // and stay within 0 to 100.
    mm_score = std::clamp(local.mm_score + random.Range(-20, 19), 0, 100);
    // A score of 50 with 10 leagues centres on 5, moved by at most 2 either way. A score of 100
    // centres on 10, one past the last league, which the clamp brings back to 9.
    league = ClampSafe(static_cast<int>(random.Range(-2.0f, 2.0f) + mm_score * 0.01f * leagues), 0, leagues - 1);
    // Capped at the last row, so that with 20 fighters a minimum of 25 becomes 19 and the range
    // below still holds a row.
    const int least = std::min(minFighterNo, std::max(fighters - 1, 0));
    // A score of 50 with 20 fighters centres on row 10. The draw shifts it, the clamp keeps it in
    // range, and the search then moves to a released row nearby.
    fighter = ReleasedFighterNear(
        ClampSafe(random.Range(-3, 2) + static_cast<int>(mm_score * 0.01f * fighters), least, fighters - 1), least);
    // Maps the score to 0 to 5. The slots use separate bands of rows: 0 to 4, 5 to 9 and 10 to 14.
    // A score of 60 gives 3, so the bands start from 3, 8 and 13 before their draws, and the
    // clamps keep each slot inside its own band.
    const int q = static_cast<int>(mm_score * 0.05f);
    slot1 = std::clamp(q + random.Range(-1, 0), 0, 4);
    slot2 = std::clamp(q + random.Range(-2, 0) + 5, 5, 9);
    // Row 15 is the support equipment, not a missile.
    slot3 = std::clamp(q + random.Range(-3, 0) + 10, 10, kLastMissileRow);
}

// ---- the run's source -------------------------------------------------------------

void BotRecords::UseBots(int botCount, uint64_t seed) {
    s_records.reset();
    // One place is kept for the player, so a count of 20 becomes 7. A count of 0 or less gives a
    // match with the player alone.
    s_botCount = std::clamp(botCount, 0, kMaxParticipants - 1);
    // The seed is set once here and the draws run on from match to match, so repeating a run's
    // bots takes the same seed and the same order of calls.
    s_random.Seed(seed ^ 0xB07F111ull);
}

void BotRecords::UseRecords(std::vector<SharedPlayerData> records, uint64_t seed) {
    // MatchRecords looks at the bot count first, so a count left set would hide these records.
    s_botCount.reset();
    s_records = std::move(records);
    s_random.Seed(seed ^ 0xB07F111ull);
}

// The source changes only in the last step, so a failed read leaves the earlier choice in force.
bool BotRecords::UseFile(const std::string& path, uint64_t seed, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string text;
    // Asks for one byte more than allowed: getting it shows that the file is too long without
    // reading it all. A file of exactly kMaxFileBytes passes.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        error = path + ": longer than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    auto records = ParseMatchFile(text, error);
    if (!records) {
        error = path + ": " + error;
        return false;
    }
    UseRecords(std::move(*records), seed);
    return true;
}

void BotRecords::Clear() {
    s_botCount.reset();
    s_records.reset();
}

// A bot count of 0 still counts as a source; what matters is that a value is set.
bool BotRecords::Active() { return s_botCount.has_value() || s_records.has_value(); }

std::vector<SharedPlayerData> BotRecords::MatchRecords(int opUID, const SharedPlayerData& player) {
    if (s_botCount) return FillBots(opUID, player, *s_botCount, s_random);
    // Without a source the list is empty and does not even hold the player.
    if (!s_records) return {};
    // Works on a copy, so the stored records serve the next match unchanged and unnamed bots are
    // drawn anew for it.
    std::vector<SharedPlayerData> out = *s_records;
    auto self = std::find_if(out.begin(), out.end(),
                             [&](const SharedPlayerData& r) { return r.id == kSelfId || r.id == player.id; });
    if (self != out.end()) {
        // The assignment overwrites the whole record, so the team from the file must be saved
        // first. The "self" id gives way to the player's own id here.
        const int team = self->team;
        *self = player;
        self->team = team;
    } else {
        // When no record stands for the player, the player goes in front and the others keep their
        // teams.
        out.insert(out.begin(), player);
        out.front().team = TeamOf(opUID, 0);
        if (out.size() > static_cast<size_t>(kMaxParticipants)) {
            VeltraDebug::LogWarning("Bot records: the match is full; the last record stays out");
            // Eight records plus the player make nine, so the last record is dropped.
            out.resize(kMaxParticipants);
        }
    }
    // A bot the file leaves unnamed is filled as the match host fills one.
    for (SharedPlayerData& r : out)
        if (IsBot(r.id) && r.name.empty()) r.FillOnlineBot(opUID, nullptr, player, s_random);
    return out;
}

std::vector<SharedPlayerData> BotRecords::FillBots(int opUID, const SharedPlayerData& player, int botCount,
                                                   engine::RandomSource& random) {
    std::vector<SharedPlayerData> out;
    out.push_back(player);
    out.front().team = TeamOf(opUID, 0);
    // Clamped here as well, because FillBots is public and can be called without going through
    // UseBots.
    const int bots = std::clamp(botCount, 0, kMaxParticipants - 1);
    // Index 0 is the player, so the same number gives both the bot's id and its place in the team
    // order.
    for (int i = 1; i <= bots; ++i) {
        SharedPlayerData bot;
        bot.id = std::string(kBotPrefix) + std::to_string(i);
        bot.team = TeamOf(opUID, i);
        bot.FillOnlineBot(opUID, nullptr, player, random);
        out.push_back(std::move(bot));
    }
    return out;
}

int BotRecords::TeamOf(int opUID, int index) {
    // Team bases stand at team × 45 degrees: a deathmatch spreads everyone round the
    // circle, the team modes face each other across the map centre.
    if (opUID == kDeathmatch) return index % kMaxParticipants;
    // Team 4 stands at 180 degrees, opposite team 0. Even indexes, the player's included, get 0
    // and odd ones get 4.
    return (index % 2) * 4;
}

// ---- the text form --------------------------------------------------------------

std::string BotRecords::FormatPlayersList(const std::vector<SharedPlayerData>& records) {
    std::string out;
    // The last record is followed by "#" too; ParsePlayersList skips the empty piece this leaves.
    for (const SharedPlayerData& r : records) out += r.Serialize() + "#";
    return out;
}

std::optional<std::vector<SharedPlayerData>> BotRecords::ParsePlayersList(std::string_view text, std::string& error) {
    std::vector<SharedPlayerData> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('#', start);
        // Without a further "#", the piece runs to the end of the text, and `start` then lands
        // past it, which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = Trim(text.substr(start, end - start));
        start = end + 1;
        if (piece.empty()) continue;
        SharedPlayerData r;
        std::string why;
        if (!r.Deserialize(piece, &why)) {
            // Counts the records read so far, so skipped blank pieces do not shift the number.
            error = "record " + std::to_string(out.size() + 1) + ": " + why;
            return std::nullopt;
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<std::vector<SharedPlayerData>> BotRecords::ParseMatchFile(std::string_view text, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "longer than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    auto records = ParsePlayersList(text, error);
    if (!records) return std::nullopt;
    // Blank text is a valid empty list for ParsePlayersList, but a match needs at least one
    // record.
    if (records->empty()) {
        error = "no records";
        return std::nullopt;
    }
    // Eight records pass even if none is the player's; MatchRecords then drops the last to make
    // room.
    if (records->size() > static_cast<size_t>(kMaxParticipants)) {
        error = std::to_string(records->size()) + " records; a match holds at most " + std::to_string(kMaxParticipants);
        return std::nullopt;
    }
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < records->size(); ++i) {
        const std::string& id = (*records)[i].id;
        if (id.empty()) {
            error = "record " + std::to_string(i + 1) + " has no id";
            return std::nullopt;
        }
        // On a repeated id, emplace keeps the first entry, so the message can name both places.
        // The ids "bot-1", "self", "bot-1" report that record 3 repeats record 1.
        auto [it, fresh] = seen.emplace(id, i);
        if (!fresh) {
            error = "record " + std::to_string(i + 1) + " repeats the id '" + id + "' of record " +
                    std::to_string(it->second + 1);
            return std::nullopt;
        }
    }
    return records;
}
