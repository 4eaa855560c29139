// The economy operations. Each one changes the live profile at once and then
// tells the server the changed keys; the game never waits for the server to
// accept a change. Balances are checked by the screens that offer a purchase.
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/VeltraAnalytics.h"
#include "core/VeltraDebug.h"
#include "engine/InvariantText.h"
#include "engine/math/Mathf.h"
#include "net/PacketManager.h"
#include "net/ServerManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

namespace {

// Returns null when no client hook is installed or the hook has no profile to give. The operations
// test for this first and then change nothing.
GameClient* Live() { return PacketManager::Client ? PacketManager::Client() : nullptr; }

// Every time stamp written here comes from this clock, which falls back to the server manager's
// rough time when no hook is set.
int NowSeconds() { return PacketManager::Now ? PacketManager::Now() : ServerManager::CurrentTimeRough(); }

int Round(float f) { return engine::Mathf::RoundToInt(f); }

void Toast(Dic key) {
    if (PacketManager::ShowToast) PacketManager::ShowToast(key);
}

// Without a hook that can show a value, the message still appears, only without its number.
void Toast(Dic key, int value) {
    if (PacketManager::ShowToastValue) PacketManager::ShowToastValue(key, value);
    else Toast(key);
}

// An id is an index into the ammo table. The profile's own list is bounded separately in
// AmmoRecord, because the two need not have the same length.
const CommonDB::AmmoData* AmmoRow(int id) {
    if (id < 0 || id >= static_cast<int>(CommonDB::Ammos.size())) return nullptr;
    return &CommonDB::Ammos[static_cast<size_t>(id)];
}

ClientAmmo* AmmoRecord(GameClient& c, int id) {
    if (id < 0 || id >= static_cast<int>(c.ammo_data.size())) return nullptr;
    return &c.ammo_data[static_cast<size_t>(id)];
}

void Add(SafeInt& v, int delta) { v = v.Val() + delta; }

/// Pays `price` in gold or money, and the spending earns experience in that currency.
void Pay(GameClient& c, int price, bool withGold) {
    // Either currency may change, and xp with it, so callers list gold, money and xp among the
    // keys they send.
    if (withGold) {
        Add(c.gold, -price);
        Add(c.xp, CommonDB::GoldToXP(price));
    } else {
        Add(c.money, -price);
        Add(c.xp, CommonDB::MoneyToXP(price));
    }
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower on a negative char is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

} // namespace

// Energy is not stored as a count but as a time stamp, where each 900 seconds of age are worth one
// unit. With a capacity of 10, a full bar is a stamp 9000 seconds old; starting a mission makes it
// 8100 seconds old, which leaves 9 units.
void PacketManager::MissionStart() {
    GameClient* c = Live();
    if (!c) return;
    const int now = NowSeconds();
    const int capacity = CommonDB::EnergyCapacity(c->xp.Val());
    // The cut to a full bar has to come before the charge. Otherwise the mission would be paid
    // from the surplus time and the bar would still be full.
    const int e = CommonDB::EnergyCurrentAmount(c->energy_time.Val(), now);
    // Time beyond a full bar is not kept.
    if (e >= capacity) c->energy_time = now - capacity * 900;
    Add(c->energy_time, 900);
    ClientUpdate(std::vector<std::string>{"energy_time"});
}

int PacketManager::MoneyForScore(int operationUID, int missionNo, int score) {
    // The factor stays 1 for an unknown mission number and for operations that no branch below
    // handles.
    float m = 1;
    const bool online = operationUID >= 0 && operationUID < static_cast<int>(CommonDB::Operations.size()) &&
                        CommonDB::Operations[static_cast<size_t>(operationUID)].isOnline;
    if (online) {
        m = CommonDB::OnlineScoreMltplyr.Val();
    } else if (operationUID == 0) {
        if (missionNo >= 0 && missionNo < static_cast<int>(CommonDB::CareerMissions.size()))
            m = CommonDB::CareerMissions[static_cast<size_t>(missionNo)].Stars;
    } else if (operationUID == 1) {
        // A prize of 20 gives a factor of 1, and each further point adds 0.004: a prize of 120
        // gives 1.4.
        if (missionNo >= 0 && missionNo < static_cast<int>(CommonDB::EndlessMissions.size()))
            m = 1 + static_cast<float>(CommonDB::EndlessMissions[static_cast<size_t>(missionNo)].Prize.Val() - 20) *
                        0.004f;
    }
    return Round(m * static_cast<float>(score) * CommonDB::MoneyPerScore);
}

// Turns the score into a sum of money, divides it by the pack price to get packs, and multiplies
// by the rounds in a pack. If the score is worth 500 money, a pack costs 100 and holds 10 rounds,
// the result is 50. For ammo sold for gold, the price is first converted to money.
int PacketManager::AmmoForScore(int missileID, int score) {
    const CommonDB::AmmoData* a = AmmoRow(missileID);
    if (!a) return 0;
    const float g = a->BuyWithGold ? CommonDB::MoneyPerGold : 1.0f;
    const float cost = static_cast<float>(a->AmmoCost.Val());
    // Guards the divisions below; ammo without a price earns nothing.
    if (cost <= 0 || g <= 0) return 0;
    return Round(CommonDB::MoneyToMissilePerScore * static_cast<float>(score) / cost / g *
                 static_cast<float>(a->MinAmmo.Val()));
}

// Only computes, changing no stock. It fits the time before MissionFinished: afterwards the stock
// already contains the earned rounds and they would be counted twice.
int PacketManager::TotAmmoAmount(int missileID, int score, int& additionalAmmo) {
    additionalAmmo = 0;
    GameClient* c = Live();
    ClientAmmo* r = c ? AmmoRecord(*c, missileID) : nullptr;
    if (!r) return 0;
    additionalAmmo = AmmoForScore(missileID, score);
    return r->Ammo.Val() + additionalAmmo;
}

// Works out the rewards, books them in the profile, adjusts the match-making score and then sends
// the changed keys. The returned rewards hold the same amounts that were booked, except that ammo
// without a record in the profile is reported but has nowhere to go.
MissionRewards PacketManager::MissionFinished(END_REASON endReason, const MissionOutcome& o) {
    MissionRewards r;
    GameClient* c = Live();
    if (!c) return r;
    // The league of the prize and of the record is the one the player flew in.
    const int leagueNo = CommonDB::TrophyToLeague(c->trophy.Val());
    const bool leagueKnown = leagueNo >= 0 && leagueNo < static_cast<int>(CommonDB::Leagues.size());
    r.score = o.Score;
    // The boost multiplies only the money earned by score; the league prize is added later without
    // it.
    r.money = MoneyForScore(o.OperationUID, o.MissionNo, o.Score) * o.MoneyBoost;
    r.leaguePrize = endReason == END_REASON::Victory && leagueKnown
                        ? CommonDB::Leagues[static_cast<size_t>(leagueNo)].PrizeMoney.Val()
                        : 0;
    // This list and the ids below run in parallel, so a new reward needs an entry at the same
    // place in both and a higher loop count.
    int* earned[] = {&r.missile1Ammo, &r.missile2Ammo, &r.missile3Ammo, &r.supportAmmo, &r.fixAmmo};
    const int ids[] = {o.SlotUIDs[0], o.SlotUIDs[1], o.SlotUIDs[2], CommonDB::EqSupportId, CommonDB::EqFixId};
    for (size_t i = 0; i < 5; ++i) *earned[i] = AmmoForScore(ids[i], o.Score);

    Add(c->trophy, r.score);
    Add(c->money, r.money + r.leaguePrize);
    for (size_t i = 0; i < 5; ++i)
        if (ClientAmmo* a = AmmoRecord(*c, ids[i])) Add(a->Ammo, *earned[i]);

    // A fixed range of operation numbers, whereas MoneyForScore asks the table's isOnline. A new
    // online operation has to be considered in both places.
    const bool online = o.OperationUID >= 2 && o.OperationUID <= 4;
    if (o.OperationUID == 1) {
        c->wave = o.WaveNo - 1;
    } else if (online) {
        int mm = c->mm_score.Val();
        // Many deaths lower the score by one, few raise it by one, and a number between the two
        // limits leaves it alone. The clamp keeps it in 0..100, so a good match at 100 stays at
        // 100.
        if (o.Deaths >= CommonDB::MMScoreDown) --mm;
        else if (o.Deaths < CommonDB::MMScoreUp) ++mm;
        c->mm_score = std::clamp(mm, 0, 100);
    }
    VeltraAnalytics::SetTag("mm_score", c->mm_score);

    // Built after the changes above, so it carries the new totals, while the league is still the
    // one from before the trophies were added.
    nlohmann::json record = {{"_id", GameClient::MainId()},
                             {"name", c->name},
                             {"trophy", c->trophy.Val()},
                             {"mm_score", c->mm_score.Val()},
                             {"wave", c->wave.Val()},
                             {"xp", c->xp.Val()},
                             {"league_no", leagueKnown ? CommonDB::Leagues[static_cast<size_t>(leagueNo)].Category.Val() : 0},
                             {"avatar_no", c->avatar_no}};
    // The text is captured by value because the callback runs later, when the profile may have
    // changed again. The callback ignores the reply, so GameOver follows a failed update as well.
    ClientUpdate([text = record.dump()](const PacketReply&) { GameOver(text); },
                 {"gold", "money", "trophy", "mm_score", "ammo_data", "wave"});
    return r;
}

void PacketManager::MissionUnlock(int missionNo) {
    GameClient* c = Live();
    // The number must be valid in both the profile and the mission table, since one holds the
    // level and the other the price.
    if (!c || missionNo < 0 || missionNo >= static_cast<int>(c->missions_data.size()) ||
        missionNo >= static_cast<int>(CommonDB::EndlessMissions.size()))
        return;
    c->missions_data[static_cast<size_t>(missionNo)].Level = 1;
    Add(c->gold, -CommonDB::EndlessMissions[static_cast<size_t>(missionNo)].Cost.Val());
    ClientUpdate(std::vector<std::string>{"missions_data", "gold"});
}

void PacketManager::FighterEquipt(int fighterID) {
    GameClient* c = Live();
    if (!c) return;
    c->fighter_id = fighterID;
    ClientUpdate(std::vector<std::string>{"fighter_id"});
}

// Buys a fighter or raises one of its values, depending on the stored level. A level packs four
// values into the decimal digits of one number, so 1111 means each value is at 1, and anything
// lower means the fighter is not owned.
void PacketManager::FighterUpgrade(int fighterID, FighterValKind upgradeKind) {
    GameClient* c = Live();
    if (!c || fighterID < 0 || fighterID >= static_cast<int>(c->fighters_data.size()) ||
        fighterID >= static_cast<int>(CommonDB::Fighters.size()))
        return;
    const CommonDB::FighterData& row = CommonDB::Fighters[static_cast<size_t>(fighterID)];
    SafeInt& level = c->fighters_data[static_cast<size_t>(fighterID)].Level;
    // Worked out while the level is still the old one, as the price of the next step. A purchase
    // replaces it with the price from the table row.
    int price = CommonDB::FighterUpgradeCost(fighterID, CommonDB::FighterLvl(level.Val(), upgradeKind) + 1, upgradeKind);
    if (level.Val() < 1111) {
        // Not owned yet: this is the purchase, and the new fighter is flown at once.
        level = 1111;
        price = row.UpgradeCost.Val();
        c->fighter_id = fighterID;
        VeltraAnalytics::SetTag("max_fighter", fighterID);
    } else {
        // Adds one to a single digit: kind 0 adds 1000 and kind 3 adds 1, so kind 1 takes 1111 to
        // 1211. A digit must not go beyond 9, as it would carry into its neighbour: 1911 plus 100
        // is 2011. Rounding absorbs any inexactness of pow.
        Add(level, Round(std::pow(10.0f, 3.0f - static_cast<float>(upgradeKind))));
    }
    Pay(*c, price, row.BuyWithGold);
    ClientUpdate(std::vector<std::string>{"fighters_data", "fighter_id", "xp", "gold", "money"});
}

void PacketManager::MissileBuyAmmo(int ammoId, int AmmoPacks) {
    GameClient* c = Live();
    const CommonDB::AmmoData* row = AmmoRow(ammoId);
    ClientAmmo* a = c ? AmmoRecord(*c, ammoId) : nullptr;
    // Both lookups must succeed before anything changes, so nothing is paid for ammo that cannot
    // be booked.
    if (!row || !a) return;
    // Packs are converted to rounds: 3 packs of 20 add 60 rounds, for three times the pack price.
    Add(a->Ammo, AmmoPacks * row->MinAmmo.Val());
    Pay(*c, AmmoPacks * row->AmmoCost.Val(), row->BuyWithGold);
    ClientUpdate(std::vector<std::string>{"ammo_data", "gold", "money", "xp"});
}

void PacketManager::AmmoEquipt(int equiptId, int slotNo) {
    GameClient* c = Live();
    if (!c) return;
    SafeInt* slots[] = {&c->slot_0, &c->slot_1, &c->slot_2};
    // Another slot number leaves the slots as they are; the three keys are sent in either case.
    if (slotNo >= 0 && slotNo < 3) *slots[slotNo] = equiptId;
    ClientUpdate(std::vector<std::string>{"slot_0", "slot_1", "slot_2"});
    VeltraAnalytics::SetTag("slot_" + std::to_string(slotNo), equiptId);
}

void PacketManager::AmmoUnlock(int missileID) {
    GameClient* c = Live();
    const CommonDB::AmmoData* row = AmmoRow(missileID);
    ClientAmmo* a = c ? AmmoRecord(*c, missileID) : nullptr;
    if (!row || !a) return;
    a->Unlocked = 1;
    // Unlocking is paid in gold even for ammo whose packs cost money, and it earns no experience
    // because it does not go through Pay.
    Add(c->gold, -row->UnlockPrice.Val());
    ClientUpdate(std::vector<std::string>{"ammo_data", "gold"});
}

void PacketManager::ShopDailyReward(int& reward, bool& isGold) {
    // Set before the profile test, so the caller reads a zero reward when there is no profile.
    reward = 0;
    isGold = false;
    GameClient* c = Live();
    if (!c) return;
    // Uses the current day, so it has to run before the day moves on below.
    CommonDB::DailyReward(CommonDB::TrophyToLeague(c->trophy.Val()), c->reward_day.Val(), reward, isGold);
    Add(isGold ? c->gold : c->money, reward);
    const int day = c->reward_day.Val() + 1;
    // Days run 0..4 and then start again: after day 4 comes day 0.
    c->reward_day = day > 4 ? 0 : day;
    c->reward_finish = NowSeconds() + CommonDB::DailyRewardInterval;
    ClientUpdate(std::vector<std::string>{"reward_day", "reward_finish", "gold", "money"});
}

void PacketManager::ShopExMoney(int itemId) {
    GameClient* c = Live();
    if (!c || itemId < 0 || itemId >= static_cast<int>(CommonDB::ExMoneyItems.size())) return;
    const CommonDB::ExMoneyData& offer = CommonDB::ExMoneyItems[static_cast<size_t>(itemId)];
    // An exchange, not a purchase: it bypasses Pay and so earns no experience.
    Add(c->money, offer.MoneyAmount.Val());
    Add(c->gold, -offer.GoldAmount.Val());
    ClientUpdate(std::vector<std::string>{"gold", "money"});
    VeltraAnalytics::AddTag("ExMoney", offer.MoneyAmount);
}

void PacketManager::ShopFillenergy() {
    GameClient* c = Live();
    if (!c) return;
    // The same stamp that MissionStart treats as exactly full: with a capacity of 10 it lies 9000
    // seconds back.
    c->energy_time = NowSeconds() - CommonDB::EnergyCapacity(c->xp.Val()) * 900;
    ClientUpdate(std::vector<std::string>{"energy_time", "gold"});
}

void PacketManager::ShopGiftRedeem(const std::string& giftcode) {
    GameClient* c = Live();
    if (!c) return;
    const std::string code = Lower(giftcode);
    // The code already used is tested before the valid one. After a successful redemption the two
    // are equal, and this order is what stops the same code from paying again. Both sides are put
    // in lower case, so capitals do not matter.
    if (code == Lower(c->gift_code)) {
        Toast(Dic::gift_used);
    } else if (code == Lower(CommonDB::GiftCode)) {
        Toast(Dic::gift_success, CommonDB::GiftGold.Val());
        Add(c->gold, CommonDB::GiftGold.Val());
        c->gift_code = code;
        VeltraAnalytics::AddTag("shop_gift_gold", CommonDB::GiftGold);
        ClientUpdate(std::vector<std::string>{"gold", "gift_code"});
    } else {
        Toast(Dic::gift_incorrect);
    }
}

void PacketManager::ShopAdReward(ADReason reason, int kind, int amount) {
    GameClient* c = Live();
    if (!c) return;
    if (reason == ADReason::SpinWheel) {
        // The kind does double duty: -2 is gold, -1 is money, and from 0 up it is an ammo id. A
        // kind without an ammo record adds nothing.
        if (kind == -2) Add(c->gold, amount);
        else if (kind == -1) Add(c->money, amount);
        else if (ClientAmmo* a = AmmoRecord(*c, kind)) Add(a->Ammo, amount);
    }
    ClientUpdate(std::vector<std::string>{"gold", "money", "ammo_data"});
}

void PacketManager::ShopAdFinished(ADSystem) {}

// Refuses what can be decided locally, then asks the server through the overload with a prize and
// a callback. Unlike the other operations here, it changes the profile only after the reply.
void PacketManager::ShopInvRedeem(int64_t inviteID) {
    GameClient* c = Live();
    if (!c) return;
    if (inviteID == -1) {
        Toast(Dic::inv_incorrect_id);
        return;
    }
    if (c->inv_redeem) {
        Toast(Dic::inv_used_before);
        return;
    }
    // The player's own code never reaches the server.
    if (inviteID == GameClient::MainNo()) {
        Toast(Dic::inv_my_code);
        return;
    }
    // Read once and captured, so the request, the message and the booked gold agree even if the
    // configured prize changes before the reply.
    const int prize = CommonDB::InviteRedeemGold.Val();
    ShopInvRedeem(inviteID, prize, [prize](const PacketReply& reply) {
        // No answer (lost, limited or refused) pays nothing: the lost-connection indicator already told the player.
        if (!reply) return;
        if (*reply == "none") {
            Toast(Dic::inv_incorrect_id);
            return;
        }
        // Fetched again because the reply arrives later, when the earlier pointer may no longer be
        // the live profile.
        GameClient* live = Live();
        if (!live) return;
        Toast(Dic::inv_success, prize);
        // Set only on success, so a failed attempt can be repeated.
        live->inv_redeem = true;
        Add(live->gold, prize);
        ClientUpdate(std::vector<std::string>{"gold", "inv_redeem"});
        VeltraAnalytics::AddTag("shop_inv_gold", prize);
    });
}

namespace {

/// The object of a "later" text; an empty text is an empty object.
nlohmann::json LaterObject(const std::string& text) {
    if (text.empty()) return nlohmann::json::object();
    // Throws on broken JSON, as the next line does for JSON that is not an object; callers rely on
    // this to stop before they change anything.
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("later changes are not a JSON object");
    return j;
}

// A missing key and a value that is not a string both give an empty text, which LaterObject reads
// as no changes.
std::string LaterText(const nlohmann::json& reply, const char* key) {
    auto it = reply.find(key);
    return it != reply.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// Applies entries of the form type$value to the profile's dictionary, not to its live fields; the
// caller has to sync the two before and after. For a key holding 200, "int$50" gives 50 when
// setting and 250 when relative.
void PacketManager::LaterCalc(const std::string& set, bool relative) {
    GameClient* c = Live();
    if (!c) return;
    const nlohmann::json changes = LaterObject(set);
    MongoClientDict& dict = c->MongoClient;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const MongoValue* current = dict.Find(it.key());
        // Only keys already in the dictionary are changed; unknown ones are skipped and never
        // created.
        if (!current || !it->is_string()) continue;
        std::string entry = it->get<std::string>();
        entry.erase(std::remove(entry.begin(), entry.end(), '"'), entry.end());
        // Splits at the first dollar sign, so a string value may contain more of them:
        // "string$a$b" stores a$b.
        const size_t dollar = entry.find('$');
        if (dollar == std::string::npos) continue;
        const std::string type = entry.substr(0, dollar), value = entry.substr(dollar + 1);
        const std::string now = MongoClientDict::ToText(*current);
        if (type == "string") {
            // Text has no sum, so a string replaces the old value in relative mode too.
            dict.Set(it.key(), value);
        } else if (type == "int") {
            const std::optional<int64_t> v = engine::InvariantText::ParseInt64(value);
            // When setting, the base is 0 and the old value need not be a number. When relative,
            // an old value that does not parse skips this entry and the loop goes on.
            const std::optional<int64_t> base = relative ? engine::InvariantText::ParseInt64(now) : int64_t{0};
            if (!v || !base) {
                VeltraDebug::LogError("Later change skipped: " + it.key() + " is no integer");
                continue;
            }
            dict.Set(it.key(), *v + *base);
        } else if (type == "float") {
            const std::optional<double> v = engine::InvariantText::ParseDouble(value);
            const std::optional<double> base = relative ? engine::InvariantText::ParseDouble(now) : 0.0;
            if (!v || !base) {
                VeltraDebug::LogError("Later change skipped: " + it.key() + " is no number");
                continue;
            }
            dict.Set(it.key(), *v + *base);
        }
    }
}

void PacketManager::ClientLaterUpdate() {
    ClientLaterUpdate([](const PacketReply& reply) {
        if (!reply || *reply == "none") return;
        // This answer and "none" are bare words, not JSON, so they must be handled before the
        // parse.
        if (*reply == "locked") {
            if (OnAccountLocked) OnAccountLocked();
            return;
        }
        // Text that is no JSON throws here, before anything changed; the queue logs it.
        const nlohmann::json j = nlohmann::json::parse(*reply);
        const std::string set = LaterText(j, "later_set"), add = LaterText(j, "later_add");
        // A reply with only later_support still goes on, and so ends in a ClientUpdate.
        if (set.empty() && add.empty() && LaterText(j, "later_support").empty()) return;
        // The results are dropped on purpose: both texts are parsed here so that a malformed
        // later_add throws before later_set has been applied.
        LaterObject(set);
        LaterObject(add);
        GameClient* c = Live();
        if (!c) return;
        c->UpdateMongoClient();
        // Sets come before additions, so a key in both gets the sum: set to 100 and then add 5
        // gives 105. The other order would lose the 5.
        LaterCalc(set, false);
        LaterCalc(add, true);
        if (ProfileResult r = c->UpdateLocalClient(); !r) VeltraDebug::LogError("Later changes: " + r.message);
        // Called without a key list, since the server decides which keys the reply touches.
        ClientUpdate();
    });
}
