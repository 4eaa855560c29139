#pragma once
// The desktop's own ad network for the stores whose region has ads: instead of
// a video, a full-screen promotion of one of the maker's other games with a
// countdown. A rewarded promotion pays once its countdown has run out; closed
// before that, it pays nothing. It answers the game through the same events
// an ad network's SDK would.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "services/VideoADManager.h"
#include "ui/WidgetOurGames.h"

#include <string>

class WidgetHousePromo : public engine::Component {
public:
    static inline WidgetHousePromo* Me = nullptr;
    /// Seconds a rewarded promotion must stay open to pay.
    static inline float RewardSeconds = 5.0f;
    /// Seconds before an interstitial promotion can be closed.
    static inline float InterstitialSeconds = 3.0f;

    /// Everything the promotion shows; off between promotions.
    engine::Handle<engine::GameObject> objMain;
    engine::Handle<engine::ui::TextureWidget> txtPicture;
    engine::Handle<engine::ui::Label> lblName;
    /// The seconds left, beside "reward in" (rewarded) or "close in" (interstitial).
    engine::Handle<engine::ui::Label> lblSeconds;
    engine::Handle<engine::GameObject> objRewardIn;
    engine::Handle<engine::GameObject> objCloseIn;
    engine::Handle<engine::GameObject> objRewardReady;
    engine::Handle<engine::ui::Button> btnClose;
    /// The close button's captions: "skip" while a reward is still to come, else "close".
    engine::Handle<engine::GameObject> objSkipCaption;
    engine::Handle<engine::GameObject> objCloseCaption;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// Opens the promotion of the next game; `rewarded` counts down to a reward.
    void Play(bool rewarded, AdNetworkSdk::RewardEvents events);
    /// Shown now.
    bool Playing() const { return m_playing; }
    /// Seconds left of the countdown.
    float SecondsLeft() const;
    /// Close (or skip): the promotion ends; before the countdown has run out a rewarded one pays nothing.
    void btnClose_Clicked();
    /// The picture or the name: the game's store page.
    void btnGame_Clicked();

private:
    void Refresh();
    OurGamePicture m_picture;
    AdNetworkSdk::RewardEvents m_events;
    std::string m_bundle;
    int m_next = 0;
    double m_openedAt = 0;
    bool m_playing = false;
    bool m_rewarded = false;
    bool m_paid = false;
};

/// The AdNetworkSdk of the house promotion: a "video" is always there while
/// the database lists games of ours, and showing one opens WidgetHousePromo.
class HousePromoAds : public AdNetworkSdk {
public:
    void Initialize(const std::string& appKey, Text succeeded, Text failed) override;
    void RequestRewardVideo(const std::string& zoneId, Text response, Text error) override;
    void ShowRewardVideo(const std::string& zoneId, const std::string& responseId, RewardEvents events) override;
    void RequestInterstitial(const std::string& zoneId, Text response, Text error) override;
    void ShowInterstitial(const std::string& zoneId, const std::string& responseId,
                          InterstitialEvents events) override;

private:
    void Request(Text& response, Text& error);
    int m_served = 0;
};
