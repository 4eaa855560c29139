// The start-up sequence against the real server, the transport's URLs, and
// the mends: checked addresses, stamps stored only after the file, UTC clock.
#include "tests/net/NetFixture.h"

#include "core/Cipher.h"
#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/RunOptions.h"
#include "engine/Time.h"
#include "engine/Watch.h"
#include "platform/http/Http.h"
#include "services/RemoteConfigManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

using nettest::NetFixture;

namespace {

/// True when `wanted` appear in `lines` in this order (other lines may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const std::string& w : wanted) {
        bool prefix = !w.empty() && w.back() == '*';
        std::string text = prefix ? w.substr(0, w.size() - 1) : w;
        auto it = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(),
                               [&](const std::string& l) { return prefix ? l.rfind(text, 0) == 0 : l == text; });
        if (it == lines.end()) {
            std::string all;
            for (const auto& l : lines) all += "  " + l + "\n";
            return ::testing::AssertionFailure() << "missing (in order) '" << w << "' in:\n" << all;
        }
        at = static_cast<size_t>(it - lines.begin()) + 1;
    }
    return ::testing::AssertionSuccess();
}

/// True when every one of `before` comes earlier in `lines` than `after`.
::testing::AssertionResult AllBefore(const std::vector<std::string>& lines, const std::vector<std::string>& before,
                                     const std::string& after) {
    for (const std::string& b : before) {
        ::testing::AssertionResult r = InOrder(lines, {b, after});
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

int64_t UtcNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

class StartUp : public NetFixture {
protected:
    std::vector<std::string> Boot(bool remoteConfig = false, bool remoteConfigFirst = false) {
        BuildScene(true, remoteConfig, remoteConfigFirst);
        EXPECT_TRUE(RunUntil([] { return engine::Watch::Get("db-loaded").has_value(); }));
        std::vector<std::string> lines = TakeTrace();
        EndScene();
        return lines;
    }
};

TEST_F(StartUp, RunsInOrderAndFetchesOnlyNewerFiles) {
    const std::string address = "127.0.0.1:" + std::to_string(Port());
    std::vector<std::string> first = Boot();
    // A first start waits for the address; then the steps that need nothing of
    // each other go out together, and the language and the database follow their answers.
    EXPECT_TRUE(InOrder(first, {"Checking new IP Address...", "IP Adress Changed: " + address, "Getting Server Time...",
                                "Loading new Dic File...", "Writing CommonDB for the first time",
                                "CommonDB Remote file: CommonDB.info", "Loading new CommonDB File...",
                                "Init Dic File...", "DB Load Info Done"}));
    EXPECT_TRUE(AllBefore(first,
                          {"Server Time : *", "Newer file for : Dicen.txt is on the server!", "Country Code: ZZ",
                           "Newer file for : CommonDB.info is on the server!"},
                          "Init Dic File..."));
    EXPECT_EQ(ServerManager::IPAddress, address);
    EXPECT_EQ(CommonDB::CountryCode, "ZZ");
    // The clock counts UTC seconds since 1970.
    EXPECT_NEAR(ServerManager::CurrentTimeRough(), UtcNow(), 2);
    // Files in place, stamps stored after them.
    EXPECT_TRUE(engine::Files::Exists("Dicen.txt"));
    EXPECT_TRUE(Cipher::Decrypt(*engine::Files::ReadText("Dicen.txt")).Ok());
    EXPECT_NE(engine::Prefs::GetString("Dicen.txt", "0"), "0");
    EXPECT_NE(engine::Prefs::GetString("CommonDB.info", "0"), "0");

    std::vector<std::string> second = Boot();
    EXPECT_TRUE(AllBefore(second,
                          {"No newer file for : Dicen.txt is on the server!",
                           "No newer file for : CommonDB.info is on the server!"},
                          "DB Load Info Done"));
    EXPECT_FALSE(Has(second, "Writing CommonDB for the first time"));
}

TEST_F(StartUp, DatabaseNameComesFromTheRemoteConfiguration) {
    StopServer();
    m_settings.Api.DbName = "Season2.info";
    std::filesystem::copy_file(m_serverDir.path() + "/files/CommonDB.info", m_serverDir.path() + "/files/Season2.info");
    StartServer();
    // Whichever wakes first, the transport or the remote configuration, the
    // fetch brings the name; the database step takes the name current when it
    // runs, so a start after that fetch uses it without waiting for another.
    for (bool configFirst : {false, true}) {
        SCOPED_TRACE(configFirst ? "configuration first" : "transport first");
        engine::Prefs::DeleteKey("Season2.info");
        engine::Prefs::DeleteKey("RemoteConfig.db_name");
        RemoteConfigManager::Reset();
        BuildScene(true, true, configFirst);
        EXPECT_TRUE(RunUntil([] { return RemoteConfigManager::GetString("db_name") == "Season2.info"; }));
        EXPECT_TRUE(RunUntil([] { return engine::Watch::Get("db-loaded").has_value(); }));
        TakeTrace();
        EndScene();
        RemoteConfigManager::Reset(); // a new start of the game
        std::vector<std::string> lines = Boot(true, configFirst);
        EXPECT_TRUE(InOrder(lines, {"CommonDB Remote file: Season2.info", "DB Load Info Done"}));
        EXPECT_NE(engine::Prefs::GetString("Season2.info", "0"), "0");
    }
}

TEST_F(StartUp, WithTheServerDownLoadsTheCachedDatabase) {
    Boot();
    const std::string stamp = engine::Prefs::GetString("CommonDB.info");
    StopServer();
    std::vector<std::string> lines = Boot();
    EXPECT_TRUE(InOrder(lines, {"Checking new IP Address...", "Getting Server Time...", "Loading new Dic File...",
                                "CommonDB Remote file: CommonDB.info", "Init Dic File...", "DB Load Info Done"}));
    EXPECT_TRUE(AllBefore(lines,
                          {"KTV## Unable to Refresh IP Address : *", "KTV## Unable to Get Country Code : *",
                           "KTV## Unable to Check CommonDB.info : *"},
                          "DB Load Info Done"));
    // A request that failed is a failure, not an answer that nothing is newer.
    EXPECT_FALSE(Has(lines, "No newer file for : CommonDB.info is on the server!"));
    // The address from the last start is kept; the clock follows the device.
    EXPECT_EQ(ServerManager::IPAddress, "127.0.0.1:" + std::to_string(Port()));
    EXPECT_NEAR(ServerManager::CurrentTimeRough(), UtcNow(), 2);
    EXPECT_EQ(engine::Prefs::GetString("CommonDB.info"), stamp);
}

TEST_F(StartUp, ReturningDeviceAsksEverythingAtOnceAndNeverWaitsForTheConfiguration) {
    Boot(true);
    // The address page now names the server differently; every reply is a
    // second late. The old sequence took a second per step and up to three more
    // for the configuration; a start now takes one round trip.
    StopServer();
    const std::string renamed = "localhost:" + std::to_string(Port());
    m_settings.Address = renamed;
    StartServer();
    server::Faults slow;
    slow.DelaySeconds = 1.0;
    SetFaults(slow);
    const auto start = std::chrono::steady_clock::now();
    BuildScene(true, true, true);
    ASSERT_TRUE(RunUntil([] { return engine::Watch::Get("db-loaded").has_value(); }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    EXPECT_TRUE(InOrder(TakeTrace(), {"CommonDB Remote file: CommonDB.info", "DB Load Info Done"}));
    // The page's answer came while the rest went on; it holds from then on.
    EXPECT_TRUE(RunUntil([&] { return ServerManager::IPAddress == renamed; }, 3.0)) << ServerManager::IPAddress;
    EndScene();
}

TEST_F(StartUp, ServerThatNeverAnswersHoldsTheStartNoLongerThanOneTimeOut) {
    Boot();
    server::Faults silent;
    silent.DelaySeconds = 60;
    SetFaults(silent);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> lines = Boot();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Every request's own time-out is 5 s, and they run side by side.
    EXPECT_LT(seconds, 6.5);
    EXPECT_TRUE(InOrder(lines, {"KTV## Unable to Check CommonDB.info : *", "DB Load Info Done"}));
}

TEST_F(StartUp, OfflineRunFailsEveryRequestAtOnceAndStillLoads) {
    engine::RunOptions::offline = true;
    std::vector<std::string> lines = Boot();
    EXPECT_TRUE(InOrder(lines, {"Checking new IP Address...", "KTV## Unable to Check CommonDB.info : *",
                                "DB Load Info Done"}));
    EXPECT_FALSE(Has(lines, "No newer file for : CommonDB.info is on the server!"));
    EXPECT_EQ(ServerRequests(""), 0);
}

TEST_F(StartUp, DatabaseThatDoesNotLoadIsFetchedAgainNextTime) {
    // The server's database is damaged: the cache loads, and the stamp is not kept.
    std::ofstream(m_serverDir.path() + "/files/CommonDB.info") << "#Constants\nnot a database\n";
    std::vector<std::string> first = Boot();
    EXPECT_TRUE(InOrder(first, {"Newer file for : CommonDB.info is on the server!", "Unable To load New Database: *",
                                "DB Load Info Done"}));
    EXPECT_EQ(engine::Prefs::GetString("CommonDB.info", "0"), "0");
    std::vector<std::string> second = Boot();
    EXPECT_TRUE(Has(second, "Newer file for : CommonDB.info is on the server!"));
}

TEST_F(StartUp, FailedFileDownloadKeepsTheCacheAndIsRetried) {
    Boot();
    const std::string cached = *engine::Files::ReadText("Dicen.txt");
    // A newer file on the server, but every download of it fails.
    engine::Prefs::SetString("Dicen.txt", "1");
    server::Faults faults;
    faults.Status = 500;
    SetFaults(faults);
    std::vector<std::string> lines = Boot();
    // The stamp request failed too: logged as the failure it is.
    EXPECT_TRUE(InOrder(lines, {"KTV## Unable to Check Dicen.txt : *"}));
    EXPECT_FALSE(Has(lines, "No newer file for : Dicen.txt is on the server!"));
    EXPECT_EQ(*engine::Files::ReadText("Dicen.txt"), cached);
    EXPECT_EQ(engine::Prefs::GetString("Dicen.txt"), "1");
}

TEST_F(StartUp, GarbageServerChangesNothingStored) {
    server::Faults faults;
    faults.Garbage = true;
    SetFaults(faults);
    std::vector<std::string> lines = Boot();
    EXPECT_TRUE(AllBefore(lines,
                          {"KTV## Unable to Refresh IP Address : not an enciphered address*",
                           "KTV## Unable to Check Dicen.txt : the reply is not a time stamp",
                           "KTV## Unable to Get Country Code : *",
                           "KTV## Unable to Check CommonDB.info : the reply is not a time stamp"},
                          "DB Load Info Done"));
    // The record's address, still enciphered; no stamps.
    EXPECT_EQ(ServerManager::IPAddress, "127.0.0.1");
    EXPECT_EQ(*Cipher::Decrypt(engine::Prefs::GetString(ServerManager::kAddressKey)).text, "127.0.0.1");
    EXPECT_FALSE(engine::Prefs::HasKey("Dicen.txt"));
    EXPECT_NEAR(ServerManager::CurrentTimeRough(), UtcNow(), 2);
}

TEST_F(StartUp, AddressPageUnderAnotherPasswordIsNotStored) {
    StopServer();
    m_settings.CipherPassword = "another-password";
    StartServer();
    std::vector<std::string> lines = Boot();
    EXPECT_TRUE(InOrder(lines, {"KTV## Unable to Refresh IP Address : not an enciphered address*", "DB Load Info Done"}));
    EXPECT_EQ(*Cipher::Decrypt(engine::Prefs::GetString(ServerManager::kAddressKey)).text, "127.0.0.1");
}

TEST_F(StartUp, StoredAddressThatIsUnusableFallsBackToTheRecord) {
    engine::RunOptions::offline = true;
    for (std::string stored : {std::string("bm90IGNpcGhlciB0ZXh0"), Cipher::Encrypt("evil.example/steal?x=1")}) {
        engine::Prefs::SetString(ServerManager::kAddressKey, stored);
        Boot();
        EXPECT_EQ(ServerManager::IPAddress, "127.0.0.1");
        EXPECT_EQ(*Cipher::Decrypt(engine::Prefs::GetString(ServerManager::kAddressKey)).text, "127.0.0.1");
    }
}

TEST_F(StartUp, EndingTheRunMidwayLeavesNothingBehind) {
    // The game ends while a reply is on its way; the reply comes later and finds nobody.
    server::Faults slow;
    slow.DelaySeconds = 0.5;
    SetFaults(slow);
    for (int step = 0; step < 2; ++step) {
        BuildScene(true);
        RunFor(0.2 + step * 0.6); // waiting for the address page, then for the clock
        engine::World::Clear();
        engine::Routines::StopEverything();
        // The reply still arrives and is delivered.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
        while (std::chrono::steady_clock::now() < until) {
            platform::Http::Wait(10);
            platform::Http::Pump();
        }
        EXPECT_FALSE(engine::Watch::Get("db-loaded").has_value());
        EndScene();
    }
    SetFaults({});
    EXPECT_TRUE(InOrder(Boot(), {"DB Load Info Done"}));
}

// ---- pure parts ------------------------------------------------------------------------------

TEST(ServerManagerUrls, FollowTheFormats) {
    ServerManager::Scheme = "http";
    ServerManager::IPAddress = "A";
    ServerManager::ServerPort = "80";
    ServerManager::ProjectName = "P";
    ServerManager::PortNo = "Q";
    ServerManager::Website = "W:81";
    EXPECT_EQ(ServerManager::ApiUrl("ping"), "http://A:80/api/P/ping?p=Q");
    EXPECT_EQ(ServerManager::ApiUrl("ping", std::string("x=1")), "http://A:80/api/P/ping?p=Q&x=1");
    EXPECT_EQ(ServerManager::ClockUrl(), "http://A:80/api/P/ping?p=Q");
    EXPECT_EQ(ServerManager::FileUrl("Dicfa.txt"), "http://A:80/api/P/files/Dicfa.txt?p=Q");
    EXPECT_EQ(ServerManager::FileStampUrl("Textures/Lv2-0.jpg"), "http://A:80/api/P/files/Textures/Lv2-0.jpg?p=Q&time=1");
    EXPECT_EQ(ServerManager::AddressRefreshUrl(), "http://W:81/games/P.php");
    ServerManager::IPAddress = "A:8080"; // the address page named a port
    EXPECT_EQ(ServerManager::ApiUrl("ping"), "http://A:8080/api/P/ping?p=Q");
    EXPECT_EQ(ServerManager::LogUrl("client_restore/12/abc-123456", ServerManager::ApiUrl("client_restore/12/abc-123456")),
              "http://A:8080/api/P/client_restore");
}

TEST(ServerManagerAddress, AcceptsHostsAndAddressesOnly) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {Case{"127.0.0.1", true}, Case{"127.0.0.1:41237", true}, Case{"game.example.com", true},
                          Case{"localhost:80", true}, Case{"", false}, Case{"a b", false}, Case{"host:", false},
                          Case{"host:0", false}, Case{"host:65536", false}, Case{"host/path", false},
                          Case{"-bad.com", false}, Case{"a..b", false}, Case{"http://x", false},
                          Case{"x\n", false}})
        EXPECT_EQ(ServerManager::IsServerAddress(c.text), c.ok) << c.text;
}

TEST(ServerManagerClock, ParsesTheServersUtcText) {
    EXPECT_DOUBLE_EQ(*ServerManager::ParseUtc("1970-01-01T00:00:00.000Z"), 0.0);
    EXPECT_DOUBLE_EQ(*ServerManager::ParseUtc("2024-05-01T12:34:56.789Z"), 1714566896.789);
    for (const char* bad : {"", "2024-05-01 12:34:56.789Z", "2024-13-01T12:34:56.789Z", "garbage garbage garbage!",
                            "2024-05-01T12:34:56.789+"})
        EXPECT_FALSE(ServerManager::ParseUtc(bad)) << bad;
}

TEST(ServerManagerClock, ReadsEveryIsoFormOfAnExistingDateOnly) {
    // 2024-05-01T12:34:56Z is 1714566896.
    struct Case {
        const char* text;
        std::optional<double> utc;
    };
    const Case cases[] = {
        {"2024-05-01T12:34:56Z", 1714566896.0},
        {"2024-05-01T12:34:56.5Z", 1714566896.5},
        {"2024-05-01T14:34:56+02:00", 1714566896.0},
        {"2024-05-01T07:04:56-0530", 1714566896.0},
        {"2024-05-01T13:34:56.250+01", 1714566896.25},
        {"2024-05-01T12:34:56-00:00", 1714566896.0},
        {"2024-02-29T00:00:00Z", 1709164800.0},
        {"2000-02-29T00:00:00Z", 951782400.0},
        {"2024-12-31T23:59:60Z", 1735689600.0},
        {"2024-02-31T12:00:00.000Z", std::nullopt},
        {"2023-02-29T12:00:00Z", std::nullopt},
        {"1900-02-29T12:00:00Z", std::nullopt},
        {"2024-04-31T12:00:00Z", std::nullopt},
        {"2024-05-00T12:00:00Z", std::nullopt},
        {"2024-05-01T24:00:00Z", std::nullopt},
        {"2024-05-01T12:60:00Z", std::nullopt},
        {"2024-05-01T12:34:56", std::nullopt},
        {"2024-05-01T12:34:56.Z", std::nullopt},
        {"2024-05-01T12:34:56.1234567890Z", std::nullopt},
        {"2024-05-01T12:34:56+2:00", std::nullopt},
        {"2024-05-01T12:34:56+24:00", std::nullopt},
        {"2024-05-01T12:34:56+02:60", std::nullopt},
        {"2024-05-01T12:34:56+02:", std::nullopt},
        {"2024-05-01T12:34:56Z ", std::nullopt},
        {"2024-5-01T12:34:56Z", std::nullopt},
        {"+024-05-01T12:34:56Z", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = ServerManager::ParseUtc(c.text);
        ASSERT_EQ(got.has_value(), c.utc.has_value()) << c.text;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.utc) << c.text;
        }
    }
}

TEST(ServerManagerClock, HalfTheRoundTripIsAdded) {
    engine::Time::realtimeSinceStartup = 100.4;
    ServerManager::ApplyServerTime("2024-05-01T12:34:56.000Z", 2.0);
    // The reply left 1 s before it arrived: the server's time now is ...57.
    EXPECT_EQ(100 - ServerManager::ServerClientTimeDifference, 1714566897);
    engine::Time::realtimeSinceStartup = 0;
}
