// The fighting HUD against the state it shows: the read-outs and fills of the
// player's fighter and weapons, markers at their projected points and none for
// units behind the camera, radar icons at their mapped points, and the
// deathmatch opponent.
#include "tests/ui/UiFixture.h"

#include "combat/Battlefield.h"
#include "combat/Instrument.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "combat/InputControls.h"
#include "core/GameDic.h"
#include "core/GameMode.h"
#include "core/TextShaper.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/Radar.h"
#include "ui/UnitMarkers.h"
#include "ui/WidgetStrike.h"
#include "ui/screens/ScreenBuilders.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class StrikeHudTest : public testing_support::UiFixture {
protected:
    // The battlefield and the mission link are static, so they are cleared before building as well
    // as afterwards. MakeRoot comes before BuildStrike, which is handed the object named "Root".
    void SetUp() override {
        UiFixture::SetUp();
        Battlefield::Reset();
        StrikeLinks::Mission = nullptr;
        GameModeState::Current = GameMODE::Strike;
        MakeRoot();
        strike = ui::screens::BuildStrike(GameObject::Find("Root"));
        strike->gameObject()->SetActive(true);
    }
    void TearDown() override {
        // Cleared before anything else: a test may have left a lambda here that refers to its own
        // locals, which are gone by now.
        StrikeLinks::Mission = nullptr;
        GameModeState::Current = GameMODE::Hangar;
        Battlefield::Reset();
        UiFixture::TearDown();
    }

    /// A unit of `team` at `at` on the ground table.
    Instrument* Unit(const std::string& name, int team, Vector3 at) {
        // The pilot is an AI one even for a unit that stands for the player; a test makes it the
        // player's by assigning Battlefield::LocalPlayer.
        auto* unit = GameObject::Create(name)->AddComponent<Instrument>();
        InstrumentProps props;
        props.MaxHitpoint = 100;
        unit->ResetFromDataBase(FORCE_KIND::Ground, MakePilot(name, name, team, PILOT::AI), props);
        unit->transform()->SetPosition(at);
        return unit;
    }

    WidgetStrike* strike = nullptr;
};

TEST_F(StrikeHudTest, ReadOutsAndFillsFollowThePlayersFighterAndWeapons) {
    GameObject* go = GameObject::Create("Player");
    auto* player = go->AddComponent<Player>();
    auto* weapons = go->AddComponent<PlayerWeapons>();
    weapons->TurretMaxMagazine = 100;
    weapons->TurretReloadInterval = 2;
    weapons->BombInterval = 4;
    weapons->MissileInterval = 5;
    struct Moment {
        float speed, height;
        int magazine;
        float reloadTimer, bombTimer, missileTimer;
        const char* speedText;
        const char* heightText;
        float gunFill, bombFill, missileFill;
        bool reloading;
    };
    // Speed is shown times 30 (25.5 gives 765) and height times 15 (100.2 gives 1,503). With
    // rounds left, the gun's fill is the spent share, 1 - 25/100 = 0.75; with an empty magazine it
    // is 1 - 0.5/2 = 0.75, from the reload timer. Bomb and missile fill as 1 - timer/interval: 1 -
    // 1/4 = 0.75 and 1 - 2.5/5 = 0.5. A timer beyond its interval, as in the last row, gives 0 and
    // not a negative fill.
    const Moment moments[] = {
        {20, 60, 100, 0, 4, 5, "600 km/h", "900 m", 0, 0, 0, false},
        {25.5f, 100.2f, 25, 0, 1, 2.5f, "765 km/h", "1,503 m", 0.75f, 0.75f, 0.5f, false},
        {4, 2, 0, 0.5f, 0, 0, "120 km/h", "30 m", 0.75f, 1, 1, true},
        {10, 40, 0, 3, 9, 9, "300 km/h", "600 m", 0, 0, 0, true},
    };
    for (const Moment& m : moments) {
        player->Speed = m.speed;
        go->transform()->SetPosition(Vector3(5, m.height, -3));
        weapons->Magazine = m.magazine;
        weapons->TurretReloadTimer = m.reloadTimer;
        weapons->BombTimer = m.bombTimer;
        weapons->MissleTimer = m.missileTimer;
        // Called directly, with no frame stepped, so the player and the weapons cannot change the
        // values set above before the HUD reads them.
        strike->Update();
        EXPECT_EQ(strike->lblSpeed->text, m.speedText);
        EXPECT_EQ(strike->lblAltitude->text, m.heightText);
        EXPECT_NEAR(strike->fillTurret->fillAmount, m.gunFill, 1e-4f) << m.speedText;
        EXPECT_NEAR(strike->fillPrim->fillAmount, m.bombFill, 1e-4f) << m.speedText;
        EXPECT_NEAR(strike->fillSec->fillAmount, m.missileFill, 1e-4f) << m.speedText;
        EXPECT_EQ(strike->objReloadEffect->activeSelf(), m.reloading) << m.speedText;
    }
}

