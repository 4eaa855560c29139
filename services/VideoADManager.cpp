/*
 * Loads and shows Tapsell ads for the Iran market and hands out the reward once a video has been
 * watched to its end. InitADSystems creates the SDK; its success callback sets tapsellInitialized
 * and requests the first ads, and each answer stores an ad id that a later show call passes back.
 * Showing an ad in turn requests the next one. CurReason carries what the player asked for from
 * the request to FinalizeAD. Callbacks reach the manager through an engine::Handle, since they may
 * arrive after it is destroyed.
 */
#include "services/VideoADManager.h"

#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Object.h"

#include <array>
#include <exception>

using engine::Arg;
using engine::Format;

namespace {

// Indexed by the numeric value of ADReason, so the order must follow the enum. The names become
// part of analytics tags; renaming one starts a new tag.
constexpr std::array<const char*, kADReasonCount> kReasonNames = {
    "None", "Gold", "Money", "Energy", "WeaponAmmo", "EquipmentAmmo", "SpinWheel", "Interstitial"};

const char* Bool(bool b) { return b ? "True" : "False"; }

} // namespace

std::string_view ADReasonName(ADReason reason) {
    // A number outside the table gives "?" instead of reading past its end.
    const int i = static_cast<int>(reason);
    return i >= 0 && i < kADReasonCount ? kReasonNames[i] : "?";
}

// Keeps an exception of the SDK out of the game: it is logged and becomes false. True only means
// that the call did not throw; whether an ad arrives is told later by the callbacks.
template <typename F> bool VideoADManager::Guard(F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        VeltraDebug::UnableTo("Tapsell", e.what());
    } catch (...) {
        VeltraDebug::UnableTo("Tapsell", "unknown error");
    }
    return false;
}

