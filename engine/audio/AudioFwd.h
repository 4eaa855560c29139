#pragma once
// Forward declarations of the audio module, for headers that only pass these around.
#include <cstdint>
#include <memory>

namespace engine {

class Audio;
class AudioClip;
class AudioClips;
class AudioListener;
class AudioMixer;
class AudioSource;
struct VoiceId;
struct VoiceSettings;
enum class AudioGroup : uint8_t;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
