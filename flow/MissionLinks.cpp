#include "flow/MissionLinks.h"

#include "core/GameDic.h"
#include "engine/InvariantText.h"
#include "flow/GameManager.h"
#include "flow/MissionManager.h"
#include "ui/GUIManager.h"

namespace flow {

void WireMissionLinks() {
    MissionManager::Profile = [] { return GameManager::Client.get(); };
    MissionManager::GoToSection = [](MissionSection section, const std::string& data) {
        static constexpr SECTION kSections[] = {SECTION::Strike, SECTION::StrikeEnding, SECTION::StrikeEnd,
                                                SECTION::Wait4Spawn};
        GUIManager::GoToSection(kSections[static_cast<int>(section)], data);
    };
    MissionManager::WaveText = [](int wave) {
        std::string text = GameDic::tr(Dic::endless_wave);
        if (text.find("{0}") == std::string::npos) return text + " " + std::to_string(wave);
        return engine::Format(text, {engine::Arg(wave)});
    };
}

} // namespace flow
