#pragma once
// The first scene's component: prepares the display, fades the logo in, plays
// the intro sound, and loads the main scene "GUI" once the game-services
// sign-in has finished (or timed out).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"

#include <memory>

namespace engine {
class AudioSource;
namespace ui {
class Widget;
}
} // namespace engine

class Loading : public engine::Component {
public:
    float FadeSpeed = 1.5f;
    float FadeStart = 0.2f;
    float AudioDelay = 0.3f;
    float LoadDelay = 1.0f;
    float GameServicesTimeout = 10.0f;
    engine::Handle<engine::ui::Widget> Panel;
    engine::Handle<engine::ui::Widget> Ring;
    engine::Handle<engine::AudioSource> Intro;

    void Start() override;
    void Update() override;

    float panelAlpha() const { return m_panelAlpha; }
    bool loadStarted() const { return static_cast<bool>(m_load); }

private:
    float m_panelAlpha = 0.0f;
    float m_ringAlpha = 0.0f;
    bool m_audioPlayed = false;
    std::shared_ptr<engine::AsyncOperation> m_load;
};
