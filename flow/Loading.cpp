#include "flow/Loading.h"

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widget.h"
#include "services/GameServicesManager.h"

#include <algorithm>

void Loading::Start() {
    engine::Time::targetFrameRate = 60;
    if (Panel) Panel->alpha = 0.0f;
    if (Ring) {
        Ring->alpha = 0.0f;
        Ring->gameObject()->SetActive(false);
    }
    if (!engine::Prefs::HasKey("Graphics")) {
        engine::Prefs::SetInt("Graphics", 2);
        engine::Prefs::Save();
    }
    const int quality = engine::Prefs::GetInt("Graphics", 2);
    engine::Screen::qualityLevel = std::clamp(quality, 0, 2);
    // The render height is capped per quality level; the width keeps the aspect ratio.
    int cap = quality == 0 ? 480 : (quality == 1 || quality == 2) ? 720 : 0;
    engine::Screen::renderHeightCap = cap;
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
    if (m_load) {
        m_ringAlpha = std::min(1.0f, m_ringAlpha + step);
        if (Ring) Ring->alpha = m_ringAlpha;
        return;
    }
    if (now > LoadDelay && (GameServicesManager::AuthFinished || now > GameServicesTimeout)) {
        if (Ring) Ring->gameObject()->SetActive(true);
        m_load = engine::SceneManager::LoadSceneAsync("GUI");
    }
}
