// Radio calls: queued in the player's language, cycled through their list from a
// random start, played one at a time in a running mission and dropped outside it.
#include "audio/RadioManager.h"

#include "core/GameDic.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/RunOptions.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/common/SceneFixture.h"

#include <set>

namespace {

using testing_support::DcClip;

// Gives the radio lists of three, two and one clip, so a call taken from the wrong list or wrapped
// at the wrong length shows up as a wrong index.
class RadioManagerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Audio::Reset();
        GameModeState::Current = GameMODE::Strike;
        // GameDic::Lang points at the fixture's own lang, so a test switches the language just by
        // writing lang.EnumLang.
        lang.EnumLang = EnumLangs::en;
        GameDic::Lang = &lang;
        for (int i = 0; i < 3; ++i) enKill.push_back(DcClip(0.1f, 24000)); // half a second each
        for (int i = 0; i < 2; ++i) enDeath.push_back(DcClip(0.2f, 24000));
        faKill.push_back(DcClip(0.3f, 24000));
        radio = engine::GameObject::Create("RadioManager")->AddComponent<RadioManager>();
        // The outer index is the command: the tests expect Kill from entry 0 and Death from entry
        // 1. The fa entry for Death is empty, which AnEmptyListQueuesNothing relies on.
        radio->EnRadioClip = {enKill, enDeath};
        radio->FaRadioClips = {faKill, {}};
    }
    // The global language pointer is cleared here because lang dies with the fixture and the
    // pointer would otherwise dangle.
    void TearDown() override {
        GameDic::Lang = nullptr;
        GameModeState::Current = GameMODE::Hangar;
        SceneFixture::TearDown();
        engine::Audio::Reset();
    }

    engine::AudioSource& Channel() { return *radio->RadioSource; }
    /// Index of the clip in the list, -1 when it is not there.
    static int IndexIn(const std::vector<engine::AudioClipPtr>& list, const engine::AudioClipPtr& clip) {
        // Compares pointers, not samples: the clips of one list have the same value and length, so
        // only identity tells them apart.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == clip) return static_cast<int>(i);
        return -1;
    }

    GameLang lang;
    std::vector<engine::AudioClipPtr> enKill, enDeath, faKill;
    RadioManager* radio = nullptr;
};

TEST_F(RadioManagerTest, TwoQuickKillsPlayTwoCallsOneAfterTheOther) {
    // The start is random, so the expected clips are worked out from it: a start of 9 gives clip
    // 10 % 3 = 1, then 11 % 3 = 2.
    const int start = radio->Counter();
    RadioManager::AddRadioSound(RADIO_COMMAND::Kill);
    RadioManager::AddRadioSound(RADIO_COMMAND::Kill);
    EXPECT_EQ(radio->QueuedCount(), 2u);
    StepFixed(1);
    ASSERT_TRUE(Channel().isPlaying());
    const engine::AudioClipPtr first = Channel().clip;
    EXPECT_EQ(IndexIn(enKill, first), (start + 1) % 3);
    EXPECT_FLOAT_EQ(Channel().volume, radio->RadioVolume);
    EXPECT_FALSE(Channel().loop);
    EXPECT_EQ(radio->QueuedCount(), 1u);
    StepFixed(20); // 0.4 s: the first call still speaks
    EXPECT_EQ(Channel().clip, first);
    EXPECT_EQ(radio->QueuedCount(), 1u);
    // By now 31 steps of 0.02 s make 0.62 s: past the first call's half second but inside the
    // second's, so the queue is empty while the channel still plays.
    StepFixed(10);
    ASSERT_TRUE(Channel().isPlaying());
    EXPECT_EQ(IndexIn(enKill, Channel().clip), (start + 2) % 3);
    EXPECT_EQ(radio->QueuedCount(), 0u);
}

TEST_F(RadioManagerTest, CallsCycleThroughTheListOfTheCommandAndTheLanguage) {
    struct Case {
        EnumLangs lang;
        RADIO_COMMAND command;
        const std::vector<engine::AudioClipPtr>* list;
    };
    const Case cases[] = {
        {EnumLangs::en, RADIO_COMMAND::Kill, &enKill},
        {EnumLangs::en, RADIO_COMMAND::Death, &enDeath},
        {EnumLangs::fr, RADIO_COMMAND::Death, &enDeath},
        {EnumLangs::fa, RADIO_COMMAND::Kill, &faKill},
    };
    for (const Case& c : cases) {
        lang.EnumLang = c.lang;
        // The counter is not reset between cases, so each one reads its own start. Four calls are
        // more than the longest list holds, which makes every list wrap.
        const int start = radio->Counter();
        std::vector<int> got;
        for (int i = 0; i < 4; ++i) {
            radio->Add(c.command);
            StepFixed(1);
            got.push_back(IndexIn(*c.list, Channel().clip));
            // Frees the channel so that the next call starts on the next step instead of waiting
            // half a second for this one.
            Channel().Stop();
        }
        const int n = static_cast<int>(c.list->size());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], (start + 1 + i) % n) << LangName(c.lang);
    }
}

TEST_F(RadioManagerTest, AnEmptyListQueuesNothing) {
    lang.EnumLang = EnumLangs::fa;
    // A call without clips must leave no trace: the queue stays empty and the counter does not
    // advance.
    const int start = radio->Counter();
    RadioManager::AddRadioSound(RADIO_COMMAND::Death);
    EXPECT_EQ(radio->QueuedCount(), 0u);
    EXPECT_EQ(radio->Counter(), start);
}

TEST_F(RadioManagerTest, CallsOfAFightThatIsOverAreDroppedAndTheHangarSilencesTheRadio) {
    RadioManager::AddRadioSound(RADIO_COMMAND::Kill);
    RadioManager::AddRadioSound(RADIO_COMMAND::Death);
    StepFixed(1);
    ASSERT_TRUE(Channel().isPlaying());
    // The kill that ends the mission: its call may go unheard, the one playing ends by itself.
    GameModeState::Current = GameMODE::StrikeEnding;
    // The Death call still waiting is dropped, while the Kill call already on the channel plays
    // on. Only the hangar, below, cuts a playing call short.
    StepFixed(1);
    EXPECT_EQ(radio->QueuedCount(), 0u);
    EXPECT_TRUE(Channel().isPlaying());
    RadioManager::AddRadioSound(RADIO_COMMAND::Kill);
    GameModeState::Current = GameMODE::Hangar;
    StepFixed(1);
    EXPECT_EQ(radio->QueuedCount(), 0u);
    EXPECT_FALSE(Channel().isPlaying());
    GameModeState::Current = GameMODE::Strike;
    // Half a second and more back in a mission shows that the dropped calls were discarded, not
    // merely held back.
    StepFixed(30);
    EXPECT_FALSE(Channel().isPlaying());
}

TEST(RadioCounter, StartsAnywhereFromZeroToNine) {
    testing_support::ResetEngine();
    std::set<int> starts;
    for (unsigned long long seed = 1; seed <= 200; ++seed) {
        // The seed has to be set before the component is added, as the starting counter is read
        // straight after. Ten different values within 0 to 9 mean that each one occurred.
        engine::RunOptions::seed = seed;
        auto* r = engine::GameObject::Create("RadioManager")->AddComponent<RadioManager>();
        ASSERT_GE(r->Counter(), 0);
        ASSERT_LE(r->Counter(), 9);
        starts.insert(r->Counter());
        engine::Object::Destroy(r->gameObject());
        engine::World::Clear();
    }
    engine::RunOptions::seed = 1;
    EXPECT_EQ(starts.size(), 10u);
    testing_support::ResetEngine();
}

} // namespace
