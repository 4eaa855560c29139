/*
 * Fills the function hooks of the mission and of the screens, so that the two sides meet in one
 * place. Widgets pull state through lambdas that read MissionManager's static fields at the moment
 * of the call, while kills, hits and wave banners travel the other way, from mission events to the
 * HUD. The lambdas capture nothing and look up the current `Me` pointers on each call, so they
 * keep working when the objects behind those pointers are replaced. WireMissionLinks runs the
 * three narrower wiring functions itself.
 */
#include "flow/MissionLinks.h"

#include "audio/RadioManager.h"
#include "combat/InputControls.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "combat/LastKillManager.h"
#include "core/BotRecords.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Watch.h"
#include "engine/audio/AudioSource.h"
#include "flow/GameManager.h"
#include "flow/MissionManager.h"
#include "flow/TutorialMissions.h"
#include "ui/GUIManager.h"
#include "ui/GUITypeWrite.h"
#include "ui/IncomingMessage.h"
#include "ui/UnitMarkers.h"
#include "ui/WidgetPause.h"
#include "ui/WidgetPauseAmmo.h"
#include "ui/WidgetStrike.h"
#include "ui/WidgetStrikeBegin.h"
#include "ui/WidgetStrikeEnded.h"
#include "ui/WidgetWaiting4Spawn.h"

