// The links the game manager lays between the game's parts at start.
#include "flow/ServiceLinks.h"

#include "audio/SoundManager.h"
#include "combat/Player.h"
#include "core/Cipher.h"
#include "core/GameClient.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "flow/GameManager.h"
#include "net/PacketManager.h"
#include "services/PushManager.h"
#include "tests/common/SceneFixture.h"

namespace {

class ServiceLinksTest : public testing_support::SceneFixture {};

TEST_F(ServiceLinksTest, TheDogfightMusicFollowsThePlayersCloseFightMeasure) {
    ServiceLinks::Wire();
    ASSERT_TRUE(SoundManager::DogfightMeasure);
    // Wire runs before any player exists, so the measure has to look for the player at each call;
    // the one created below is picked up without wiring again.
    EXPECT_EQ(SoundManager::DogfightMeasure(), 0.0f) << "no player, no close fight";
    auto* player = engine::GameObject::Create("Player")->AddComponent<Player>();
    player->DFCPercent = 0.9f;
    EXPECT_FLOAT_EQ(SoundManager::DogfightMeasure(), 0.9f);
}

TEST_F(ServiceLinksTest, ADevicesPushIdGoesIntoTheProfileAndOutToTheServer) {
    testing_support::TempDir dir;
    engine::Files::SetPersistentDataPath(dir.path());
    engine::Overrides::Set(Cipher::kPasswordSetting, "links-test-password");
    engine::Prefs::Reset();
    ServiceLinks::Wire();
    ASSERT_TRUE(PushManager::StorePlayerId);
    // The false result tells the caller that the id was not stored, so the same id is offered
    // again once there is a profile.
    EXPECT_FALSE(PushManager::StorePlayerId("device-7")) << "no profile yet: the id waits";
    GameManager::Client = std::make_unique<GameClient>();
    // Emptied after the profile is made, so the single packet counted below can only come from
    // storing the id.
    PacketManager::Clear();
    EXPECT_TRUE(PushManager::StorePlayerId("device-7"));
    EXPECT_EQ(GameManager::Client->notif_id, "device-7");
    ASSERT_EQ(PacketManager::PacketQueue.size(), 1u);
    const Packet& sent = PacketManager::PacketQueue.front();
    EXPECT_EQ(sent.Kind, "PUT");
    ASSERT_TRUE(sent.JsonDic);
    // Only the id's own field is looked for; the rest of the body may change freely.
    EXPECT_NE(sent.JsonDic->find("\"notif_id\":\"device-7\""), std::string::npos) << *sent.JsonDic;
    PacketManager::Clear();
    // The profile and the queue are statics and would otherwise carry over into the next test.
    GameManager::Client.reset();
    engine::Prefs::Reset();
    engine::Overrides::Clear();
}

} // namespace
