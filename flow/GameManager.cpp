#include "flow/GameManager.h"

#include "audio/SoundManager.h"
#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/TextShaper.h"
#include "core/VeltraAnalytics.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Shell.h"
#include "engine/Time.h"
#include "engine/RunOptions.h"
#include "engine/Watch.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "flow/HangarManager.h"
#include "flow/MissionManager.h"
#include "net/PacketManager.h"
#include "net/ServerManager.h"
#include "services/AnalyticsService.h"
#include "services/AndroidPlugin.h"
#include "ui/GUIManager.h"
#include "ui/GUITop.h"
#include "ui/StartMessage.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetSplashScreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

using engine::Arg;
using engine::Format;

const char* GameModeName(GameMODE mode) {
    switch (mode) {
    case GameMODE::Hangar: return "Hangar";
    case GameMODE::StrikeBegining: return "StrikeBegining";
    case GameMODE::Strike: return "Strike";
    case GameMODE::StrikeEnding: return "StrikeEnding";
    }
    return "?";
}

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

void GameManager::Awake() {
    Me = this;
    VeltraDebug::DebugMode = DebugMode;
    CommonDB::AppVersion = Version;
}

void GameManager::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void GameManager::SetMode(GameMODE mode) {
    GameMode = mode;
    engine::Watch::Set("mode", GameModeName(mode));
    engine::Trace::Print("mode", GameModeName(mode));
}

void GameManager::Init() {
    engine::Time::targetFrameRate = 60;
    // Number text is invariant everywhere already: engine::InvariantText never
    // looks at the C locale.
    Me = this;
    WireServices();
    if (GameDic::Me) GameDic::Me->Init();
    AndroidPlugin::StoreName = StoreName(GameDic::Store.EnumStore);
    VeltraAnalytics::Initialize();
    AnalyticsService::Install();
    for (const std::string& tag : engine::RunOptions::tags) {
        size_t eq = tag.find('=');
        std::string key = tag.substr(0, eq), value = tag.substr(eq + 1);
        if (auto n = engine::InvariantText::ParseInt(value)) VeltraAnalytics::SetTag(key, *n);
        else VeltraAnalytics::SetTag(key, value);
    }
}

void GameManager::WireServices() {
    // The interface and the services sit below the game flow; they reach the
    // profile, the clock and each other through these.
    MenuLinks::Client = [] { return Client.get(); };
    PacketManager::Client = [] { return Client.get(); };
    MenuLinks::CurrentTimeRough = [] { return CurrentTimeRough(); };
    MenuLinks::IsOfflineOperation = [] { return MissionManager::IsOfflineOperation(); };
    WidgetLoadScene::OnFullyShown = [](const std::vector<std::string>& fields) {
        if (Me) Me->LoadFromScreenData(fields);
    };
    AndroidPlugin::Text = [](std::string_view key) {
        auto dic = ParseDic(key);
        return dic ? GameDic::tr(*dic) : std::string();
    };
    AndroidPlugin::CountTag = [](const std::string& tag) { VeltraAnalytics::AddTag(tag, 1); };
    SoundManager::InStrike = [] { return GameMode == GameMODE::Strike; };
    if (engine::RunOptions::dumpProfile) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            // `--dump-profile`: the profile as the server would get it, at the end of the run.
            engine::RunOptions::AddExitHook([] {
                if (Client) {
                    Client->UpdateMongoClient();
                    std::printf("profile %s %s\n", GameClient::MainId().c_str(), Client->ToJson().c_str());
                } else {
                    std::printf("profile none\n");
                }
            });
        }
    }
}

void GameManager::EnableMainObjects() {
    for (auto& h : AllMainObjects)
        if (h) h->SetActive(true);
    if (StrikeTimeParent) StrikeTimeParent->SetActive(false);
}

void GameManager::LoadHangar() {
    m_hangarLoad = engine::SceneManager::LoadSceneAsync("Hangar");
    engine::SceneManager::UnloadUnusedAssets();
}

void GameManager::LoadStoryMission(int missionNo, int checkPoint) {
    if (missionNo < 0 || missionNo >= static_cast<int>(CommonDB::CareerMissions.size())) {
        engine::Log::Error("No career mission " + std::to_string(missionNo));
        return;
    }
    const auto& m = CommonDB::CareerMissions[static_cast<size_t>(missionNo)];
    LoadGenericMission(0, missionNo, checkPoint, m.SceneNo, static_cast<int>(m.Weather));
}