namespace flow {

void WireMissionLinks() {
    MissionManager::Profile = [] { return GameManager::Client.get(); };
    MissionManager::GoToSection = [](MissionSection section, const std::string& data) {
        // Indexed by the numeric value of MissionSection, so the order here must follow that enum,
        // and a section added there needs its entry here.
        static constexpr SECTION kSections[] = {SECTION::Strike, SECTION::StrikeEnding, SECTION::StrikeEnd,
                                                SECTION::Wait4Spawn};
        const SECTION wanted = kSections[static_cast<int>(section)];
        // The respawn screen brings the player back (free or paid); the mission's own timer stands down.
        if (section == MissionSection::Wait4Spawn && WidgetWaiting4Spawn::Me && MissionManager::Me)
            MissionManager::Me->AutoRespawn = false;
        GUIManager::GoToSection(wanted, data);
        // Until the fighting HUD and the results have screens the navigator stays put; the
        // run's watch still sees where the mission went.
        if (GUIManager::CurrentSection == wanted || !GUIManager::Me) return;
        // The load screen would cover the fight: every menu screen goes away.
        for (auto& s : GUIManager::Me->SectionStructs)
            if (s.SectionWidget) s.SectionWidget->Hide();
        // Reached only when the navigator did not take the section itself, so it is recorded by
        // hand to keep later reads in step with the mission.
        GUIManager::CurrentSection = wanted;
        engine::Watch::Set("section", SectionName(wanted));
    };
    // InitMission assigns the result to MatchPlayers, so handing back MatchPlayers leaves the
    // present list unchanged when no bots are active or no profile is loaded.
    MissionManager::FetchMatchPlayers = [](int operation) {
        // Without the network the match is made here, from the run's bots or its file of records.
        if (!BotRecords::Active() || !GameManager::Client) return MissionManager::MatchPlayers;
        return BotRecords::MatchRecords(operation, SharedPlayerData::FromProfile(*GameManager::Client));
    };
    MissionManager::RadioCall = [](bool kill) {
        RadioManager::AddRadioSound(kill ? RADIO_COMMAND::Kill : RADIO_COMMAND::Death);
    };
    MissionManager::StartLastKill = [](Instrument* victim) { LastKillManager::StartEffect(victim); };
    // A translation may place the number itself with {0}; one without the placeholder gets it
    // appended, so "Wave" and 7 give "Wave 7".
    MissionManager::WaveText = [](int wave) {
        std::string text = GameDic::tr(Dic::endless_wave);
        if (text.find("{0}") == std::string::npos) return text + " " + std::to_string(wave);
        return engine::Format(text, {engine::Arg(wave)});
    };
    WireStrikeHud();
    WireTutorialView();
    WireMissionScreens();
}

void WireTutorialView() {
    // Messages sent while no IncomingMessage exists are dropped, not kept for later.
    Missions::View.ShowMessage = [](const std::string& text) {
        // The typewriters take text in display order: Persian and Arabic are shaped first.
        if (IncomingMessage::Me) IncomingMessage::Me->ShowMessage(ASSISTANT::Girl, GUIManager::LangFix(text));
    };
    Missions::View.ShowObjective = [](const std::string& text) {
        if (WidgetStrike::Me && WidgetStrike::Me->lblMissionObjective)
            WidgetStrike::Me->lblMissionObjective->SetText(GUIManager::LangFix(text));
    };
    Missions::View.ShowHand = [](bool shown) {
        if (WidgetStrike::Me && WidgetStrike::Me->tutHand) WidgetStrike::Me->tutHand->SetActive(shown);
    };
    Missions::View.ShowMissileHints = [](bool shown) {
        if (!WidgetStrike::Me) return;
        // Empty handles are skipped, so a HUD with only some of the effects set still toggles the
        // others.
        for (const auto& h : WidgetStrike::Me->tutMissileEffects)
            if (engine::GameObject* go = h.Get()) go->SetActive(shown);
    };
    Missions::View.OpenNameChange = [] { GUIManager::ShowPopupMessage(POPUP::ChangeName, ""); };
}

namespace {
// Null when there is no mission manager, no player or no record attached to the player, so callers
// must test it. The shared pointer keeps the record alive while a caller reads it.
std::shared_ptr<OnlinePlayer> LocalOnlinePlayer() {
    const MissionManager* m = MissionManager::Me;
    const Player* p = m ? m->ThePlayer.Get() : nullptr;
    return p ? p->MyOnlinePlayer : nullptr;
}
} // namespace

MissionOutcome ReadMissionOutcome() {
    MissionOutcome o;
    const MissionContext& c = MissionManager::Context;
    o.OperationUID = c.OperationUID;
    o.MissionNo = c.MissionNo;
    o.Score = MissionManager::MissionScore.Val();
    o.MoneyBoost = MissionManager::MoneyBoost;
    // Slot3UID and the profile's slot_2 are the same place, counted from one and from zero. With
    // ammo 12 lent into it while the profile holds 5, index 2 becomes 5 below; if the profile
    // itself holds 12, it stays 12.
    o.SlotUIDs = {Player::Slot1UID, Player::Slot2UID, Player::Slot3UID};
    // Missiles lent for the flight earn nothing: the booking sees the profile's own slot.
    if (PlayerWeapons::Lent.AmmoId >= 0 && PlayerWeapons::Lent.AmmoId == Player::Slot3UID && GameManager::Client &&
        GameManager::Client->slot_2.Val() != Player::Slot3UID)
        o.SlotUIDs[2] = GameManager::Client->slot_2.Val();
    o.WaveNo = MissionManager::WaveNo.Val();
    if (auto me = LocalOnlinePlayer()) o.Deaths = me->Deaths;
    return o;
}

void WireMissionScreens() {
    WidgetStrikeBegin::ReadMission = [] {
        const MissionContext& c = MissionManager::Context;
        return BriefingMission{c.OperationUID, c.MissionNo, MissionManager::WaveNo};
    };
    WidgetStrikeBegin::MarkReady = [] {
        MissionManager* m = MissionManager::Me;
        Player* p = m ? m->ThePlayer.Get() : nullptr;
        if (p && p->MyPilot) p->MyPilot->IsReady = true;
        if (engine::Trace::On("mission")) engine::Trace::Print("mission", "briefing pilot ready");
    };
    // The third field tells whether a pilot shares the local player's team; without a mission
    // manager team 0 is assumed.
    WidgetStrikeBegin::ReadPlayers = [] {
        std::vector<BriefingPlayer> players;
        const int myTeam = MissionManager::Me ? MissionManager::Me->PlayerTeam() : 0;
        for (const auto& op : MissionManager::OnlinePlayers)
            if (op) players.push_back({op->sharedData.name, op->sharedData.league, op->sharedData.team == myTeam});
        return players;
    };
    WidgetStrikeBegin::NoWait = [] { return GameManager::Me && GameManager::Me->NoWaitMode; };
    // The isPlaying check keeps a second call from starting a sound that already runs.
    WidgetStrikeBegin::StartEngine = [] {
        Player* p = MissionManager::Me ? MissionManager::Me->ThePlayer.Get() : nullptr;
        engine::AudioSource* s = p ? p->EngineSound.Get() : nullptr;
        if (s && !s->isPlaying()) s->Play();
    };
    // InitMission asks this before it arms the automatic ready delay: true means the briefing
    // marks the pilot ready, so the delay stays off.
    MissionManager::BriefingMarksReady = [] {
        const MissionContext& c = MissionManager::Context;
        return WidgetStrikeBegin::Me && WidgetStrikeBegin::MarksReady(c.OperationUID, c.MissionNo);
    };
    WidgetStrikeEnded::ReadOutcome = &ReadMissionOutcome;
    WidgetStrikeEnded::MissionRun = [] { return MissionManager::MissionRun; };
    WidgetStrikeEnded::ReadOnlineResults = [] {
        OnlineResults r;
        r.OperationUID = MissionManager::Context.OperationUID;
        const StrikeMissionState s = ReadStrikeMissionState();
        r.Rows = s.Participants;
        r.MyTeam = MissionManager::Me ? MissionManager::Me->PlayerTeam() : 0;
        // The row flagged as the local player overrides the team taken from the manager, so the
        // scores below match the rows shown.
        for (const MatchRow& row : r.Rows)
            if (row.IsMe) r.MyTeam = row.Team;
        // A team outside the score table reads as 0 instead of indexing past its end.
        const auto score = [](int team) {
            return team >= 0 && team < static_cast<int>(MissionManager::TeamScore.size())
                       ? MissionManager::TeamScore[static_cast<size_t>(team)].Val()
                       : 0;
        };
        r.OurScore = score(r.MyTeam);
        // Teams 0 and 4 face each other, so 4 minus the team gives the opponent: team 0 reads the
        // score of 4, and team 4 that of 0.
        r.TheirScore = score(4 - r.MyTeam);
        return r;
    };
    WidgetStrikeEnded::ReadKillsDeaths = [] {
        auto me = LocalOnlinePlayer();
        return me ? std::array<int, 2>{me->Kills, me->Deaths} : std::array<int, 2>{0, 0};
    };
    WidgetWaiting4Spawn::SpawnDelay = [] { return MissionManager::PlayerSpawnDelay; };
    WidgetWaiting4Spawn::InspectorView = [] { Player::SetCamView(CameraView::FreeInspector); };
    WidgetWaiting4Spawn::Respawn = [] {
        MissionManager* m = MissionManager::Me;
        auto me = LocalOnlinePlayer();
        if (!m || !me) return;
        // The `true` marks a respawn: boosts are neither worked out nor paid for again, and the
        // next spawn delay doubles. The section changes only after the spawn call.
        m->SpawnPlayer(me, true);
        GUIManager::GoToSection(SECTION::Strike, "");
    };
    WidgetPause::ExitToHangar = [] {
        if (MissionManager* m = MissionManager::Me) m->EndMission(END_REASON::ToHangar, END_CAM::FarCamera, 0);
    };
    WidgetPause::ResetInput = [] { InputControls::ClearAll(); };
    WidgetPauseAmmo::SlotUIDs = [] { return std::array<int, 3>{Player::Slot1UID, Player::Slot2UID, Player::Slot3UID}; };
}

// Builds a snapshot by value that does not follow the mission afterwards, so the HUD has to call
// again to see new numbers.
StrikeMissionState ReadStrikeMissionState() {
    StrikeMissionState s;
    const MissionContext& c = MissionManager::Context;
    s.OperationUID = c.OperationUID;
    s.Offline = c.IsOfflineOperation();
    s.MissionScore = MissionManager::MissionScore;
    s.WaveNo = MissionManager::WaveNo;
    s.Energy = MissionManager::Energy;
    s.RemainingSupports = MissionManager::RemainingSupports();
    s.RemainingEnemies = MissionManager::RemainingEnemies();
    s.MaxNavyOnlineShipHealth = MissionManager::MaxNavyOnlineShipHealth;
    // The snapshot's array sets the count, so MissionManager::TeamScore must have at least as many
    // entries.
    for (size_t i = 0; i < s.TeamScore.size(); ++i) s.TeamScore[i] = MissionManager::TeamScore[i];
    const std::string myId = GameClient::MainId();
    // The values go in by position: name, team, kills, deaths, then whether the row is the local
    // player's. Ids decide that, because names need not be unique.
    for (const auto& op : MissionManager::OnlinePlayers)
        if (op) s.Participants.push_back({op->sharedData.name, op->sharedData.team, op->Kills, op->Deaths,
                                          op->sharedData.id == myId});
    // Entries without a player are left out, so an index here may differ from the one in
    // MissionManager::PlayerScores.
    for (const PlayerScore& p : MissionManager::PlayerScores) {
        if (!p.MyPlayer) continue;
        s.PlayerScores.push_back({p.MyPlayer->sharedData.id, p.MyPlayer->sharedData.name, p.Score});
    }
    s.MissileAlertShown = MissionManager::MissileAlertShown;
    s.LowAltAlertShown = MissionManager::LowAltAlertShown;
    s.OutsideAlertShown = MissionManager::OutsideAlertShown;
    return s;
}

void WireStrikeHud() {
    // Setting this pointer again on a second call changes nothing, whereas repeated subscriptions
    // would add up and show a single kill twice.
    StrikeLinks::Mission = &ReadStrikeMissionState;
    // The mission's events live for the whole run: subscribe once.
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    MissionManager::KillShown.Subscribe([](const KillMessage& m) {
        WidgetStrike::ShowKillEffect(m.killerTeam, m.killerName, m.victimTeam, m.victimName, m.missileIndex);
    });
    MissionManager::PlayerKillShown.Subscribe([](int money) { WidgetStrike::ShowPlayerKillerEffect(money); });
    MissionManager::PlayerHitShown.Subscribe([](int score) {
        WidgetStrike::ShowPlayerHitEffect(score);
        GUIFightingHUD::PlayerHitSth();
    });
    MissionManager::WaveBannerShown.Subscribe([](const std::string& text) {
        WidgetStrike::ShowNextWaveEffect(GUINextWaveEffect::NextWaveID::Endless, text);
    });
}

} // namespace flow
