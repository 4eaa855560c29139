/*
 * Drives the game from boot to the hangar and into missions. Init sets up the services, Start runs
 * the first half of the boot, and a second later MainClientLoadFinished runs the second half and
 * picks the first scene. Loads go through the scene loader; Update polls its pending operations,
 * moves the progress bar of the section on show and calls the matching arrival method when a load
 * is done. A start stopped by the version gate leaves Update idle.
 */
#include "flow/GameManager.h"

#include "audio/SoundManager.h"
#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioClips.h"
#include "flow/BootSequence.h"
#include "flow/HangarArrival.h"
#include "flow/HangarManager.h"
#include "flow/MissionManager.h"
#include "flow/ServiceLinks.h"
#include "flow/TerrainTextures.h"
#include "net/ServerManager.h"
#include "platform/http/Http.h"
#include "services/AnalyticsService.h"
#include "services/AndroidPlugin.h"
#include "services/VideoADManager.h"
#include "ui/FlowScreens.h"
#include "ui/GUIManager.h"
#include "ui/WidgetHome.h"

using engine::Arg;
using engine::Format;

void GameManager::Awake() {
    Me = this;
    // These are copies, so overrides must already be in the fields when the object wakes; a later
    // change to a field does not reach them.
    VeltraDebug::DebugMode = DebugMode;
    CommonDB::AppVersion = Version;
}

void GameManager::OnDestroy() {
    // Another instance may have taken Me since, and its pointer must survive this one's end.
    if (Me == this) Me = nullptr;
}

void GameManager::SetMode(GameMODE mode) {
    flow::SetGameMode(mode);
}

// The server transport's wake hook calls this just before it switches the main objects off, so it
// runs ahead of Start, which waits for EnableMainObjects.
void GameManager::Init() {
    engine::Time::targetFrameRate = 60;
    // Number text is invariant everywhere already: engine::InvariantText never
    // looks at the C locale.
    Me = this;
    ServiceLinks::Wire();
    if (GameDic::Me) GameDic::Me->Init();
    if (VideoADManager::Me) VideoADManager::Me->Init();
    AndroidPlugin::StoreName = StoreName(GameDic::Store.EnumStore);
    VeltraAnalytics::Initialize();
    AnalyticsService::Install();
    ServiceLinks::ApplyRunTags();
}

void GameManager::EnableMainObjects() {
    for (auto& h : AllMainObjects)
        if (h) h->SetActive(true);
    // StrikeTimeParent is itself in AllMainObjects, so the loop has just switched it on. It has to
    // go off afterwards, because the mission objects under it stay inactive until
    // MissionLoadingIsDone.
    if (StrikeTimeParent) StrikeTimeParent->SetActive(false);
}

// ---- loads ------------------------------------------------------------------------

void GameManager::LoadHangar() {
    m_scenes.LoadHangar();
}

void GameManager::LoadStoryMission(int missionNo, int checkPoint) {
    m_scenes.Load(LoadRequest::Story(missionNo, checkPoint));
}

void GameManager::LoadEndlessMission(int missionNo) {
    m_scenes.Load(LoadRequest::Endless(missionNo));
}

void GameManager::LoadOnlineMission(int operationUID, int sceneNo) {
    m_scenes.Load(LoadRequest::Online(operationUID, sceneNo));
}

void GameManager::Load(const LoadRequest& request) {
    m_scenes.Load(request);
}

void GameManager::LoadFromScreenData(const std::vector<std::string>& fields) {
    ParsedLoadRequest parsed = ParseLoadRequest(fields);
    if (!parsed.ok()) {
        std::string text;
        // Puts the separators back for the log: the fields 0, 15 and 0 read "0#15#0". Fields that
        // fail to parse start no load, and the current scene stays.
        for (size_t i = 0; i < fields.size(); ++i) text += (i ? "#" : "") + fields[i];
        engine::Log::Error("Load screen data not understood: \"" + text + "\" (" + parsed.Describe() + ")");
        return;
    }
    Load(parsed.request);
}

int GameManager::CurrentTimeRough() {
    return ServerManager::CurrentTimeRough();
}

// ---- boot -------------------------------------------------------------------------

void GameManager::Start() {
    // The start step: runs once, when the long-lived objects are switched on
    // after the database has loaded.
    if (!BootSequence::Start(*this)) {
        m_stoppedByVersion = true;
        return;
    }
    // The object is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures would die with this temporary lambda before the wait is over.
    StartCoroutine([](GameManager* self) -> engine::Routine {
        co_await engine::WaitForSeconds(1.0f);
        co_await self->MainClientLoadFinished();
    }(this));
}

engine::Routine GameManager::MainClientLoadFinished() {
    BootSequence::Finish(*this);
    // A requested load wins over a requested online operation, and either one keeps the player out
    // of the tutorial. The two branches that go to the load screen must end the splash themselves,
    // because Update's splash case finishes only on a hangar load. The hangar branch leaves that
    // to Update.
    if (BootSequence::RequestedLoad) {
        GUIManager::GoToSection(SECTION::LoadScene, FormatLoadRequest(*BootSequence::RequestedLoad));
        SetSplashProgress(1.0f);
        IsOnSplashScreen = false;
    } else if (BootSequence::RequestedOnline || !BootSequence::TutorialDue(*Client)) {
        LoadHangar();
    } else {
        GUIManager::GoToSection(SECTION::LoadScene, FormatLoadRequest(BootSequence::TutorialLoad()));
        SetSplashProgress(1.0f);
        IsOnSplashScreen = false;
    }
    co_return;
}