void GameManager::LoadEndlessMission(int missionNo) {
    if (missionNo < 0 || missionNo >= static_cast<int>(CommonDB::EndlessMissions.size())) {
        engine::Log::Error("No endless mission " + std::to_string(missionNo));
        return;
    }
    const auto& m = CommonDB::EndlessMissions[static_cast<size_t>(missionNo)];
    LoadGenericMission(1, missionNo, 0, m.SceneNo, engine::Random::Sim().Range(0, 2));
}

void GameManager::LoadOnlineMission(int operationUID, int sceneNo) {
    LoadGenericMission(operationUID, -1, 0, sceneNo, engine::Random::Sim().Range(0, 2));
}

void GameManager::LoadGenericMission(int operationUID, int missionNo, int checkPoint, int sceneNo, int weather) {
    MissionManager::OperationUID = operationUID;
    MissionManager::MissionNo = missionNo;
    MissionManager::CheckPoint = checkPoint;
    MissionManager::SceneNo = sceneNo;
    MissionManager::Weather = static_cast<WeatherCondition>(weather);
    m_levelLoad = engine::SceneManager::LoadSceneAsync(Format("Level {0}", {Arg(sceneNo)}));
    engine::SceneManager::UnloadUnusedAssets();
}

void GameManager::LoadFromScreenData(const std::vector<std::string>& fields) {
    if (fields.empty()) return;
    auto field = [&](size_t i) { return i < fields.size() ? engine::InvariantText::ParseInt(fields[i]).value_or(0) : 0; };
    if (fields[0] == "Hangar") LoadHangar();
    else if (fields[0] == "0") LoadStoryMission(field(1), field(2));
    else if (fields[0] == "1") LoadEndlessMission(field(1));
    else if (auto op = engine::InvariantText::ParseInt(fields[0])) LoadOnlineMission(*op, field(1));
    else engine::Log::Error("Load screen data not understood: " + fields[0]);
}

int GameManager::CurrentTimeRough() {
    return ServerManager::CurrentTimeRough();
}

void GameManager::Start() {
    // The start step: runs once, when the long-lived objects are switched on
    // after the database has loaded.
    if (Version < CommonDB::MinVersion) {
        m_stoppedByVersion = true;
        StartMessage::Show(START_MSG::ForceUpgrade);
        engine::Log::Info("Version " + std::to_string(Version) + " is below the minimum " +
                          std::to_string(CommonDB::MinVersion) + "; start stopped");
        return;
    }
    if (Version < CommonDB::RecomandedVersion) StartMessage::Show(START_MSG::OptionalUpgrade);

    VeltraDebug::Log("Game Manager Started!");
    engine::Log::Info("Game Manager Started!");
    LoadProfile();

    StartCoroutine([](GameManager* self) -> engine::Routine {
        co_await engine::WaitForSeconds(1.0f);
        co_await self->MainClientLoadFinished();
    }(this));
    engine::Audio::SetInterfaceVolume(GUIVolume);
    if (DebugMode != DebugMODE::NoDebug) WaitAtSplash = 0;
}

void GameManager::LoadProfile() {
    Client = std::make_unique<GameClient>(false);
    bool existed = engine::Prefs::HasKey(GameClient::kClientIdKey);
    ProfileResult loaded = Client->LoadFromPrefs();
    if (!loaded) {
        // The server still holds this device's last good copy under the stored
        // id: a fresh profile sent under that id would overwrite it. Set the
        // identity aside with the text and start as a new player; the old record
        // stays intact for the restore screen.
        for (const char* key : {GameClient::kClientIdKey, GameClient::kClientUNKey, GameClient::kClientNoKey})
            engine::Prefs::SetAside(key);
        GameClient::ForgetCachedIdentity();
        existed = false;
        // An unreadable stored profile must not stop the boot: keep it aside
        // (never overwritten), tell the player, and go on with a fresh profile
        // that the restore screen can later replace with the server's copy.
        engine::Log::Error("Stored profile cannot be read (" + loaded.message + "); kept under " +
                           GameClient::kClientDataDamagedKey + ", starting with a fresh profile");
        Client->SetAsideDamagedStoredData();
        Client = std::make_unique<GameClient>(false);
        Client->SaveToPrefs();
        std::string ok = GameDic::tr(Dic::sys_ok);
        engine::Shell::Current().ShowMessageBox(GameDic::Store.ProjectName, GameDic::tr(Dic::unexpected_error),
                                                {ok.empty() ? "OK" : ok}, 0, true);
    }
    if (existed) {
        engine::Log::Info("Client : " + GameClient::MainId());
        PacketManager::ClientUpdate();
    } else {
        PacketManager::ClientNew([](const PacketReply& reply) { PacketManager::StoreNewClientReply(reply); });
    }
}

