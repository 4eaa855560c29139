#pragma once
// The request queue: every request to the game server's API goes through one
// first-in, first-out queue, one request in flight at a time. The head is sent
// again every TimeOut seconds until a reply for it arrives; the first reply
// completes it and calls its callback once, with the reply text or with
// nothing when it failed. Every packet carries one request id on all of its
// sends, so the server applies it once however often it arrives.
//
// On top sit the profile requests and the few service requests of the game.
#include "core/DbEnums.h"
#include "core/EndReason.h"
#include "core/GameDic.h"
#include "core/MongoClient.h"
#include "engine/Component.h"
#include "net/Packet.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameClient;

/// What a finished mission hands to its booking: its kind, the player's score and what the player flew with.
struct MissionOutcome {
    int OperationUID = 0;
    int MissionNo = 0;
    int Score = 0;
    /// 2 when a unit of the money equipment was spent at the start, else 1.
    int MoneyBoost = 1;
    /// The ammunition of the three weapon slots; negative for an empty slot.
    std::array<int, 3> SlotUIDs{-1, -1, -1};
    /// The endless wave reached.
    int WaveNo = 0;
    /// The local player's deaths in an online match.
    int Deaths = 0;
};

/// What the booking of a mission paid, as the results screen shows it.
struct MissionRewards {
    int score = 0;
    int money = 0;
    int leaguePrize = 0;
    int missile1Ammo = 0;
    int missile2Ammo = 0;
    int missile3Ammo = 0;
    int supportAmmo = 0;
    int fixAmmo = 0;
};

namespace platform {
struct HttpResult;
}

class PacketManager : public engine::Component {
public:
    static inline PacketManager* Me = nullptr;
    static inline std::deque<Packet> PacketQueue;
    /// Seconds between sends of a head that has no reply yet ("PacketManager.TimeOut").
    float TimeOut = 10.0f;
    /// Seconds until the head goes out (again); 0 or less sends on this frame.
    float Timer = 0.0f;
    static inline int MaxLeaderBoardUsers = 100;

    // ---- hooks the boot sets ----------------------------------------------------------
    /// The live profile (the game manager's Client); requests that need it do nothing without.
    static inline std::function<GameClient*()> Client;
    /// Shows the lost-connection indicator (an Online request failed).
    static inline std::function<void()> ShowNoConnection;
    /// Shows a dictionary text as a toast.
    static inline std::function<void(Dic key)> ShowToast;
    /// Shows a dictionary text with one number put in ("{0:N0}"); ShowToast without it.
    static inline std::function<void(Dic key, int value)> ShowToastValue;
    /// After a restored profile took over: the profile-finished step again and the settings screen closes.
    static inline std::function<void()> OnClientRestored;
    /// The restore was refused on the device (own code) or by the server: the screen may close.
    static inline std::function<void()> OnRestoreRefused;
    /// The name or avatar display needs refreshing.
    static inline std::function<void()> OnNameChanged;
    static inline std::function<void()> OnAvatarChanged;
    /// The server says the account is locked: the start message of a locked account.
    static inline std::function<void()> OnAccountLocked;
    /// Seconds on a steady clock. The resend timer runs on real time so that a
    /// headless run's simulated frames cannot outrun the network.
    static inline std::function<double()> Clock;
    /// The game's clock in whole seconds (energy and reward times); the server-corrected time without it.
    static inline std::function<int()> Now;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// Appends to the queue (giving the packet its request id and place).
    static void AddPacket(Packet packet);
    /// The pump, once per frame (Update calls it).
    void Pump();
    /// Drops every queued packet; replies still on their way are ignored.
    static void Clear();
    /// Seconds from the first send of the packet whose callback runs now to its reply.
    static double LastRoundTrip() { return s_lastRoundTrip; }
    /// A fresh 128-bit random request id, as 32 hex digits.
    static std::string NewRequestId();

    using ReplyCallback = std::function<void(const PacketReply& reply)>;

