// The economy operations: the profile change of each and exactly the keys it
// tells the server, with the cases that catch a wrong league, a wrong price or
// a wrong day.
#include "tests/net/NetFixture.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"

#include <algorithm>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

using nettest::NetFixture;

namespace {
// A fixed clock of 1,000,000,000 lets times be compared exactly, and leaves room below the int
// limit of 2,147,483,647 for adding intervals.
constexpr int kNow = 2'000'000'000 / 2;

// Collects the top-level keys of a packet's JSON body, or an empty set when it has no body. Being
// a set, it compares without regard to order. A body that is not valid JSON throws and fails the
// test.
std::set<std::string> KeysOf(const Packet& p) {
    std::set<std::string> keys;
    if (!p.JsonDic) return keys;
    const nlohmann::json body = nlohmann::json::parse(*p.JsonDic);
    for (auto it = body.begin(); it != body.end(); ++it) keys.insert(it.key());
    return keys;
}
} // namespace

// Tests here build no scene and run no frames, so an operation's packet stays in PacketQueue where
// it can be inspected. Where a reply matters, the test copies the packet and calls its Callback by
// hand, playing the server's part. The toast hooks record what the player would be told.
class Economy : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        PacketManager::Clear();
        PacketManager::Now = [] { return kNow; };
        PacketManager::ShowToast = [this](Dic key) { toasts.push_back(key); };
        PacketManager::ShowToastValue = [this](Dic key, int value) {
            toasts.push_back(key);
            toastValues.push_back(value);
        };
        // The fixture owns the profile, so this pointer is good until NetFixture::TearDown. The
        // round amounts make each price or prize readable as a plain difference.
        c = &Profile();
        c->gold = 1000;
        c->money = 100000;
        c->xp = 0;
    }
    void TearDown() override {
        // Now and ShowToastValue are static hooks that the base TearDown does not reset, and the
        // toast hooks capture this object, so they must be cleared before it is destroyed.
        PacketManager::Now = nullptr;
        PacketManager::ShowToast = nullptr;
        PacketManager::ShowToastValue = nullptr;
        PacketManager::Clear();
        NetFixture::TearDown();
    }
    /// The keys of the one update the operation queued.
    std::set<std::string> SentKeys() {
        // Also catches an operation that queues two packets or none. An ASSERT cannot be used in a
        // function that returns a value, so the empty queue is handled again on the next line
        // before back() is called.
        EXPECT_EQ(PacketManager::PacketQueue.size(), 1u);
        return PacketManager::PacketQueue.empty() ? std::set<std::string>{} : KeysOf(PacketManager::PacketQueue.back());
    }
    GameClient* c = nullptr;
    std::vector<Dic> toasts;
    /// The numbers put into the toasts that show one.
    std::vector<int> toastValues;
};