engine::Routine GameManager::MainClientLoadFinished() {
    engine::Log::Info("Finalizing Client Data!");
    VeltraDebug::Log("Finalizing Client Data!");
    std::string clean = TextShaper::Unmark(Client->name);
    if (clean != Client->name) Client->name = clean;
    PacketManager::ClientUpdate(std::vector<std::string>{"name"});

    GUIManager::FillInitInfo();
    AllDataGatheredFromServer = true;

    VeltraAnalytics::AddTag("sessions", 1);
    VeltraAnalytics::SetTag("version", Version);

    if (AndroidPlugin::Me) {
        std::string fp = AndroidPlugin::Me->CallStatic("FP");
        if (!fp.empty()) PacketManager::DebugOnServer(fp);
    }

    prevLeague = CommonDB::TrophyToLeague(Client->trophy.Val());

    if (VeltraAnalytics::GetTag<int>("tut_finished", 0) != 0 || Client->trophy.Val() >= 1000) {
        LoadHangar();
    } else {
        GUIManager::GoToSection(SECTION::LoadScene, Format("{0}#{1}#0", {Arg(0), Arg(15)}));
        SetSplashProgress(1.0f);
        IsOnSplashScreen = false;
    }
    co_return;
}

void GameManager::SetSplashProgress(float value) {
    if (value != m_splashProgress && engine::Trace::On("splash"))
        engine::Trace::Print("splash", engine::InvariantText::FormatF(value, 3));
    m_splashProgress = value;
    if (GUIManager::Me && GUIManager::Me->SplashScreen) GUIManager::Me->SplashScreen->SetProgress(value);
}

void GameManager::SetLoadScreenProgress(float value) {
    if (GUIManager::Me && GUIManager::Me->LoadMissionScreen) GUIManager::Me->LoadMissionScreen->SetProgress(value);
}

void GameManager::Update() {
    if (m_stoppedByVersion) return;
    const SectionStruct* current = GUIManager::CurrentSection;
    if (!current) return;
    if (current->Section == SECTION::LoadScene) {
        if (m_hangarLoad) {
            if (m_hangarLoad->isDone) HangarLoadingIsDone();
            else SetLoadScreenProgress(m_hangarLoad->progress);
        } else if (m_levelLoad) {
            if (m_levelLoad->isDone) MissionLoadingIsDone();
            else SetLoadScreenProgress(m_levelLoad->progress);
        }
    } else if (current->Section == SECTION::SplashScreen) {
        float hangar = m_hangarLoad ? m_hangarLoad->progress * 0.5f : 0.0f;
        float packets = LoadPacketCnt > 0 ? static_cast<float>(LoadPacketNo) / static_cast<float>(LoadPacketCnt) : 0.0f;
        SetSplashProgress(AsyncOpsWeight * hangar + LoadPacketsWeight * packets);
        if (AllDataGatheredFromServer && m_hangarLoad && m_hangarLoad->isDone) {
            SetSplashProgress(1.0f);
            WaitAtSplash -= engine::Time::unscaledDeltaTime;
            if (WaitAtSplash < 0) {
                IsOnSplashScreen = false;
                HangarLoadingIsDone();
            }
        }
    }
}

