/*
 * Runs the start screen: Start hides the panel and ring and settles the graphics quality, then
 * Update fades the panel in, plays the intro once and loads the "GUI" scene. The steps follow real
 * time, so a changed time scale doesn't hold them up.
 */
#include "flow/Loading.h"

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widget.h"
#include "services/GameServicesManager.h"
#include "ui/GameSettings.h"

#include <algorithm>

void Loading::Start() {
    engine::Time::targetFrameRate = 60;
    if (Panel) Panel->alpha = 0.0f;
    if (Ring) {
        Ring->alpha = 0.0f;
        Ring->gameObject()->SetActive(false);
    }
    // "Graphics" holds the graphics switch's condition (1 low, 2 medium, 3 high); a first start is high.
    if (!engine::Prefs::HasKey(GameSettings::kGraphics)) {
        engine::Prefs::SetInt(GameSettings::kGraphics, 3);
        engine::Prefs::Save();
    }
    GameSettings::ApplyQuality(GameSettings::QualityLevel(engine::Screen::qualityLevel));
}

void Loading::Update() {
    const double now = engine::Time::realtimeSinceStartup;
    const float step = FadeSpeed * engine::Time::unscaledDeltaTime;
    if (now > FadeStart) {
        m_panelAlpha = std::min(1.0f, m_panelAlpha + step);
        if (Panel) Panel->alpha = m_panelAlpha;
    }
    if (!m_audioPlayed && now > AudioDelay) {
        m_audioPlayed = true;
        if (Intro) Intro->Play();
    }
    // Once the load has begun, only the ring still fades in; returning here keeps a second load
    // from starting.
    if (m_load) {
        m_ringAlpha = std::min(1.0f, m_ringAlpha + step);
        if (Ring) Ring->alpha = m_ringAlpha;
        return;
    }
    // LoadDelay must always pass. After it the load waits for sign-in, but only until
    // GameServicesTimeout, so a sign-in that never finishes can't hold up the game.
    if (now > LoadDelay && (GameServicesManager::AuthFinished || now > GameServicesTimeout)) {
        if (Ring) Ring->gameObject()->SetActive(true);
        m_load = engine::SceneManager::LoadSceneAsync("GUI");
    }
}
