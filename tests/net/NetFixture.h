#pragma once
// The server link against the real game server in this process, on 127.0.0.1
// at a port chosen at run time, with a fresh device folder per test. Frames
// run with the real time that passed, as a windowed game's would.
#include "core/GameClient.h"
#include "net/PacketManager.h"
#include "net/ServerManager.h"
#include "server/FileStore.h"
#include "server/GameServer.h"
#include "server/Storage.h"
#include "tests/common/SceneFixture.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nettest {

/// The server runs on SQLite, or on the test PostgreSQL with AIRFIGHT_TEST_DB=postgres (a
/// test skips when there is none: subclasses return from their SetUp when IsSkipped()).
class NetFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts (or starts again) the server with the current settings.
    void StartServer();
    void StopServer();
    void SetFaults(const server::Faults& faults) { m_server->SetFaults(faults); }
    int Port() const { return m_port; }

    /// Runs frames (real time) until `done` or `limitSeconds` pass; false on the limit.
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 20.0);
    /// Runs frames for `seconds` of real time.
    void RunFor(double seconds);

    /// A scene with the dictionary, the transport and the queue (and the remote
    /// configuration when `remoteConfig`, woken before the transport when
    /// `remoteConfigFirst`); the start-up sequence runs when `startUp`.
    void BuildScene(bool startUp, bool remoteConfig = false, bool remoteConfigFirst = false);
    /// Destroys the scene's objects (a new start of the game on the same device).
    void EndScene();
    /// The start-up trace lines since the last call.
    std::vector<std::string> TakeTrace();

    /// Request log lines of the server that start with `prefix` ("PUT /api/airfight/client ").
    int ServerRequests(const std::string& prefix);

    /// A profile made from the built-in database's defaults, used by the queue's requests.
    GameClient& Profile();

    static constexpr const char* kPassword = "test-cipher-password";

    testing_support::TempDir m_device;
    testing_support::TempDir m_serverDir;
    std::unique_ptr<server::Storage> m_storage;
    std::unique_ptr<server::FileStore> m_files;
    std::unique_ptr<server::GameServer> m_server;
    server::GameServerSettings m_settings;
    int m_port = 0;

private:
    std::mutex m_logMutex;
    std::vector<std::string> m_serverLog;
    std::vector<std::string> m_trace;
    int m_traceSink = 0;
    std::unique_ptr<GameClient> m_profile;
};

} // namespace nettest
