#include "flow/MissionLinks.h"

#include "audio/RadioManager.h"
#include "combat/LastKillManager.h"
#include "core/BotRecords.h"
#include "core/GameDic.h"
#include "engine/InvariantText.h"
#include "engine/Watch.h"
#include "flow/GameManager.h"
#include "flow/MissionManager.h"
#include "ui/GUIManager.h"

namespace flow {

void WireMissionLinks() {
    MissionManager::Profile = [] { return GameManager::Client.get(); };
    MissionManager::GoToSection = [](MissionSection section, const std::string& data) {
        static constexpr SECTION kSections[] = {SECTION::Strike, SECTION::StrikeEnding, SECTION::StrikeEnd,
                                                SECTION::Wait4Spawn};
        const SECTION wanted = kSections[static_cast<int>(section)];
        GUIManager::GoToSection(wanted, data);
        // Until the fighting HUD and the results have screens the navigator stays put; the
        // run's watch still sees where the mission went.
        if (GUIManager::CurrentSection == wanted || !GUIManager::Me) return;
        // The load screen would cover the fight: every menu screen goes away.
        for (auto& s : GUIManager::Me->SectionStructs)
            if (s.SectionWidget) s.SectionWidget->Hide();
        GUIManager::CurrentSection = wanted;
        engine::Watch::Set("section", SectionName(wanted));
    };
    MissionManager::FetchMatchPlayers = [](int operation) {
        // Without the network the match is made here, from the run's bots or its file of records.
        if (!BotRecords::Active() || !GameManager::Client) return MissionManager::MatchPlayers;
        return BotRecords::MatchRecords(operation, SharedPlayerData::FromProfile(*GameManager::Client));
    };
    MissionManager::RadioCall = [](bool kill) {
        RadioManager::AddRadioSound(kill ? RADIO_COMMAND::Kill : RADIO_COMMAND::Death);
    };
    MissionManager::StartLastKill = [](Instrument* victim) { LastKillManager::StartEffect(victim); };
    MissionManager::WaveText = [](int wave) {
        std::string text = GameDic::tr(Dic::endless_wave);
        if (text.find("{0}") == std::string::npos) return text + " " + std::to_string(wave);
        return engine::Format(text, {engine::Arg(wave)});
    };
}

} // namespace flow
