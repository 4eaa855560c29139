/*
 * Runs a real game server inside the test process and drives client frames against it by the real
 * clock. SetUp resets the client's static state, copies the game's data files into the server's
 * folder, picks a storage and starts the server. A test then builds a scene or a profile, queues
 * requests and pumps frames through RunUntil until the replies are in. Storage, files and port
 * outlive a single server, so a test can stop it and start it again on the same records.
 */
#include "tests/net/NetFixture.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/RunOptions.h"
#include "platform/http/Http.h"
#include "server/PgStorage.h"
#include "server/SqliteStorage.h"
#include "services/RemoteConfigManager.h"
#include "tests/common/PgServer.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace nettest {

namespace {
void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// The steady clock is not moved by changes to the system time, so the limits in RunUntil hold.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
} // namespace

void NetFixture::SetUp() {
    SceneFixture::SetUp();
    engine::Files::SetPersistentDataPath(m_device.path());
    engine::Prefs::Reset();
    engine::Overrides::Clear();
    engine::Overrides::SetDefault("ServerManager.CipherPassword", kPassword);
    engine::RunOptions::offline = false;
    RemoteConfigManager::Reset();
    CommonDB::CountryCode.clear();
    PacketManager::Clear();
    ServerManager::ServerClientTimeDifference = 0;
    ServerManager::OnWake = [] {
        if (GameDic::Me) GameDic::Me->Init();
    };
    ServerManager::OnDatabaseLoaded = nullptr;

    // The server hands out the game's own data files.
    auto db = engine::Files::ReadData(CommonDB::BuiltInFile);
    auto dic = engine::Files::ReadData("dic/Dicen.txt");
    ASSERT_TRUE(db && dic);
    WriteFile(m_serverDir.path() + "/files/CommonDB.info", *db);
    WriteFile(m_serverDir.path() + "/files/Dicen.txt", *dic);
    if (testing_support::ServerOnPostgres()) {
        std::string why;
        testing_support::PgServer* pg = testing_support::PgServer::Shared(&why);
        // The skip returns before a server exists, but TearDown still runs, so StopServer has to
        // cope with a null m_server.
        if (!pg) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
        server::PgSettings settings;
        settings.Url = pg->NewDatabase();
        m_storage = std::make_unique<server::PgStorage>(settings);
    } else {
        m_storage = std::make_unique<server::SqliteStorage>(m_serverDir.path() + "/records.db");
    }
    m_files = std::make_unique<server::FileStore>(m_serverDir.path() + "/files");
    m_settings.CipherPassword = kPassword;
    m_settings.Threads = 16;
    // The server works with threads of its own while ServerRequests reads on the test's thread,
    // hence the lock. The view is copied into a string because it need not outlive the call.
    m_settings.RequestLog = [this](std::string_view line) {
        std::lock_guard lock(m_logMutex);
        m_serverLog.emplace_back(line);
    };
    StartServer();

    // The store record points at the test server.
    engine::Overrides::Set("AppStore.ServerPort", std::to_string(m_port));

    engine::Trace::Enable("net,db");
    engine::Trace::SetPrint(false);
    m_traceSink = engine::Trace::AddSink([this](std::string_view line) {
        // "t=… [cat] text": keep the text.
        size_t close = line.find("] ");
        // "t=1.5 [net] GET x" is kept as "GET x": the first "] " ends the category and two
        // characters are skipped. A line without it is kept whole.
        m_trace.emplace_back(close == std::string_view::npos ? line : line.substr(close + 2));
    });
}

void NetFixture::TearDown() {
    // The sink captures this fixture, so it goes first. Further down the Client hook is dropped
    // before m_profile, because it hands out a raw pointer to that object.
    engine::Trace::RemoveSink(m_traceSink);
    engine::Trace::DisableAll();
    SceneFixture::TearDown();
    PacketManager::Clear();
    PacketManager::Client = nullptr;
    PacketManager::ShowNoConnection = nullptr;
    PacketManager::ShowToast = nullptr;
    PacketManager::OnClientRestored = nullptr;
    PacketManager::OnRestoreRefused = nullptr;
    ServerManager::OnWake = nullptr;
    ServerManager::OnDatabaseLoaded = nullptr;
    ServerManager::RequestTimeout = 10.0;
    RemoteConfigManager::Source = nullptr;
    engine::RunOptions::offline = false;
    StopServer();
    m_profile.reset();
    engine::Prefs::Reset();
    engine::Overrides::Clear();
}

void NetFixture::StartServer() {
    m_settings.Port = m_port; // the same port again after a stop, so the device's address still holds
    m_server = std::make_unique<server::GameServer>(*m_storage, *m_files, m_settings);
    ASSERT_TRUE(m_server->Start());
    // The first start asks for port 0 and learns the real one here; later starts ask for that same
    // port.
    m_port = m_server->Port();
}

void NetFixture::StopServer() {
    platform::Http::Shutdown();
    if (m_server) m_server->Stop();
    m_server.reset();
}

bool NetFixture::RunUntil(const std::function<bool()>& done, double limitSeconds) {
    const double start = Now();
    double last = start;
    // The condition is tested before the limit, so one that already holds returns true without
    // running a frame.
    while (!done()) {
        if (Now() - start > limitSeconds) return false;
        platform::Http::Wait(2);
        const double now = Now();
        // The step is the time measured since the last frame, waiting included, so game timers
        // keep pace with the server's real delays.
        StepFrames(1, now - last);
        last = now;
    }
    return true;
}

void NetFixture::RunFor(double seconds) {
    const double until = Now() + seconds;
    // The extra second lets the condition end the run instead of the limit: RunFor(0.2) stops at
    // 0.2 s, well before 1.2 s.
    RunUntil([&] { return Now() >= until; }, seconds + 1.0);
}

void NetFixture::BuildScene(bool startUp, bool remoteConfig, bool remoteConfigFirst) {
    if (remoteConfig && remoteConfigFirst) {
        RemoteConfigManager::Source = nullptr;
        engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
    }
    engine::GameObject* gui = engine::GameObject::Create("GUI");
    gui->AddComponent<GameDic>()->LoadBuiltIn();
    gui->AddComponent<ServerManager>()->RunStartUp = startUp;
    gui->AddComponent<PacketManager>();
    if (remoteConfig && !remoteConfigFirst)
        engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
    StepFrames(1, 1.0 / 60);
}

void NetFixture::EndScene() {
    // Server, device folder and prefs are left alone, so the next BuildScene finds what the
    // earlier one saved.
    engine::World::Clear();
    engine::Routines::StopEverything();
    engine::Watch::Clear();
    platform::Http::CancelAll();
    PacketManager::Clear();
}

std::vector<std::string> NetFixture::TakeTrace() {
    std::vector<std::string> out;
    out.swap(m_trace);
    return out;
}

int NetFixture::ServerRequests(const std::string& prefix) {
    std::lock_guard lock(m_logMutex);
    int n = 0;
    // An empty prefix matches at position 0 of every line and so counts all requests.
    for (const std::string& line : m_serverLog)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

GameClient& NetFixture::Profile() {
    if (!m_profile) {
        // The default row has to be loaded before the default client is rebuilt from it, and both
        // come before the profile is constructed.
        if (CommonDB::DefaultUserRow.empty()) CommonDB::LoadInfo(*CommonDB::BuiltInText());
        GameClient::RebuildDefaultClient();
        m_profile = std::make_unique<GameClient>(false);
        PacketManager::Client = [this] { return m_profile.get(); };
    }
    return *m_profile;
}

} // namespace nettest