    // ---- profile requests -----------------------------------------------------------------
    /// PUT "client" with the whole profile.
    static void ClientNew(ReplyCallback callBack);
    /// The creation reply's "client_id", "client_un", "client_no" (and "client_key") stored as MainId,
    /// MainUsername, MainNo (and MainKey); false ("Can not Create New Client: " logged) when it does not parse.
    static bool StoreNewClientReply(const PacketReply& reply);
    /// Saves the profile, then PUTs the listed keys (all keys when the list is
    /// empty) to "client_id/{MainId}". A reply "none" deletes the stored "ClientId".
    static void ClientUpdate(const std::optional<std::string>& extraInfo, ReplyCallback callBack,
                             const std::vector<std::string>& keys);
    static void ClientUpdate() { ClientUpdate(std::nullopt, {}, {}); }
    static void ClientUpdate(const std::vector<std::string>& keys) { ClientUpdate(std::nullopt, {}, keys); }
    static void ClientUpdate(ReplyCallback callBack) { ClientUpdate(std::nullopt, std::move(callBack), {}); }
    static void ClientUpdate(ReplyCallback callBack, const std::vector<std::string>& keys) {
        ClientUpdate(std::nullopt, std::move(callBack), keys);
    }
    static void ClientUpdate(const std::optional<std::string>& extraInfo, ReplyCallback callBack) {
        ClientUpdate(extraInfo, std::move(callBack), {});
    }
    /// Restores the account of player `client_no` with its PIN `password`. The
    /// device's own save code is never sent.
    static void ClientRestore(int client_no, const std::string& password);
    /// Applies a restore reply (a profile object) to the live profile; false when it does not parse.
    static bool ApplyRestoreReply(const std::string& reply);
    static void ClientChangeName(const std::string& newName);
    static void ClientChangeAvatar(int avatarNo);
    /// GET "find_opp/{MainId}/{mm_score}/{oppCnt}": `oppIds` gets the ids, or nothing when the reply is no array.
    static void FindOpponents(int mm_score, int oppCnt,
                              std::function<void(const std::optional<std::vector<std::string>>& ids)> oppIds);
    /// PUT "clients": `func` gets one dictionary per player, or nothing when the reply is no array.
    static void ClientMultiLoad(const std::vector<std::string>& userIds, const std::string& detail,
                                const std::string& sortBy, int ascending,
                                std::function<void(const std::optional<std::vector<MongoClientDict>>& clients)> func);
    /// GET "leader_board/{no}/{MaxLeaderBoardUsers}/{MainId}"; the reply goes to `callBack` unchanged.
    static void LeaderBoard(int leaderBoardNo, ReplyCallback callBack);
    /// GET "debug/{value}"; the reply is not used.
    static void DebugOnServer(const std::string& debugValue);
    /// GET "later/{MainId}": the changes the server holds for this profile.
    static void ClientLaterUpdate(ReplyCallback callBack);
    /// PUT "client_inv/{invitedNo}/{prize}" with an empty object.
    static void ShopInvRedeem(int64_t invitedNo, int prize, ReplyCallback callBack);
    /// PUT "game_over" with the record's JSON object; the reply is not used.
    static void GameOver(const std::string& recordJson);
    /// GET "client_id/{clientId}": a reply starting with "locked" goes to `func`
    /// as it is; a profile object is copied into `loadedClient` first.
    static void ClientLoad(const std::string& clientId, std::shared_ptr<GameClient> loadedClient, ReplyCallback func);
    /// GET "ping": sets the clock difference from the reply; `callBack(true)` when there was one.
    static void Ping(std::function<void(bool)> callBack);
    /// GET "files/{dbName}": the file text.
    static void GetCommonDB(const std::string& dbName, ReplyCallback callback);

    // ---- economy: each changes the profile at once, then sends exactly its keys ------------------
    /// Spends one energy point (endless and online missions).
    static void MissionStart();
    /// Books a finished mission once: trophies, money, league prize, earned ammunition, mode progress.
    static MissionRewards MissionFinished(END_REASON endReason, const MissionOutcome& outcome);
    /// Money a mission score earns before the money booster.
    static int MoneyForScore(int operationUID, int missionNo, int score);
    /// Ammunition of `missileID` a mission score earns; 0 for an empty slot.
    static int AmmoForScore(int missileID, int score);
    /// Stock of `missileID` plus what `score` earns of it (`additionalAmmo`); 0 and 0 for an empty slot.
    static int TotAmmoAmount(int missileID, int score, int& additionalAmmo);
    /// Unlocks an endless mission sooner, for its gold cost.
    static void MissionUnlock(int missionNo);
    static void FighterEquipt(int fighterID);
    /// Buys a fighter that is not owned, else raises one statistic by a level.
    static void FighterUpgrade(int fighterID, FighterValKind upgradeKind);
    static void MissileBuyAmmo(int ammoId, int AmmoPacks);
    /// Slot 0, 1 or 2 takes `equiptId`; any other slot changes nothing.
    static void AmmoEquipt(int equiptId, int slotNo);
    static void AmmoUnlock(int missileID);
    static void ShopDailyReward(int& reward, bool& isGold);
    static void ShopExMoney(int itemId);
    /// Fills the energy bar; the screen takes the gold first when it is paid for.
    static void ShopFillenergy();
    /// The gift code, in any letter case, pays `GiftGold` once.
    static void ShopGiftRedeem(const std::string& giftcode);
    /// A wheel prize (reason `SpinWheel` only): kind -2 gold, -1 money, else an ammunition id; then the balances go out.
    static void ShopAdReward(ADReason reason, int kind, int amount);
    /// Called when a video ends; changes nothing.
    static void ShopAdFinished(ADSystem adNetwork);
    /// Redeems the invite of player `inviteID` (-1: the code did not decode); pays once the server agreed.
    static void ShopInvRedeem(int64_t inviteID);
    /// Asks once for the changes the server keeps for the player and applies them to the profile.
    static void ClientLaterUpdate();
    /// Applies one "later" object (keys of the profile dictionary, values "type$value") to the
    /// profile dictionary; `relative` adds numbers to the current ones. Throws on text that is no JSON object.
    static void LaterCalc(const std::string& set, bool relative);

private:
    static void OnReply(unsigned long long serial, const platform::HttpResult& result);
    /// Queues a restore with the stored save code in front of the refused head, to take
    /// the record's key from its reply; false (logged) when no save code is stored.
    static bool RecoverClientKey();
    void SendHead();
    double m_lastTick = -1;
    static inline double s_lastRoundTrip = 0;
};
