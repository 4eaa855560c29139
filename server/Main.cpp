// airfight-server: the reference game server.
#include "server/ClientKeys.h"
#include "server/EconomyRules.h"
#include "server/FileStore.h"
#include "server/GameServer.h"
#include "server/ServerOptions.h"
#include "server/PgStorage.h"
#include "server/SqliteStorage.h"

#include "core/CommonDB.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Overrides.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <pthread.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Workers must not take the stop signals: the main thread waits for them below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // The game and the server share data/settings.txt, the cipher password among its values.
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    engine::Overrides::LoadGameSettings();
    std::string password = engine::Overrides::Get("ServerManager.CipherPassword").value_or("");
    std::string defaultDb = engine::Files::Resolve("server/airfight-server.db");

    std::vector<std::string> args(argv + 1, argv + argc);
    server::ServerOptions options = server::ParseServerOptions(args, password, defaultDb, engine::Files::DataPath());
    if (options.Help) {
        std::fputs(server::ServerUsage(), stdout);
        return 0;
    }
    if (!options.Error.empty()) {
        std::fprintf(stderr, "airfight-server: %s\n%s", options.Error.c_str(), server::ServerUsage());
        return 2;
    }
    if (options.Server.CipherPassword.empty())
        std::fprintf(stderr, "airfight-server: no cipher password; the address page answers 503\n");

    const bool postgres = server::PgStorage::IsUrl(options.DbPath);
    // Every process behind one database must hand out the same keys, so the secret is named, not made here.
    if (postgres && options.KeyFile.empty()) {
        std::fprintf(stderr, "airfight-server: --key-file is needed with a PostgreSQL database (the same file for "
                             "every server process)\n%s",
                     server::ServerUsage());
        return 2;
    }
    std::unique_ptr<server::Storage> storage;
    try {
        if (postgres) {
            server::PgSettings pg;
            pg.Url = options.DbPath;
            pg.PoolSize = options.DbPool;
            pg.PoolWait = std::chrono::milliseconds(static_cast<int64_t>(options.DbWaitSeconds * 1000));
            storage = std::make_unique<server::PgStorage>(pg);
        } else if (options.DbPath != ":memory:") {
            std::filesystem::path parent = std::filesystem::path(options.DbPath).parent_path();
            std::error_code ec;
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        }
        if (!postgres) storage = std::make_unique<server::SqliteStorage>(options.DbPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "airfight-server: %s\n", e.what());
        return 1;
    }
    if (options.ExtraFilesDir.empty()) {
        // build/bin/airfight-server -> build/data (written by the build).
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) options.ExtraFilesDir = (exe.parent_path().parent_path() / "data").string();
    }
    server::FileStore files(options.FilesDir, options.ExtraFilesDir);

    // The caps on what a profile write may add come from the common database the game downloads.
    std::string dbProblem = "missing";
    try {
        if (auto db = files.Read(options.Server.Api.DbName); db && CommonDB::LoadInfo(db->Bytes))
            options.Server.Api.Rules = server::RulesFromCommonDB();
        else if (db)
            dbProblem = "unreadable";
    } catch (const std::exception& e) {
        dbProblem = e.what();
    }
    if (!options.Server.Api.Rules.Known)
        std::fprintf(stderr, "airfight-server: common database %s: %s; balances are checked only against their ranges\n",
                     options.Server.Api.DbName.c_str(), dbProblem.c_str());

    // The keys must stay the same across restarts, or a restore would hand out a new one.
    std::string keyFile = options.KeyFile;
    if (keyFile.empty() && options.DbPath != ":memory:" && !postgres) keyFile = options.DbPath + ".key";
    if (!keyFile.empty()) {
        std::string error;
        options.Server.Api.KeySecret = server::ClientKeys::LoadOrCreateSecret(keyFile, &error);
        if (options.Server.Api.KeySecret.empty()) {
            std::fprintf(stderr, "airfight-server: %s\n", error.c_str());
            return 1;
        }
    }

    options.Server.RequestLog = [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    };
    server::GameServer gameServer(*storage, files, options.Server);
    int port = gameServer.Bind();
    if (port < 0) {
        std::fprintf(stderr, "airfight-server: cannot listen on %s:%d\n", options.Server.Host.c_str(),
                     options.Server.Port);
        return 1;
    }
    // Scripts and tests read the port from this first line.
    std::printf("listening on %s:%d\n", options.Server.Host.c_str(), port);
    std::fflush(stdout);
    if (!gameServer.Start()) {
        std::fprintf(stderr, "airfight-server: the server did not start\n");
        return 1;
    }

    int signal = 0;
    sigwait(&stopSignals, &signal);
    // A load balancer has taken this process out by now, or sees it refuse: what is under way is answered first.
    std::fprintf(stderr, "airfight-server: stopping\n");
    const bool answered = gameServer.Drain(options.StopSeconds);
    gameServer.Stop();
    if (!answered) std::fprintf(stderr, "airfight-server: stopped with requests still unanswered\n");
    std::fprintf(stderr, "airfight-server: stopped\n");
    return 0;
}
