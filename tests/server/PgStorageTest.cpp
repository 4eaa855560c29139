// The PostgreSQL store on its own: units that fail leave nothing, and a pool
// with no connection free answers "unavailable" within its wait, not never.
#include "server/PgStorage.h"
#include "tests/common/PgServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace server;

namespace {

class PgStorageTest : public ::testing::Test {
protected:
    // Sets just the URL. A test that needs another pool size or wait changes m_settings before it
    // constructs its PgStorage.
    void SetUp() override {
        std::string why;
        m_pg = testing_support::PgServer::Shared(&why);
        if (!m_pg) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
        m_settings.Url = m_pg->NewDatabase();
    }
    testing_support::PgServer* m_pg = nullptr;
    PgSettings m_settings;
};

TEST_F(PgStorageTest, ApplyOnceRollsBackWhenTheWorkFails) {
    PgStorage s(m_settings);
    StoredClient c = s.CreateClient({}, [](int64_t) { return std::string("aaaaaaa-123456"); });
    const ProfileKey* gold = FindProfileKey("gold");
    // Both writes are made before the throw, so there is something to undo. The exception has to
    // reach the caller as well, or the caller would take the unit for done.
    EXPECT_THROW(s.ApplyOnce("request-0001", "f", [&]() -> Reply {
        s.UpdateClient(c.Id, {{gold, int64_t{5}}});
        s.AddEvent("restore", "1.2.3.4", 1000);
        throw std::runtime_error("failed half way");
    }),
                 std::runtime_error);
    EXPECT_TRUE(s.LoadClient(c.Id)->Values.empty()) << "nothing of the failed unit stays";
    EXPECT_EQ(s.CountEvents("restore", "1.2.3.4", 0).Count, 0);
    // The same id works again, because the failed unit recorded no reply for it. The explicit
    // length of 4 keeps the zero byte and what follows it in the body.
    Reply r = s.ApplyOnce("request-0001", "f", [&] { return Reply{200, "text/plain", std::string("o\0k\xff", 4)}; });
    EXPECT_EQ(s.ApplyOnce("request-0001", "f", [] { return Reply{}; }).Body, std::string("o\0k\xff", 4))
        << "the recorded reply comes back byte for byte";
    // A known id with a different second argument is a conflict and gets 409; handing out the
    // recorded reply would answer a different request.
    EXPECT_EQ(s.ApplyOnce("request-0001", "g", [] { return Reply{}; }).Status, 409);
}

TEST_F(PgStorageTest, AFullPoolAnswersUnavailableWithinItsWait) {
    // With a single connection one holder fills the pool, and 200 ms is long enough to measure yet
    // keeps the test short.
    m_settings.PoolSize = 1;
    m_settings.PoolWait = std::chrono::milliseconds(200);
    PgStorage s(m_settings);
    std::atomic<bool> holding{false}, release{false};
    std::thread holder([&] {
        // The work function runs while the unit holds its connection, so looping inside it keeps
        // the pool empty until release is set.
        s.ApplyOnce({}, {}, [&] {
            holding = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return Reply{};
        });
    });
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The clock starts only once the holder has the connection; the 190 ms below allows for timer
    // rounding under the 200 ms wait.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(s.LoadClient("someone"), StorageUnavailable);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(190));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    EXPECT_FALSE(s.Ready());
    // Must come before the join, since the holder loops until it sees this.
    release = true;
    holder.join();
    EXPECT_TRUE(s.Ready()) << "the connection is free again";
}

TEST_F(PgStorageTest, NoDatabaseIsAClearErrorAtStart) {
    PgSettings none;
    none.Url = "postgresql://airfight@127.0.0.1:1/none";
    try {
        PgStorage s(none);
        // Reached only when the constructor did not throw.
        ADD_FAILURE() << "opened a database that is not there";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot open the database"), std::string::npos) << e.what();
    }
}

} // namespace