TEST_F(Economy, EachOperationChangesTheProfileAndSendsItsKeys) {
    // One row per operation: what to call, how the profile must look afterwards, and the exact key
    // set. A key can be listed although its value stays the same, as when buying ammunition names
    // both gold and money but charges only one.
    struct Case {
        const char* name;
        std::function<void()> run;
        std::function<bool(GameClient&)> changed;
        std::set<std::string> keys;
    };
    // Expected prices are read from the database rows, so the test follows changes to the game's
    // data. Index 3 must stay the id used in the ammunition cases below.
    const auto& ammo = CommonDB::Ammos[3];
    const auto& offer = CommonDB::ExMoneyItems.at(0);
    const int unlockCost = CommonDB::EndlessMissions.at(2).Cost.Val();
    const Case cases[] = {
        {"MissionUnlock", [] { PacketManager::MissionUnlock(2); },
         [&](GameClient& p) { return p.missions_data[2].Level.Val() == 1 && p.gold.Val() == 1000 - unlockCost; },
         {"missions_data", "gold"}},
        {"FighterEquipt", [] { PacketManager::FighterEquipt(5); }, [](GameClient& p) { return p.fighter_id.Val() == 5; },
         {"fighter_id"}},
        {"MissileBuyAmmo", [] { PacketManager::MissileBuyAmmo(3, 2); },
         [&](GameClient& p) {
             // Two units are bought, so the price is twice AmmoCost. The experience is worked out
             // from that total with the conversion of the currency that paid.
             const int price = 2 * ammo.AmmoCost.Val();
             const bool paid = ammo.BuyWithGold ? p.gold.Val() == 1000 - price : p.money.Val() == 100000 - price;
             const int xp = ammo.BuyWithGold ? CommonDB::GoldToXP(price) : CommonDB::MoneyToXP(price);
             return paid && p.xp.Val() == xp;
         },
         {"ammo_data", "gold", "money", "xp"}},
        {"AmmoEquipt", [] { PacketManager::AmmoEquipt(7, 1); }, [](GameClient& p) { return p.slot_1.Val() == 7; },
         {"slot_0", "slot_1", "slot_2"}},
        {"AmmoUnlock", [] { PacketManager::AmmoUnlock(3); },
         [&](GameClient& p) { return p.ammo_data[3].Unlocked.Val() == 1 && p.gold.Val() == 1000 - ammo.UnlockPrice.Val(); },
         {"ammo_data", "gold"}},
        {"ShopExMoney", [] { PacketManager::ShopExMoney(0); },
         [&](GameClient& p) {
             return p.money.Val() == 100000 + offer.MoneyAmount.Val() && p.gold.Val() == 1000 - offer.GoldAmount.Val();
         },
         {"gold", "money"}},
        {"ShopFillenergy", [] { PacketManager::ShopFillenergy(); },
         [](GameClient& p) { return p.energy_time.Val() == kNow - 8 * 900; }, {"energy_time", "gold"}},
        {"MissionStart", [] { PacketManager::MissionStart(); },
         [](GameClient& p) { return p.energy_time.Val() == kNow - 8 * 900 + 900; }, {"energy_time"}},
        {"ShopAdReward", [] { PacketManager::ShopAdReward(ADReason::SpinWheel, 3, 4); },
         [](GameClient& p) { return p.ammo_data[3].Ammo.Val() == 4; }, {"gold", "money", "ammo_data"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All cases share one profile, so the values they compare are put back each round. The
        // last case, for example, expects a stock of exactly 4 and would fail on ammunition left
        // by an earlier purchase.
        Profile().gold = 1000;
        Profile().money = 100000;
        Profile().xp = 0;
        Profile().ammo_data[3].Ammo = 0;
        // A day is 96 steps of 900 s, far more than the 8 that fill the bar, so both energy cases
        // start from a time that has to be pulled forward.
        Profile().energy_time = kNow - 86400;
        PacketManager::Clear();
        k.run();
        EXPECT_TRUE(k.changed(Profile()));
        EXPECT_EQ(SentKeys(), k.keys);
    }
}

TEST_F(Economy, MissionStartWithAFullBarForgetsTheTimeBeyondIt) {
    c->energy_time = kNow - 86400;
    PacketManager::MissionStart();
    // The old time is first pulled up to 8 * 900 = 7200 s ago, then one step is spent, leaving
    // 6300 s, which is 7 energy. Adding 900 to the day-old time alone would leave 85,500 s, still
    // a full bar, and the mission would cost nothing.
    EXPECT_EQ(c->energy_time.Val(), kNow - 8 * 900 + 900);
    EXPECT_EQ(CommonDB::EnergyCurrentAmount(c->energy_time.Val(), kNow), 7);
}

TEST_F(Economy, VictoryPaysThePrizeOfTheLeagueFlownInEvenWhenTheTrophiesMoveUp) {
    ASSERT_GE(CommonDB::Leagues.size(), 5u);
    const auto& league2 = CommonDB::Leagues[2];
    // One trophy short of league 3, so the mission is flown in league 2. If the minimums were 300
    // and 500, the player would start at 299, score 200 and end at 499, the last trophy of league
    // 3.
    c->trophy = CommonDB::Leagues[3].MinTrophy.Val() - 1;
    c->money = 0;
    MissionOutcome o;
    o.OperationUID = 1;
    o.MissionNo = 0;
    // Up to the last trophy of league 3.
    o.Score = CommonDB::Leagues[4].MinTrophy.Val() - CommonDB::Leagues[3].MinTrophy.Val();
    o.WaveNo = 6;
    o.SlotUIDs = {3, -1, 4};
    // Taken before the mission, because the reward is added to whatever stock the profile already
    // has.
    const int stock3 = c->ammo_data[3].Ammo.Val();
    const MissionRewards r = PacketManager::MissionFinished(END_REASON::Victory, o);
    // Without the move up to league 3 the prize check below would prove nothing, since the old and
    // new league would be the same.
    ASSERT_EQ(CommonDB::TrophyToLeague(c->trophy.Val()), 3);
    EXPECT_EQ(r.leaguePrize, league2.PrizeMoney.Val());
    EXPECT_EQ(r.money, PacketManager::MoneyForScore(1, 0, o.Score));
    EXPECT_EQ(c->money.Val(), r.money + r.leaguePrize);
    EXPECT_EQ(r.missile2Ammo, 0) << "an empty slot earns nothing";
    EXPECT_EQ(c->ammo_data[3].Ammo.Val(), stock3 + r.missile1Ammo);
    EXPECT_EQ(c->wave.Val(), 5);
    EXPECT_EQ(SentKeys(), (std::set<std::string>{"gold", "money", "trophy", "mm_score", "ammo_data", "wave"}));

    // Whatever the reply, the game-over record follows, with the league before the mission.
    Packet update = PacketManager::PacketQueue.back();
    PacketManager::Clear();
    update.Callback(std::nullopt);
    ASSERT_EQ(PacketManager::PacketQueue.size(), 1u);
    const auto record = nlohmann::json::parse(*PacketManager::PacketQueue.back().JsonDic);
    // The record mixes two moments: the league is the one before the mission, the trophies are
    // those after it.
    EXPECT_EQ(record["league_no"], league2.Category.Val());
    EXPECT_EQ(record["trophy"], c->trophy.Val());
}

TEST_F(Economy, DefeatPaysScoreAndAmmunitionButNoLeaguePrize) {
    c->money = 0;
    MissionOutcome o;
    o.OperationUID = 1;
    o.Score = 800;
    o.SlotUIDs = {3, 4, 5};
    const MissionRewards r = PacketManager::MissionFinished(END_REASON::Defeat, o);
    EXPECT_EQ(r.leaguePrize, 0);
    EXPECT_GT(r.money, 0);
    // Only the sum is checked, so the test does not depend on which slot the reward falls to.
    EXPECT_GT(r.supportAmmo + r.fixAmmo + r.missile1Ammo, 0);
    EXPECT_EQ(c->money.Val(), r.money);
}

TEST_F(Economy, OnlineMatchMovesTheMatchScoreWithinItsRange) {
    // Zero deaths raise the score and 99 lower it, although every match is reported as a defeat.
    // The rows with 100 and 0 check that the score stays within those ends. MMScoreDown is not the
    // amount taken off: with it at 3, a score of 50 drops to 49, not 47.
    struct Case {
        int before, deaths, after;
    } cases[] = {{50, 0, 51}, {100, 0, 100}, {0, 99, 0}, {50, 99, 49}};
    // These settings are static and shared with other tests, so they are saved here and put back
    // at the end. The loop uses EXPECT, which does not return early and skip that.
    const int up = CommonDB::MMScoreUp, down = CommonDB::MMScoreDown;
    CommonDB::MMScoreUp = 1;
    CommonDB::MMScoreDown = 3;
    for (const Case& k : cases) {
        c->mm_score = k.before;
        MissionOutcome o;
        o.OperationUID = 2;
        o.Deaths = k.deaths;
        PacketManager::MissionFinished(END_REASON::Defeat, o);
        EXPECT_EQ(c->mm_score.Val(), k.after) << k.before << " with " << k.deaths << " deaths";
    }
    CommonDB::MMScoreUp = up;
    CommonDB::MMScoreDown = down;
}

TEST_F(Economy, BuyingAFighterChargesItsPriceAndUpgradingRaisesOneDigit) {
    const int id = 4;
    const auto& row = CommonDB::Fighters.at(id);
    c->fighters_data[id].Level = 0;
    // Both currencies start equal, so the amount left can be checked the same way whichever one
    // the fighter is sold for.
    c->gold = 100000;
    c->money = 100000;
    PacketManager::FighterUpgrade(id, FighterValKind::Health);
    // Level holds four decimal digits, one per value. Buying from 0 sets all of them to 1,
    // whatever kind is passed; after that each call raises one digit: Health turns 1111 into 1211,
    // then Manouver turns that into 1212.
    EXPECT_EQ(c->fighters_data[id].Level.Val(), 1111);
    EXPECT_EQ(c->fighter_id.Val(), id);
    const int left = row.BuyWithGold ? c->gold.Val() : c->money.Val();
    EXPECT_EQ(left, 100000 - row.UpgradeCost.Val());
    EXPECT_EQ(SentKeys(), (std::set<std::string>{"fighters_data", "fighter_id", "xp", "gold", "money"}));

    PacketManager::FighterUpgrade(id, FighterValKind::Health);
    EXPECT_EQ(c->fighters_data[id].Level.Val(), 1211);
    PacketManager::FighterUpgrade(id, FighterValKind::Manouver);
    EXPECT_EQ(c->fighters_data[id].Level.Val(), 1212);
}

TEST_F(Economy, FifthDailyRewardIsGoldAndStartsTheWeekAgain) {
    // Days count from 0, so 4 is the fifth. Gold starts at 0 so that the balance afterwards equals
    // the reward handed back through the reference parameter.
    c->reward_day = 4;
    c->gold = 0;
    int reward = 0;
    bool isGold = false;
    PacketManager::ShopDailyReward(reward, isGold);
    EXPECT_TRUE(isGold);
    EXPECT_EQ(c->gold.Val(), reward);
    EXPECT_EQ(c->reward_day.Val(), 0);
    EXPECT_EQ(c->reward_finish.Val(), kNow + CommonDB::DailyRewardInterval);
    EXPECT_EQ(SentKeys(), (std::set<std::string>{"reward_day", "reward_finish", "gold", "money"}));
}

TEST_F(Economy, GiftCodePaysOnceInAnyLetterCase) {
    ASSERT_FALSE(CommonDB::GiftCode.empty());
    std::string upper = CommonDB::GiftCode;
    // The unsigned char parameter matters: toupper is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    c->gold = 0;
    c->gift_code.clear();
    // The upper-case code pays, the same code in its stored spelling then counts as used, and the
    // third is wrong. Only the first may send anything, which the single packet in SentKeys
    // confirms.
    PacketManager::ShopGiftRedeem(upper);
    PacketManager::ShopGiftRedeem(CommonDB::GiftCode);
    PacketManager::ShopGiftRedeem("not-the-code");
    EXPECT_EQ(c->gold.Val(), CommonDB::GiftGold.Val());
    EXPECT_EQ(toasts, (std::vector<Dic>{Dic::gift_success, Dic::gift_used, Dic::gift_incorrect}));
    EXPECT_EQ(toastValues, std::vector<int>{CommonDB::GiftGold.Val()}) << "the success names the gold";
    EXPECT_EQ(SentKeys(), (std::set<std::string>{"gold", "gift_code"}));
}

TEST_F(Economy, WheelPrizesGoWhereTheirKindSaysAndOnlyForTheWheel) {
    // Kind -2 is gold, -1 is money and other numbers are ammunition ids: kind 3 with amount 4
    // takes the stock from 10 to 14. A reason other than the wheel, or an id such as 999 that the
    // profile lacks, changes nothing, yet the same three keys are still sent.
    struct Case {
        ADReason reason;
        int kind, amount;
        int gold, money, ammo3;
    } cases[] = {
        {ADReason::SpinWheel, -2, 5, 1005, 100000, 10},
        {ADReason::SpinWheel, -1, 400, 1000, 100400, 10},
        {ADReason::SpinWheel, 3, 4, 1000, 100000, 14},
        {ADReason::Energy, -2, 5, 1000, 100000, 10},
        {ADReason::SpinWheel, 999, 5, 1000, 100000, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        c->gold = 1000;
        c->money = 100000;
        c->ammo_data[3].Ammo = 10;
        PacketManager::Clear();
        PacketManager::ShopAdReward(k.reason, k.kind, k.amount);
        EXPECT_EQ(c->gold.Val(), k.gold);
        EXPECT_EQ(c->money.Val(), k.money);
        EXPECT_EQ(c->ammo_data[3].Ammo.Val(), k.ammo3);
        EXPECT_EQ(SentKeys(), (std::set<std::string>{"gold", "money", "ammo_data"}));
    }
    PacketManager::Clear();
    PacketManager::ShopAdFinished(ADSystem::UnityAds);
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
}

TEST_F(Economy, InviteIsCheckedOnTheDeviceFirstAndPaysOnlyWhenTheServerAgreed) {
    GameClient::SetMainNo(4242);
    c->gold = 0;
    c->inv_redeem = false;
    // Refused on the device: nothing goes out.
    PacketManager::ShopInvRedeem(-1);
    PacketManager::ShopInvRedeem(4242);
    EXPECT_TRUE(PacketManager::PacketQueue.empty()) << "the player's own number never reaches the server";
    EXPECT_EQ(toasts, (std::vector<Dic>{Dic::inv_incorrect_id, Dic::inv_my_code}));

    // The paying reply has to stay last: it sets inv_redeem, after which ShopInvRedeem refuses on
    // the device and the other rows would find no packet. The check after the loop relies on that
    // state too.
    struct Case {
        PacketReply reply;
        int gold;
        bool redeemed;
        std::vector<Dic> toasts;
    } cases[] = {
        {std::nullopt, 0, false, {}}, // refused, limited or lost: no prize
        {std::string("none"), 0, false, {Dic::inv_incorrect_id}},
        {std::string(R"({"client_no":"77","inv_cnt":1})"), CommonDB::InviteRedeemGold.Val(), true, {Dic::inv_success}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply.value_or("(no reply)"));
        toasts.clear();
        c->gold = 0;
        PacketManager::Clear();
        PacketManager::ShopInvRedeem(77);
        ASSERT_EQ(PacketManager::PacketQueue.size(), 1u);
        const Packet sent = PacketManager::PacketQueue.back();
        EXPECT_EQ(sent.Url, "client_inv/77/" + std::to_string(CommonDB::InviteRedeemGold.Val()));
        // With the request itself out of the queue, whatever is found after the callback was
        // caused by the reply.
        PacketManager::Clear();
        sent.Callback(k.reply);
        EXPECT_EQ(c->gold.Val(), k.gold);
        EXPECT_EQ(c->inv_redeem, k.redeemed);
        EXPECT_EQ(toasts, k.toasts);
        if (k.redeemed) {
            EXPECT_EQ(SentKeys(), (std::set<std::string>{"gold", "inv_redeem"}));
        } else {
            EXPECT_TRUE(PacketManager::PacketQueue.empty());
        }
    }
    // Unlike toasts, toastValues is not cleared between cases, so a single entry shows that no
    // refused case named an amount.
    EXPECT_EQ(toastValues, std::vector<int>{CommonDB::InviteRedeemGold.Val()}) << "the success names the gold";
    toasts.clear();
    PacketManager::Clear();
    PacketManager::ShopInvRedeem(78);
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
    EXPECT_EQ(toasts, (std::vector<Dic>{Dic::inv_used_before}));
}

TEST_F(Economy, LaterChangesSetOrAddByTheirType) {
    // Values are written as type$value. Numbers are added in the second text, but a string
    // replaces even there, so "Me" becomes "Ace". In the third row gold is set to 200 and then
    // lowered by 20 to 180, while the bool leaves xp at 7. In the last one a float is added to a
    // whole number, 7 + 2 = 9.
    struct Case {
        const char* set;
        const char* add;
        int gold;
        std::string name;
        int xp;
    } cases[] = {
        {"", R"({"gold":"int$50","name":"string$Ace"})", 1050, "Ace", 7},
        {R"({"gold":"int$50","name":"string$Ace"})", "", 50, "Ace", 7},
        // Set first, then add; quotes inside a value are dropped; unknown keys and types are skipped.
        {R"({"gold":"int$\"200\"","nokey":"int$5"})", R"({"gold":"int$-20","xp":"bool$1"})", 180, "Me",
         7},
        {"", R"({"xp":"float$2"})", 1000, "Me", 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.set) + " | " + k.add);
        c->gold = 1000;
        c->name = "Me";
        c->xp = 7;
        // LaterCalc works on the profile's key-value copy, so that copy is refreshed first and
        // read back into the fields by UpdateLocalClient afterwards.
        c->UpdateMongoClient();
        PacketManager::LaterCalc(k.set, false);
        PacketManager::LaterCalc(k.add, true);
        ASSERT_TRUE(c->UpdateLocalClient());
        EXPECT_EQ(c->gold.Val(), k.gold);
        EXPECT_EQ(c->name, k.name);
        EXPECT_EQ(c->xp.Val(), k.xp);
    }
}