void GameManager::SetSplashProgress(float value) {
    // A repeated value is not traced again, though it is still passed on to the screen.
    if (value != m_splashProgress && engine::Trace::On("splash"))
        engine::Trace::Print("splash", engine::InvariantText::FormatF(value, 3));
    m_splashProgress = value;
    FlowScreens::SetSplashProgress(value);
}

void GameManager::Update() {
    if (m_stoppedByVersion) return;
    engine::AsyncOperation* hangar = m_scenes.PendingHangarLoad();
    engine::AsyncOperation* level = m_scenes.PendingLevelLoad();
    switch (FlowScreens::Current()) {
    case SECTION::LoadScene:
        // With both loads pending, the hangar's is served first.
        if (hangar) {
            if (hangar->isDone) HangarLoadingIsDone();
            else FlowScreens::SetLoadProgress(hangar->progress);
        } else if (level) {
            if (level->isDone) MissionLoadingIsDone();
            else FlowScreens::SetLoadProgress(level->progress);
        }
        break;
    case SECTION::SplashScreen: {
        // The hangar counts for half of its weight. With the default weights, a loaded hangar and
        // 5 of 10 packets give 0.5 * 0.5 + 0.5 * 0.5 = 0.5, and all packets give 0.75; the rest is
        // filled in below once everything is ready.
        float hangarPart = hangar ? hangar->progress * 0.5f : 0.0f;
        float packets = LoadPacketCnt > 0 ? static_cast<float>(LoadPacketNo) / static_cast<float>(LoadPacketCnt) : 0.0f;
        SetSplashProgress(AsyncOpsWeight * hangarPart + LoadPacketsWeight * packets);
        if (AllDataGatheredFromServer && hangar && hangar->isDone) {
            SetSplashProgress(1.0f);
            // The wait starts only when data and hangar are both ready, and it runs on unscaled
            // time, so the time scale cannot stretch it.
            WaitAtSplash -= engine::Time::unscaledDeltaTime;
            if (WaitAtSplash < 0) {
                IsOnSplashScreen = false;
                HangarLoadingIsDone();
            }
        }
        break;
    }
    default: break;
    }
}

// ---- arrivals ---------------------------------------------------------------------

void GameManager::HangarLoadingIsDone() {
    // Reached from the splash as well as from the load screen. The arrival step comes first, so
    // its popups are requested before the home section is shown.
    HangarArrival::Run(*this);
    SetMode(GameMODE::Hangar);
    FlowScreens::ShowTopBar(true);
    if (flow::HangarManager::Me) flow::HangarManager::Me->gameObject()->SetActive(true);
    m_scenes.ForgetHangarLoad();
    FlowScreens::SetLoadProgress(1.0f);
    GUIManager::GoToSection(SECTION::Home, "");
    if (SoundManager::Me) SoundManager::Me->PlayHangarMusic();
    if (BootSequence::RequestedOnline) {
        const int operation = *BootSequence::RequestedOnline;
        // Cleared before the wait begins, so a later return to the hangar does not open the search
        // again. The operation number travels on as a copy.
        BootSequence::RequestedOnline.reset();
        // The home screen closes the match channel when it shows: the search opens once it stands.
        StartCoroutine([](int op) -> engine::Routine {
            co_await engine::WaitUntil([] {
                const MenuWidget* home = GUIManager::Me ? GUIManager::Me->wdgHome.Get() : nullptr;
                // A missing home screen ends the wait too; otherwise it would never finish.
                return !home || (home->DataWasSet && home->ShowQueue.empty());
            });
            GUIManager::ShowPopupMessage(POPUP::OnlineSearch, std::to_string(op));
        }(operation));
    }
    StartTextureDownloadOnce();
}

void GameManager::StartTextureDownloadOnce() {
    // Every hangar arrival calls this, but only the first one starts the routine.
    if (m_textureDownloadStarted) return;
    m_textureDownloadStarted = true;
    // The handle stays set after one fetch, so a run fetches at most one texture;
    // it is cleared only when every texture is already there.
    m_textureDownload = StartCoroutine([](GameManager* self) -> engine::Routine {
        bool allPresent = false;
        co_await flow::TerrainTextureDownload::Run(flow::TerrainTextureDownload::ServerFetch(), &allPresent);
        if (allPresent) self->m_textureDownload = 0;
    }(this));
}

void GameManager::MissionLoadingIsDone() {
    FlowScreens::ShowTopBar(false);
    // Wakes the mission objects now, so that MissionManager is active when MissionHandOver
    // initializes the mission two seconds later.
    if (StrikeTimeParent) StrikeTimeParent->SetActive(true);
    m_scenes.ForgetLevelLoad();
    FlowScreens::SetLoadProgress(1.0f);
    if (SoundManager::Me) {
        // The player's camera carries the listener in a mission; until the
        // player is spawned, the level's main camera does.
        if (engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera")) SoundManager::Me->SetListenerParent(cam);
        // Chosen before the music starts; scene number 3 gives the clip "music_level3".
        SoundManager::LevelMusicClip =
            engine::AudioClips::Get(Format("music_level{0}", {Arg(MissionManager::Context.SceneNo)}));
        SoundManager::Me->PlayMissionMusic();
    }
    StartCoroutine(MissionHandOver());
}

engine::Routine GameManager::MissionHandOver() {
    co_await engine::WaitForSeconds(2.0f);
    GUIManager::GoToSection(SECTION::StrikeBegin, "");
    // Checked after the wait, because the manager may have gone in those two seconds.
    if (MissionManager::Me) MissionManager::Me->InitMission();
}
