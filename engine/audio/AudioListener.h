#pragma once
// The ears of the scene: 3D sources fade and pan relative to this object. The
// game keeps one and moves it between the hangar and the player's camera; if
// more are enabled the latest enabled one is heard.
#include "engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    /// The listener in use, or nullptr.
    static AudioListener* main();
    /// The master volume (Audio::SetMasterVolume).
    static void SetVolume(float volume);
    static float volume();

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;
};

} // namespace engine