TEST_F(Economy, LaterReplyAppliesBothObjectsAndSendsTheWholeProfile) {
    int lockedShown = 0;
    PacketManager::OnAccountLocked = [&] { ++lockedShown; };
    // The two texts apply together or not at all: setting 10 and adding 5 gives 15, but when the
    // second text is broken, gold stays at 1000 although the first was good. Three empty texts
    // change nothing and send nothing.
    struct Case {
        PacketReply reply;
        int gold;
        bool sent;
        int locked;
    } cases[] = {
        {std::nullopt, 1000, false, 0},
        {std::string("none"), 1000, false, 0},
        {std::string("locked"), 1000, false, 1},
        {std::string(R"({"later_set":"","later_add":"","later_support":""})"), 1000, false, 0},
        {std::string(R"({"later_set":"{\"gold\":\"int$10\"}","later_add":"{\"gold\":\"int$5\"}","later_support":""})"),
         15, true, 0},
        {std::string(R"({"later_set":"{\"gold\":\"int$10\"}","later_add":"{broken","later_support":""})"), 1000, false,
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply.value_or("(no reply)"));
        c->gold = 1000;
        lockedShown = 0;
        PacketManager::Clear();
        PacketManager::ClientLaterUpdate();
        ASSERT_EQ(PacketManager::PacketQueue.size(), 1u);
        const Packet ask = PacketManager::PacketQueue.back();
        EXPECT_EQ(ask.Url, "later/");
        // The address ends in a slash because the id is added when the packet goes out, so a
        // request queued before the record exists still carries the right one.
        EXPECT_TRUE(ask.AppendsOwnId);
        PacketManager::Clear();
        try {
            ask.Callback(k.reply);
        } catch (const std::exception&) {
            // The queue logs a handler's error; nothing may have changed.
        }
        EXPECT_EQ(c->gold.Val(), k.gold);
        EXPECT_EQ(lockedShown, k.locked);
        ASSERT_EQ(PacketManager::PacketQueue.size(), k.sent ? 1u : 0u);
        if (k.sent) {
            // A later change can touch any key, so the update carries the complete profile instead
            // of a list.
            EXPECT_EQ(KeysOf(PacketManager::PacketQueue.back()).size(), c->MongoClient.Size()) << "every key";
        }
    }
    // The hook refers to a local variable of this test and no TearDown clears it, so it must not
    // outlive the function.
    PacketManager::OnAccountLocked = nullptr;
}