void VideoADManager::Awake() {
    if (Me && Me != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Me = this;
}

void VideoADManager::OnDestroy() {
    if (Me == this) Me = nullptr;
}

bool VideoADManager::InIran() { return GameDic::Store.Region == MarketRegion::Iran; }

void VideoADManager::Init() {
    Me = this;
    // ShowInterstitial compares this counter with its limit. Starting at 1000 lets the first call
    // in Iran pass for limits up to 1000, while elsewhere a limit of 3 has to be counted up from
    // 0.
    MissionPlayCounter = InIran() ? 1000 : 0;
}

void VideoADManager::InitADSystems() {
    if (!InIran()) return;
    // ShowInterstitial gives up while this tag has no value, so it is set before ads are loaded.
    VeltraAnalytics::SetTag("gdpr_consent", 1);
    InitTapsell();
}

// Notes the reason, calls the loading hook and counts the request; the video itself is started by
// ShowRewardOn. The reason has to be set before the video ends, because the reward event reads it.
void VideoADManager::ShowRewardVideo(ADReason reason) {
    CurReason = reason;
    if (reason != ADReason::None && ShowLoadingAd) ShowLoadingAd();
    const std::string name(ADReasonName(reason));
    VeltraDebug::Log("ShowRewardVideo : " + name);
    VeltraAnalytics::AddTag("vid_req_" + name, 1);
}

void VideoADManager::ShowInterstitial(int maxPlayCounter) {
    if (MissionPlayCounter < maxPlayCounter) return;
    // The counter restarts before the consent check, so a call refused there also begins a new
    // wait: with a limit of 3, three more counts are needed.
    MissionPlayCounter = 0;
    // Only a player who has answered the consent question sees one.
    if (VeltraAnalytics::GetTag<int>("gdpr_consent", -1) == -1) return;
    CurReason = ADReason::Interstitial;
    if (InIran() && CommonDB::ADConfig().IntADSystem == ADSystem::Tapsell) ShowTapsellInterstitial();
    const std::string name(ADReasonName(CurReason));
    VeltraDebug::Log("ShowInterstitial : " + name);
    // Counted even when no network was asked, so the tag measures requests and not ads shown.
    VeltraAnalytics::AddTag("vid_req_" + name, 1);
}

// Energy and wheel spins have a grant hook here; for other reasons only the finish tag goes up.
void VideoADManager::FinalizeAD(ADReason reason) {
    if (reason == ADReason::Energy) {
        if (FillEnergyForFree) FillEnergyForFree();
    } else if (reason == ADReason::SpinWheel) {
        if (GrantWheelSpin) GrantWheelSpin();
    }
    VeltraAnalytics::AddTag("vid_finish_" + std::string(ADReasonName(reason)), 1);
}

void VideoADManager::CheckRewardVideoAvailable() {
    if (ShowSpecialPrize) ShowSpecialPrize(InIran() && tapsellAvailable);
}

void VideoADManager::ReloadALLSystems() {
    if (InIran()) {
        VeltraDebug::Log(Format("ReloadALLSystems... Tapsell:{0}", {Arg(Bool(tapsellAvailable))}));
        // Nothing is requested while an ad is at hand. The reward load also turns itself away
        // while an earlier request is open.
        if (!tapsellAvailable) {
            LoadTapsellRewardAd();
            LoadTapsellInterstitial();
        }
        return;
    }
    VeltraDebug::Log("ReloadALLSystems... UnityAds:False;AdMob:False;AdColony:False;");
}

bool VideoADManager::Available(ADSystem system) const {
    switch (system) {
    case ADSystem::Tapsell: return TapsellAvailable();
    case ADSystem::AdMob: return AdMobAvailable();
    case ADSystem::UnityAds: return UnityAdsAvailable();
    case ADSystem::ChartBoost: return ChartBoostAvailable();
    case ADSystem::ADColony: return ADColonyAvailable();
    default: return false;
    }
}

void VideoADManager::ShowRewardOn(ADSystem system) {
    // The other networks are not wired to any service: showing them does nothing.
    if (system == ADSystem::Tapsell) ShowTapsellRewardAd();
}

// The first matching row wins. The pointer leads into CommonDB::AdSystemKeys itself, so it must
// not be kept across a change of that table.
const CommonDB::ADSystemData* VideoADManager::ADSystemInfo(ADSystem system) {
    for (const auto& row : CommonDB::AdSystemKeys)
        if (row.AdSystem == system) return &row;
    return nullptr;
}

std::string VideoADManager::Zone(bool rewarded) const {
    const CommonDB::ADSystemData* info = ADSystemInfo(ADSystem::Tapsell);
    if (!info) return {};
    return rewarded ? info->RewardVideo : info->Interstitial;
}

// ---- Tapsell ----------------------------------------------------------------------

void VideoADManager::InitTapsell() {
    // A flag left over from an earlier start would make LoadTapsellRewardAd refuse every request.
    tapsellLoadingAd = false;
    VeltraDebug::Log("Initializing Tapsell...");
    const CommonDB::ADSystemData* info = ADSystemInfo(ADSystem::Tapsell);
    if (!info) {
        VeltraDebug::UnableTo("Initialize Tapsell", "no \"AD System Keys\" row for Tapsell");
        return;
    }
    m_tapsell = MakeTapsellSdk ? MakeTapsellSdk() : nullptr;
    if (!m_tapsell) {
        VeltraDebug::UnableTo("Initialize Tapsell", "no ad network on this platform");
        return;
    }
    engine::Handle<VideoADManager> self(this);
    Guard([&] {
        m_tapsell->Initialize(
            info->Key,
            [self](const std::string& name) {
                VideoADManager* me = self.Get();
                if (!me) return;
                VeltraDebug::Log(name + " Initialized Successfully.");
                // Must come before the two loads, which return at once while it is false.
                me->tapsellInitialized = true;
                me->LoadTapsellInterstitial();
                me->LoadTapsellRewardAd();
            },
            [](const std::string& error) { VeltraDebug::UnableTo("Initialize Tapsell", error); });
    });
}

void VideoADManager::LoadTapsellRewardAd() {
    const std::string zone = Zone(true);
    VeltraDebug::Log(Format("LoadTapsellRewardAd ZoneId: {0} {1},{2}",
                            {Arg(zone), Arg(Bool(tapsellInitialized)), Arg(Bool(tapsellLoadingAd))}));
    if (!tapsellInitialized || tapsellLoadingAd || !m_tapsell) return;
    // Allows one reward request at a time: set here, cleared by either callback or by a failed
    // send. It is set before the request so that a callback fired from inside the call has the
    // last word.
    tapsellLoadingAd = true;
    tapsellAvailable = false;
    engine::Handle<VideoADManager> self(this);
    const bool sent = Guard([&] {
        m_tapsell->RequestRewardVideo(
            zone,
            [self](const std::string& id) {
                VideoADManager* me = self.Get();
                if (!me) return;
                VeltraDebug::Log("on response " + id);
                // Names the loaded video; ShowTapsellRewardAd gives it back to the network.
                me->_tapsellRespondVidId = id;
                me->tapsellLoadingAd = false;
                me->tapsellAvailable = true;
            },
            [self](const std::string& message) {
                VideoADManager* me = self.Get();
                if (!me) return;
                VeltraDebug::Log("Error " + message);
                me->tapsellLoadingAd = false;
                me->tapsellAvailable = false;
            });
    });
    // After an exception no callback can be counted on, and a loading flag left true would block
    // later reward loads.
    if (!sent) {
        tapsellLoadingAd = false;
        tapsellAvailable = false;
    }
}

void VideoADManager::LoadTapsellInterstitial() {
    if (!tapsellInitialized || !m_tapsell) return;
    const std::string zone = Zone(false);
    VeltraDebug::Log(Format("LoadTapsellInterstitial ZoneId: {0} {1}", {Arg(zone), Arg(Bool(tapsellInitialized))}));
    engine::Handle<VideoADManager> self(this);
    Guard([&] {
        m_tapsell->RequestInterstitial(
            zone,
            [self](const std::string& id) {
                VideoADManager* me = self.Get();
                if (!me) return;
                // Kept apart from the reward video's id, so that loading an interstitial does not
                // replace a waiting video.
                me->_tapsellRespondIntId = id;
                me->tapsellLoadingAd = false;
                me->tapsellAvailable = true;
            },
            [self](const std::string& message) {
                VideoADManager* me = self.Get();
                if (!me) return;
                VeltraDebug::Log("Error " + message);
                me->tapsellLoadingAd = false;
                me->tapsellAvailable = false;
            });
    });
}

void VideoADManager::ShowTapsellRewardAd() {
    VeltraDebug::Log(Format("ShowTapsellRewardAd {0},{1}", {Arg(Bool(tapsellInitialized)), Arg(Bool(tapsellAvailable))}));
    // Trying to show the video spends it, whatever happens next: CheckRewardVideoAvailable stops
    // offering one until a new load answers.
    tapsellAvailable = false;
    if (!tapsellInitialized || !m_tapsell) return;
    const std::string zone = Zone(true);
    engine::Handle<VideoADManager> self(this);
    // Opened and closed only ask for the next video; the reward comes only from
    // the watched-to-the-end event, so a video closed early gives nothing.
    auto next = [self, zone](const char* event) {
        VideoADManager* me = self.Get();
        if (!me) return;
        VeltraDebug::Log(std::string(event) + zone);
        me->tapsellAvailable = false;
        // Opened, closed and rewarded can all come here for one video; while the first request is
        // still open, the loading flag turns the later ones away.
        me->LoadTapsellRewardAd();
    };
    AdNetworkSdk::RewardEvents events;
    events.opened = [next] { next("onOpenAd "); };
    events.closed = [next] { next("onCloseAd "); };
    events.rewarded = [self, next] {
        next("onReward ");
        // CurReason is read when the event arrives, not when the video starts, so it must stay
        // unchanged until then. The handle is asked again because the manager may be gone.
        if (VideoADManager* me = self.Get()) me->FinalizeAD(CurReason);
    };
    events.error = [self](const std::string& message) {
        VeltraDebug::Log("onError " + message);
        // Unlike the other events, an error does not request another video; with the flag false,
        // the next ReloadALLSystems does.
        if (VideoADManager* me = self.Get()) me->tapsellAvailable = false;
    };
    Guard([&] { m_tapsell->ShowRewardVideo(zone, _tapsellRespondVidId, std::move(events)); });
}

// Follows ShowTapsellRewardAd but grants nothing: opened and closed ask for the next interstitial,
// and an error is only logged.
void VideoADManager::ShowTapsellInterstitial() {
    if (!tapsellInitialized || !m_tapsell) return;
    const std::string zone = Zone(false);
    engine::Handle<VideoADManager> self(this);
    auto next = [self, zone](const char* event) {
        VeltraDebug::Log(std::string(event) + zone);
        // Only the reload needs the manager; the log line above is written even when it is gone.
        if (VideoADManager* me = self.Get()) me->LoadTapsellInterstitial();
    };
    AdNetworkSdk::InterstitialEvents events;
    events.opened = [next] { next("onOpenAd "); };
    events.closed = [next] { next("onCloseAd "); };
    events.error = [](const std::string& message) { VeltraDebug::Log("onError " + message); };
    Guard([&] { m_tapsell->ShowInterstitial(zone, _tapsellRespondIntId, std::move(events)); });
}
