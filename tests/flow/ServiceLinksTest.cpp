// The links the game manager lays between the game's parts at start.
#include "flow/ServiceLinks.h"

#include "audio/SoundManager.h"
#include "combat/Player.h"
#include "engine/GameObject.h"
#include "tests/common/SceneFixture.h"

namespace {

class ServiceLinksTest : public testing_support::SceneFixture {};

TEST_F(ServiceLinksTest, TheDogfightMusicFollowsThePlayersCloseFightMeasure) {
    ServiceLinks::Wire();
    ASSERT_TRUE(SoundManager::DogfightMeasure);
    EXPECT_EQ(SoundManager::DogfightMeasure(), 0.0f) << "no player, no close fight";
    auto* player = engine::GameObject::Create("Player")->AddComponent<Player>();
    player->DFCPercent = 0.9f;
    EXPECT_FLOAT_EQ(SoundManager::DogfightMeasure(), 0.9f);
}

} // namespace