TEST_F(StrikeHudTest, MarkersSitAtTheProjectedPointAndUnitsBehindTheCameraHaveNone) {
    auto* cam = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->fieldOfView = 60;
    GUIFightingHUD* hud = GUIFightingHUD::Me;
    ASSERT_NE(hud, nullptr);
    // The HUD projects through this hook, so the markers and the expected point below come from
    // the same camera.
    hud->projector = [cam](const Vector3& p) { return cam->WorldToScreenPoint(p); };
    Instrument* me = Unit("Me", 0, Vector3::zero);
    Battlefield::LocalPlayer = me;
    // The distance to `ahead` is sqrt(1600 + 625 + 90000), about 303.7, which the marker shows as
    // "304 m". The markers are read below in the order the units are listed here.
    const Vector3 ahead(40, 25, 300), behind(10, 0, -200);
    Battlefield::AIGroundForces = {engine::Handle<Instrument>(Unit("Ahead", 1, ahead)),
                                   engine::Handle<Instrument>(Unit("Behind", 1, behind))};
    StepFrames(3);
    Layout(1280, 720);
    ASSERT_GE(hud->iconGroundTargets.size(), 2u);
    GUITarget* front = hud->iconGroundTargets[0].Get();
    GUITarget* back = hud->iconGroundTargets[1].Get();
    const Vector3 px = cam->WorldToScreenPoint(ahead);
    ASSERT_GT(px.z, 0);
    ASSERT_TRUE(front->gameObject()->activeInHierarchy());
    const engine::ui::Rect r = front->wdgMe->screenRect();
    EXPECT_NEAR(r.x + r.width / 2, px.x, 0.5f);
    EXPECT_NEAR(r.y + r.height / 2, px.y, 0.5f);
    EXPECT_EQ(front->lblDistant->text, "304 m");
    // A point behind a perspective camera still divides out to a place on the screen, so without a
    // look at its depth the marker would appear where no unit is.
    EXPECT_FALSE(back->gameObject()->activeInHierarchy());
    EXPECT_FALSE(back->lblName->visible());
}

TEST_F(StrikeHudTest, RadarIconsSitAtTheirMappedPoints) {
    StepFrames(1);
    GUIRadar* radar = strike->Radar.Get();
    ASSERT_NE(radar, nullptr);
    Battlefield::LocalPlayer = Unit("Me", 0, Vector3::zero);
    // The radar's map runs from -2500 to 2500 on both axes; z becomes the radar's y and the height
    // of 30 plays no part. Near lies at (1000 + 2500) / 5000 = 0.7 of the width and (500 + 2500) /
    // 5000 = 0.6 of the height, and Corner falls on the bottom left.
    Battlefield::AIGroundForces = {engine::Handle<Instrument>(Unit("Corner", 1, Vector3(-2500, 0, -2500))),
                                   engine::Handle<Instrument>(Unit("Near", 1, Vector3(1000, 30, 500)))};
    StepFrames(2);
    ASSERT_EQ(radar->sprGroundBotList.size(), 2u);
    const Vector2 w = radar->tranTopRight - radar->tranBottomLeft;
    const Vector3 corner = radar->sprGroundBotList[0]->transform()->localPosition();
    EXPECT_NEAR(corner.x, radar->tranBottomLeft.x, 1e-3f);
    EXPECT_NEAR(corner.y, radar->tranBottomLeft.y, 1e-3f);
    const Vector3 near = radar->sprGroundBotList[1]->transform()->localPosition();
    EXPECT_NEAR(near.x, radar->tranBottomLeft.x + w.x * 3500 / 5000, 1e-3f);
    EXPECT_NEAR(near.y, radar->tranBottomLeft.y + w.y * 3000 / 5000, 1e-3f);
    EXPECT_EQ(radar->sprGroundBotList[1]->spriteName, "icon radar enemy 0");
}

TEST_F(StrikeHudTest, DeathmatchShowsTheBestOpponentNotThePlayerLeadingTheTable) {
    GameObject* go = GameObject::Create("Player");
    auto* player = go->AddComponent<Player>();
    player->MyPilot = MakePilot("Me", "me", 1, PILOT::Player);
    StrikeMissionState state;
    state.OperationUID = 3;
    state.Offline = false;
    state.TeamScore[1] = 7;
    // The player's own entry "me" is left out of the search, so Delta's 12 is the best of the
    // other three. When no other entry is left, as further down, the name is empty and the score
    // 0.
    state.PlayerScores = {{"me", "Me", 7}, {"b", "Bravo", 3}, {"c", "Charlie", 5}, {"d", "Delta", 12}};
    // Captures `state` by reference, so the shorter table set below reaches the next Update
    // without the link being set again.
    StrikeLinks::Mission = [&] { return state; };
    strike->Update();
    EXPECT_EQ(strike->lblMyScore->text, "7");
    EXPECT_EQ(strike->lblOppName->text, "Delta");
    EXPECT_EQ(strike->lblOppScore->text, "10"); // clamped to the ten kills that win
    state.PlayerScores = {{"me", "Me", 7}};
    strike->Update();
    EXPECT_EQ(strike->lblOppName->text, "");
    EXPECT_EQ(strike->lblOppScore->text, "0");
}

