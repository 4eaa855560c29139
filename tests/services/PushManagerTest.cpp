// The push id: the desktop has no push service and sends nothing; a device's
// service hands its id to the profile once, and an id that comes before the
// profile waits for it.
#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "services/PushManager.h"
#include "tests/common/SceneFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the callback instead of calling it, so a test decides when the id arrives: before or after
// the profile is loaded, or empty.
struct DeviceService : PushService {
    std::string startedWith;
    std::function<void(const std::string&)> report;
    int cleared = 0;
    void Start(const std::string& appId, std::function<void(const std::string&)> playerId) override {
        startedWith = appId;
        report = std::move(playerId);
    }
    void ClearNotifications() override { ++cleared; }
};

class PushManagerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        CommonDB::OneSignalId = "push-app";
        // False means the id was not taken. The last test relies on the manager keeping it and
        // trying again on later frames until this returns true.
        PushManager::StorePlayerId = [this](const std::string& id) {
            if (!profileLoaded) return false;
            stored.push_back(id);
            return true;
        };
    }
    // The scene goes first, while the hooks are still set. The hooks are static and StorePlayerId
    // captures this fixture, so one left behind would reach into a destroyed object in the next
    // test.
    void TearDown() override {
        SceneFixture::TearDown();
        PushManager::MakeService = nullptr;
        PushManager::StorePlayerId = nullptr;
    }
    PushManager* Start() { return engine::GameObject::Create("PushManager")->AddComponent<PushManager>(); }

    bool profileLoaded = true;
    std::vector<std::string> stored;
};

TEST_F(PushManagerTest, TheDesktopHasNoServiceAndSendsNothing) {
    Start();
    StepFrames(3);
    EXPECT_TRUE(stored.empty());
}

TEST_F(PushManagerTest, ADevicesIdReachesTheProfileOnce) {
    auto service = std::make_shared<DeviceService>();
    // The lambda hands out the test's own object, so startedWith, report and cleared show what the
    // manager did to it.
    PushManager::MakeService = [service] { return service; };
    Start();
    EXPECT_EQ(service->startedWith, "push-app");
    ASSERT_TRUE(service->report);
    service->report("");
    EXPECT_TRUE(stored.empty()) << "an empty id is no id";
    service->report("device-7");
    // The id was already stored; the extra frames would expose a second store.
    StepFrames(3);
    EXPECT_EQ(stored, std::vector<std::string>{"device-7"});
    EXPECT_EQ(service->cleared, 1);
}

TEST_F(PushManagerTest, AnIdBeforeTheProfileWaitsForIt) {
    auto service = std::make_shared<DeviceService>();
    PushManager::MakeService = [service] { return service; };
    profileLoaded = false;
    Start();
    service->report("device-7");
    // The hook refuses before its push_back, so retries during these frames leave no trace in
    // stored.
    StepFrames(3);
    EXPECT_TRUE(stored.empty());
    profileLoaded = true;
    StepFrames(3);
    EXPECT_EQ(stored, std::vector<std::string>{"device-7"});
}

} // namespace
