/*
 * Picks radio clips for kill and death events and plays them one after another on a single source.
 * Awake completes the clip lists, then Add chooses a clip and appends it to the queue, and
 * FixedUpdate starts the next one once the source is silent. The static AddRadioSound reaches the
 * live instance through Me and does nothing when there is none.
 */
#include "audio/RadioManager.h"

#include "core/GameDic.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/RunOptions.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"

#include <string>

namespace {

/// The made calls "radio_<lang>_<call>_0", "_1", ... in order.
std::vector<engine::AudioClipPtr> MadeCalls(const std::string& prefix) {
    std::vector<engine::AudioClipPtr> out;
    for (int i = 0;; ++i) {
        const std::string name = prefix + std::to_string(i);
        // Numbering must have no gaps: with _0, _1 and _3 present, the list ends after _1.
        if (!engine::AudioClips::Has(name)) break;
        if (engine::AudioClipPtr clip = engine::AudioClips::Get(name)) out.push_back(std::move(clip));
    }
    return out;
}

void FillMissing(LangRadioClips& clips, const char* lang) {
    if (clips.RadioKill.empty()) clips.RadioKill = MadeCalls(std::string("radio_") + lang + "_kill_");
    if (clips.RadioDeath.empty()) clips.RadioDeath = MadeCalls(std::string("radio_") + lang + "_death_");
}

} // namespace

void RadioManager::Awake() {
    Me = this;
    FillMissing(FaRadioClips, "fa");
    FillMissing(EnRadioClip, "en");
    if (!RadioSource) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->loop = false;
        RadioSource = source;
    }
    m_random.Seed(engine::RunOptions::seed ^ 0x7AD10C4A11ull);
    m_counter = m_random.Range(0, 9);
}

void RadioManager::OnDestroy() {
    // A newer radio may already have replaced Me, so only the current one clears it.
    if (Me == this) Me = nullptr;
}

void RadioManager::AddRadioSound(RADIO_COMMAND command) {
    if (Me) Me->Add(command);
}

void RadioManager::Add(RADIO_COMMAND command) {
    const bool fa = GameDic::Lang && GameDic::Lang->EnumLang == EnumLangs::fa;
    const LangRadioClips& set = fa ? FaRadioClips : EnRadioClip;
    const std::vector<engine::AudioClipPtr>& list = command == RADIO_COMMAND::Kill ? set.RadioKill : set.RadioDeath;
    if (list.empty()) return;
    // One counter serves the kill and death lists alike. Stepping from 6 to 7 with four clips
    // picks index 3.
    ++m_counter;
    m_queue.push_back(list[static_cast<size_t>(m_counter) % list.size()]);
}

void RadioManager::FixedUpdate() {
    const GameMODE mode = GameModeState::Current;
    if (mode != GameMODE::Strike) {
        // Calls of a fight that is over are never heard.
        m_queue.clear();
        // The hangar cuts off a call in progress; other modes outside Strike let it finish.
        if (mode == GameMODE::Hangar && RadioSource) RadioSource->Stop();
        return;
    }
    if (!RadioSource || RadioSource->isPlaying() || m_queue.empty()) return;
    RadioSource->clip = std::move(m_queue.front());
    m_queue.pop_front();
    RadioSource->loop = false;
    RadioSource->volume = RadioVolume;
    RadioSource->Play();
}
