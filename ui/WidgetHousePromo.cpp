/*
 * Plays a full-screen promotion in place of an ad and reports it through the callbacks an ad
 * network would use. A request answers at once, with a numbered id or with an error when the game
 * list is empty. Showing hands the callbacks to the one live widget, found through Me: Play starts
 * the countdown, Update pays the reward when it runs out, and the close button ends it and reports
 * closed. Rewarded and interstitial promotions share this path and differ by m_rewarded.
 */
#include "ui/WidgetHousePromo.h"

#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Settings.h"
#include "engine/ui/TextureWidget.h"
#include "services/AndroidPlugin.h"

#include <algorithm>
#include <cmath>


// The first instance keeps Me; a later one returns before it touches Me or its own picture.
void WidgetHousePromo::Awake() {
    if (Me && Me != this) return;
    Me = this;
    if (txtPicture) txtPicture->texture = m_picture.texture();
}

void WidgetHousePromo::OnDestroy() {
    if (Me == this) Me = nullptr;
}

// Worked out from the clock on each call, so no counter has to be kept in step. An interstitial
// opened at 10.0 has 3 - 2.2 = 0.8 seconds left at 12.2, and 0 from 13.0 on.
float WidgetHousePromo::SecondsLeft() const {
    const float total = m_rewarded ? RewardSeconds : InterstitialSeconds;
    return std::max(0.0f, total - static_cast<float>(engine::Time::unscaledTime - m_openedAt));
}

void WidgetHousePromo::Play(bool rewarded, AdNetworkSdk::RewardEvents events) {
    m_events = std::move(events);
    m_rewarded = rewarded;
    m_paid = false;
    m_playing = true;
    m_openedAt = engine::Time::unscaledTime;
    // With an empty list the name, bundle and picture stay as they were, but the countdown and the
    // events still run.
    if (!CommonDB::OurGames.empty()) {
        // The modulo is taken at use, so the index stays in range even if the list changes size.
        // With three games the turns go 0, 1, 2, 0, shared by both kinds of promotion.
        const auto& game = CommonDB::OurGames[static_cast<size_t>(m_next % CommonDB::OurGames.size())];
        ++m_next;
        m_bundle = game.Bundle;
        if (lblName) lblName->text = CommonDB::LookUp(game.Name);
        m_picture.Load(game.ImagePath);
    }
    if (txtPicture) txtPicture->texture = m_picture.texture();
    if (objMain) objMain->SetActive(true);
    Refresh();
    // Reported last, so a handler already finds the promotion playing and on screen.
    if (m_events.opened) m_events.opened();
}

void WidgetHousePromo::Refresh() {
    const float left = SecondsLeft();
    const bool done = left <= 0.0f;
    // Refresh runs every frame while playing, so the active state is written only when it changes.
    auto show = [](const engine::Handle<engine::GameObject>& go, bool on) {
        if (go && go->activeSelf() != on) go->SetActive(on);
    };
    show(objRewardIn, m_rewarded && !done);
    show(objCloseIn, !m_rewarded && !done);
    show(objRewardReady, m_rewarded && done);
    if (lblSeconds) {
        // Rounded up: 2.1 seconds left reads 3, and 1 stays until the end, when the text goes
        // blank instead of showing 0.
        lblSeconds->text = done ? "" : std::to_string(static_cast<int>(std::ceil(left)));
        show(engine::Handle<engine::GameObject>(lblSeconds->gameObject()), !done);
    }
    // Right to left, the seconds follow the words on their left.
    const bool rtl = engine::ui::Settings::rightToLeft;
    for (auto* text : {&objRewardIn, &objCloseIn, &objRewardReady})
        if (*text)
            if (auto* w = (*text)->GetComponent<engine::ui::Widget>()) w->anchoredPosition.x = rtl ? 84.0f : 16.0f;
    if (lblSeconds) lblSeconds->anchoredPosition.x = rtl ? 16.0f : 190.0f;
    show(objSkipCaption, !done);
    show(objCloseCaption, done);
    // An interstitial cannot be skipped; a rewarded one can, for nothing.
    if (btnClose) show(engine::Handle<engine::GameObject>(btnClose->gameObject()), done || m_rewarded);
}

void WidgetHousePromo::Update() {
    if (!m_playing) return;
    if (m_rewarded && !m_paid && SecondsLeft() <= 0.0f) {
        // Set before the callback, so the reward goes out once per Play even if the handler leads
        // back here.
        m_paid = true;
        if (m_events.rewarded) m_events.rewarded();
    }
    Refresh();
}

void WidgetHousePromo::btnClose_Clicked() {
    if (!m_playing) return;
    // The rule that an interstitial must run its time is kept here too, not just by hiding the
    // button.
    if (!m_rewarded && SecondsLeft() > 0.0f) return;
    m_playing = false;
    if (objMain) objMain->SetActive(false);
    // The callbacks are taken out and the member emptied before closed runs, because the handler
    // may start the next promotion and Play would then fill m_events anew.
    AdNetworkSdk::RewardEvents events = std::move(m_events);
    m_events = {};
    if (events.closed) events.closed();
}

void WidgetHousePromo::btnGame_Clicked() {
    if (m_playing && !m_bundle.empty() && AndroidPlugin::Me) AndroidPlugin::Me->ShowApp(m_bundle);
}

// ---- the network ------------------------------------------------------------------

void HousePromoAds::Initialize(const std::string& /*appKey*/, Text succeeded, Text /*failed*/) {
    succeeded("House promotion");
}

// Exactly one of the two callbacks runs, before this returns. Ids count up across both kinds:
// "house-1", then "house-2".
void HousePromoAds::Request(Text& response, Text& error) {
    if (CommonDB::OurGames.empty()) {
        error("no game to promote");
        return;
    }
    response("house-" + std::to_string(++m_served));
}

void HousePromoAds::RequestRewardVideo(const std::string& /*zoneId*/, Text response, Text error) {
    Request(response, error);
}

void HousePromoAds::RequestInterstitial(const std::string& /*zoneId*/, Text response, Text error) {
    Request(response, error);
}

void HousePromoAds::ShowRewardVideo(const std::string& /*zoneId*/, const std::string& /*responseId*/,
                                    RewardEvents events) {
    // Without a widget the caller gets error alone, with no opened or closed to wait for.
    if (!WidgetHousePromo::Me) {
        if (events.error) events.error("no promotion screen");
        return;
    }
    WidgetHousePromo::Me->Play(true, std::move(events));
}

void HousePromoAds::ShowInterstitial(const std::string& /*zoneId*/, const std::string& /*responseId*/,
                                     InterstitialEvents events) {
    if (!WidgetHousePromo::Me) {
        if (events.error) events.error("no promotion screen");
        return;
    }
    // Play takes reward events, so the three shared callbacks are moved over. rewarded stays
    // empty, and passing false keeps Update from paying.
    RewardEvents asReward;
    asReward.opened = std::move(events.opened);
    asReward.closed = std::move(events.closed);
    asReward.error = std::move(events.error);
    WidgetHousePromo::Me->Play(false, std::move(asReward));
}