void GameManager::HangarLoadingIsDone() {
    if (SoundManager::Me) SoundManager::Me->SetListenerParent(gameObject());
    if (MenuLinks::DisconnectRealtime) MenuLinks::DisconnectRealtime();
    if (StrikeTimeParent) StrikeTimeParent->SetActive(false);

    const int league = CommonDB::TrophyToLeague(Client->trophy.Val());
    if (FirstTimeMainBase) {
        // Gift codes are stored lower-cased in the profile; compare without case
        // so a code with capitals does not pop up on every start.
        if (VeltraAnalytics::GetTag<int>("sessions", 0) > 1 && CommonDB::GiftCode != "none" &&
            Lower(Client->gift_code) != Lower(CommonDB::GiftCode))
            GUIManager::ShowPopupMessage(POPUP::GiftCodePopup, "");
        if (Client->reward_finish.Val() - CurrentTimeRough() <= 0)
            GUIManager::ShowPopupMessage(POPUP::DailyRewardPopup, "");
        if (GameDic::Store.Region == MarketRegion::World && VeltraAnalytics::GetTag<int>("gdpr_consent", -1) == -1)
            GUIManager::ShowPopupMessage(POPUP::PrivacyPolicy, "");
        PacketManager::ClientLaterUpdate({});
        FirstTimeMainBase = false;
    } else {
        if (league != prevLeague) GUIManager::ShowPopupMessage(POPUP::RankUp, "");
        prevLeague = league;
        if (VeltraAnalytics::GetTag<int>("rate_us", 0) == 0 && VeltraAnalytics::GetTag<int>("sessions", 0) > 2) {
            int delay = VeltraAnalytics::GetTag<int>("rate_us_delay", 0);
            if (delay <= 0) GUIManager::ShowPopupMessage(POPUP::RateUs, "");
            else VeltraAnalytics::SetTag("rate_us_delay", delay - 1);
        }
    }

    SetMode(GameMODE::Hangar);
    if (GUIManager::Me && GUIManager::Me->TopWidget) GUIManager::Me->TopWidget->gameObject()->SetActive(true);
    if (flow::HangarManager::Me) flow::HangarManager::Me->gameObject()->SetActive(true);
    m_hangarLoad.reset();
    SetLoadScreenProgress(1.0f);
    GUIManager::GoToSection(SECTION::Home, "");
    if (SoundManager::Me) SoundManager::Me->PlayHangarMusic();
    if (!m_textureDownloadStarted) {
        m_textureDownloadStarted = true;
        m_textureDownload = StartCoroutine(TextureDownload());
    }
}

void GameManager::MissionLoadingIsDone() {
    if (GUIManager::Me && GUIManager::Me->TopWidget) GUIManager::Me->TopWidget->gameObject()->SetActive(false);
    if (StrikeTimeParent) StrikeTimeParent->SetActive(true);
    m_levelLoad.reset();
    SetLoadScreenProgress(1.0f);
    if (SoundManager::Me) {
        // The player's camera carries the listener in a mission; until the
        // player is spawned, the level's main camera does.
        if (engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera")) SoundManager::Me->SetListenerParent(cam);
        SoundManager::LevelMusicClip =
            engine::AudioClips::Get(Format("music_level{0}", {Arg(MissionManager::SceneNo)}));
        SoundManager::Me->PlayMissionMusic();
    }
    StartCoroutine(MissionHandOver());
}

engine::Routine GameManager::MissionHandOver() {
    co_await engine::WaitForSeconds(2.0f);
    GUIManager::GoToSection(SECTION::StrikeBegin, "");
    if (MissionManager::Me) MissionManager::Me->InitMission();
}

engine::Routine GameManager::TextureDownload() {
    for (int level = 2; level <= 5; ++level) {
        for (int tile = 0; tile <= 3; ++tile) {
            std::string file = Format("Lv{0}-{1}.dat", {Arg(level), Arg(tile)});
            auto size = engine::Files::Size(file);
            if (size && *size > 511999) continue;
            if (!ServerManager::Me) co_return;
            std::string jpg = file.substr(0, file.size() - 4) + ".jpg";
            std::string url = Format("{0}/api/{1}/files/Textures/{2}?p={3}",
                                     {Arg(ServerManager::ServerBase()), Arg(Lower(ServerManager::ProjectName)), Arg(jpg),
                                      Arg(ServerManager::PortNo)});
            engine::Log::Info("Start Download Texture: " + url);
            // The reply may come after this routine has been stopped: share the flag.
            auto done = std::make_shared<bool>(false);
            ServerManager::SendGET(url, [done, file](const std::string& body, int code) {
                if (code != 200) {
                    engine::Log::Error(body);
                } else {
                    engine::Log::Info("Texture Downloaded: " + file);
                    std::string error;
                    if (!engine::Files::WriteAtomic(file, body, &error)) engine::Log::Error(error);
                }
                *done = true;
            });
            auto arrived = engine::WaitUntil([done] { return *done; }); // see WaitUntil
            co_await arrived;
            // At most one texture a run; the next missing one comes next time.
            co_return;
        }
    }
    m_textureDownload = 0;
}
