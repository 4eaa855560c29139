#pragma once
// Video ads: rewarded videos the player asks for (a free energy refill, an
// extra spin of the reward wheel) and interstitials between missions, as often
// as the country tier's ad configuration says. Only the Tapsell network of the
// Iran stores ever has a video; every other network reports none. The network
// itself sits behind AdNetworkSdk: a device links its SDK there, the desktop
// puts its own house promotion there. The World stores initialise nothing and
// never show an ad.
#include "core/CommonDB.h"
#include "core/DbEnums.h"
#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// How many ADReason values there are; their names go into tags.
inline constexpr int kADReasonCount = 8;
static_assert(static_cast<int>(ADReason::Interstitial) + 1 == kADReasonCount, "a new reason goes last and counts");

/// "Energy", "SpinWheel", ... ("?" for a value outside the table).
std::string_view ADReasonName(ADReason reason);

/// The operations of an ad network's SDK the game relies on. Answers may come
/// at once or on a later frame, always on the main thread.
class AdNetworkSdk {
public:
    using Text = std::function<void(const std::string&)>;
    struct RewardEvents {
        std::function<void()> opened;
        /// The video was watched to its end.
        std::function<void()> rewarded;
        std::function<void()> closed;
        Text error;
    };
    struct InterstitialEvents {
        std::function<void()> opened;
        std::function<void()> closed;
        Text error;
    };

    virtual ~AdNetworkSdk() = default;
    /// Success reports the network's name.
    virtual void Initialize(const std::string& appKey, Text succeeded, Text failed) = 0;
    /// The response carries a response id.
    virtual void RequestRewardVideo(const std::string& zoneId, Text response, Text error) = 0;
    virtual void ShowRewardVideo(const std::string& zoneId, const std::string& responseId, RewardEvents events) = 0;
    virtual void RequestInterstitial(const std::string& zoneId, Text response, Text error) = 0;
    virtual void ShowInterstitial(const std::string& zoneId, const std::string& responseId,
                                  InterstitialEvents events) = 0;
};

class VideoADManager : public engine::Component {
public:
    static inline VideoADManager* Me = nullptr;
    /// Why the current video is shown.
    static inline ADReason CurReason = ADReason::None;
    /// Scene loads since the last interstitial; 1000 at start in the Iran stores, so the first one passes.
    static inline int MissionPlayCounter = 0;

    /// The network accepted the app key.
    bool tapsellInitialized = false;
    /// A rewarded-video request is in flight.
    bool tapsellLoadingAd = false;
    /// A video is loaded and may be shown (the rewarded video and the interstitial share it).
    bool tapsellAvailable = false;
    std::string _tapsellRespondVidId;
    std::string _tapsellRespondIntId;

    // ---- what the manager needs from the rest of the game, set at start-up ----
    /// The SDK behind Tapsell; none: initialising fails and the game plays on without ads.
    static inline std::function<std::shared_ptr<AdNetworkSdk>()> MakeTapsellSdk;
    /// Shows the waiting overlay (GUILoadingAd).
    static inline std::function<void()> ShowLoadingAd;
    /// Fills the energy without payment (ShopFillenergy).
    static inline std::function<void()> FillEnergyForFree;
    /// Grants the reward wheel its extra spin.
    static inline std::function<void()> GrantWheelSpin;
    /// Shows or hides the home screen's special-prize mark.
    static inline std::function<void(bool show)> ShowSpecialPrize;

    void Awake() override;
    void OnDestroy() override;

    /// At the game manager's start-up: the counter for the store's region.
    void Init();
    /// Once the profile is loaded: the Iran stores record consent and start Tapsell.
    void InitADSystems();
    /// Asks for a rewarded video; unless the reason is None the waiting overlay opens.
    void ShowRewardVideo(ADReason reason);
    /// Shows an interstitial once MissionPlayCounter has reached `maxPlayCounter`.
    void ShowInterstitial(int maxPlayCounter);
    /// The video was watched to its end: the reason's reward.
    void FinalizeAD(ADReason reason);
    /// The special-prize mark shows exactly while a rewarded video is available.
    void CheckRewardVideoAvailable();
    /// Requests what is not loaded yet.
    void ReloadALLSystems();

    bool TapsellAvailable() const { return tapsellAvailable; }
    bool AdMobAvailable() const { return false; }
    bool UnityAdsAvailable() const { return false; }
    bool ChartBoostAvailable() const { return false; }
    bool ADColonyAvailable() const { return false; }
    /// Whether `system` reports a rewarded video now.
    bool Available(ADSystem system) const;
    /// Shows the rewarded video of `system` (only Tapsell has any).
    void ShowRewardOn(ADSystem system);
    /// The first "AD System Keys" row of the network, or none.
    static const CommonDB::ADSystemData* ADSystemInfo(ADSystem system);

    // ---- the Tapsell life cycle ----
    void InitTapsell();
    void LoadTapsellRewardAd();
    void LoadTapsellInterstitial();
    void ShowTapsellRewardAd();
    void ShowTapsellInterstitial();

private:
    static bool InIran();
    std::string Zone(bool rewarded) const;
    /// Runs an SDK call; an error it raises is logged and survived.
    template <typename F> bool Guard(F&& call);
    std::shared_ptr<AdNetworkSdk> m_tapsell;
};