// The warnings and the controls hint are the dictionary's, so every language reads them in its own words.
TEST_F(StrikeHudTest, TheWarningsAndTheControlsHintAreInTheChosenLanguage) {
    GameDic dic;
    dic.LoadBuiltIn();
    const GameLang* en = nullptr;
    const GameLang* fa = nullptr;
    for (const GameLang& lang : dic.Langs) {
        if (lang.EnumLang == EnumLangs::en) en = &lang;
        if (lang.EnumLang == EnumLangs::fa) fa = &lang;
    }
    ASSERT_TRUE(en && fa);
    for (const char* warning : {"LowAltAlert", "OutsideAlert"}) {
        const GameObject* go = GameObject::Find(warning);
        ASSERT_NE(go, nullptr) << warning;
        const auto* label = go->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Label>();
        ASSERT_NE(label, nullptr);
        // The label holds a key, which is looked up in each language's own table; equal results
        // would mean that the two languages share one wording.
        EXPECT_NE(GameLang::Lookup(fa->StTexts, label->text), GameLang::Lookup(en->StTexts, label->text)) << warning;
        EXPECT_TRUE(label->fixText) << "shaped as the language writes: " << warning;
    }
    for (INPUT_METHOD method : {INPUT_METHOD::Keyboard, INPUT_METHOD::Mouse, INPUT_METHOD::GamePad}) {
        GameDic::Lang = const_cast<GameLang*>(en);
        const std::string english = WidgetStrike::ControlsHint(static_cast<int>(method));
        GameDic::Lang = const_cast<GameLang*>(fa);
        const std::string persian = WidgetStrike::ControlsHint(static_cast<int>(method));
        EXPECT_NE(english.find('\n'), std::string::npos) << "two lines";
        // A remaining % would be a placeholder that was not filled in.
        EXPECT_EQ(english.find('%'), std::string::npos) << english;
        EXPECT_NE(persian, english);
        EXPECT_NE(persian.find("F1"), std::string::npos) << "the keys stay the keys";
    }
    // The pointer is static and leads into the local dictionary, so it has to be cleared before
    // this function ends.
    GameDic::Lang = nullptr;
    EXPECT_TRUE(WidgetStrike::ControlsHint(static_cast<int>(INPUT_METHOD::Joystick)).empty()) << "the stick is drawn";
}

// The kill feed and the markers show the pilots' names as the pilots carry them, already shaped for the screen;
// a Persian name shaped a second time came out back to front.
TEST_F(StrikeHudTest, TheKillFeedAndTheMarkersShowRightToLeftNamesTheWayRoundThePilotsCarryThem) {
    StepFrames(1); // the feed's items are made at the start
    GameLang fa;
    fa.EnumLang = EnumLangs::fa;
    GameDic::Lang = &fa;
    // Shaped once here, with Persian chosen. Persian stays chosen while the feed writes its line,
    // so a second shaping there would change the text and fail the comparison.
    const std::string killer = TextShaper::LangFix("\u062E\u0644\u0628\u0627\u0646 12"); // as on the pilot
    const std::string victim = TextShaper::LangFix("\u0639\u0642\u0627\u0628");
    WidgetStrike::ShowKillEffect(0, killer, 4, victim, -1);
    GameDic::Lang = nullptr;
    const GUIKillItem* shown = nullptr;
    // The feed's items exist beforehand and are switched on when used, so the active one is the
    // kill just shown.
    for (const auto& item : strike->KillItems)
        if (item && item->gameObject()->activeSelf()) shown = item.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lblKiller->text, killer);
    EXPECT_EQ(shown->lblKilled->text, victim);

    // The marker over the unit likewise.
    auto* cam = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    GUIFightingHUD* hud = GUIFightingHUD::Me;
    ASSERT_NE(hud, nullptr);
    hud->projector = [cam](const Vector3& p) { return cam->WorldToScreenPoint(p); };
    Battlefield::LocalPlayer = Unit("Me", 0, Vector3::zero);
    Battlefield::AIGroundForces = {engine::Handle<Instrument>(Unit(victim, 1, Vector3(0, 0, 200)))};
    // Persian is chosen again while the marker's label is written. It is cleared before the ASSERT
    // below, which may leave the test early and would otherwise leave the static pointer on a
    // local that is gone.
    GameDic::Lang = &fa;
    StepFrames(3);
    GameDic::Lang = nullptr;
    ASSERT_FALSE(hud->iconGroundTargets.empty());
    EXPECT_EQ(hud->iconGroundTargets[0]->lblName->text, victim);
}

} // namespace
