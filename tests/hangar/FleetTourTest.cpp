// A tour of the fleet screens over the real hangar, by their real buttons: one
// table of steps, each with the navigator's trace it must print and the
// profile it must leave. Then the same screens by keyboard and pad alone, and
// their layout on wide and 4:3 screens.
#include "tests/nav/NavTestSupport.h"

#include "flow/HangarCamera.h"
#include "flow/HangarFighter.h"
#include "flow/HangarManager.h"
#include "flow/HangarMissile.h"
#include "flow/HangarScene.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/ui/UiSystem.h"
#include "net/PacketManager.h"
#include "ui/GUIFreeTouch.h"
#include "ui/GUITop.h"
#include "ui/WidgetAirPlanes.h"
#include "ui/WidgetBuyAmmo.h"
#include "ui/WidgetBuyFighter.h"
#include "ui/WidgetFighterNeeded.h"
#include "ui/WidgetUnlockSooner.h"
#include "ui/WidgetUpgrade.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace navtest;
using engine::ui::UiSystem;
using engine::ui::Widget;

namespace {

// The fixture sets up a known profile, database, hangar and interface, and the tests then step the
// engine by hand. Input goes in as clicks, keys, pad buttons or touches, and its effect is read
// back from the section trace, the profile and what the hangar shows. The main tour is one chain
// in which each step starts from the state the last one left, while the other tests start from the
// fixture's own state. The layout tests reuse the same setup and compare widget rectangles at
// several screen shapes.
constexpr int kWidth = 1280, kHeight = 720;

/// What the tour watches in the profile and the hangar after each step.
struct Snapshot {
    // A fighter's level is four decimal digits, one for each upgradable figure, with speed in the
    // thousands: 0 is not owned, 1111 is everything at level 1, and 2111 is speed at level 2. A
    // slot2 of -1 is empty.
    int gold = 0, money = 0, fighter = 0, swiftLevel = 0, slot2 = 0, heatSeekers = 0, heatSeekerUnlocked = 0;
    /// The fighter on show in the hangar and the store on its first missile pylon.
    int shown = -1, pylon = -1;
    // The defaulted comparison takes in a new field by itself, so every expected row then checks
    // it too. PrintTo has to be extended by hand.
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest picks this up to print both snapshots when a step's comparison fails.
void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "{gold " << s.gold << ", money " << s.money << ", fighter " << s.fighter << ", swift " << s.swiftLevel
        << ", slot2 " << s.slot2 << ", heat seekers " << s.heatSeekers << " unlocked " << s.heatSeekerUnlocked
        << ", shown " << s.shown << ", pylon " << s.pylon << "}";
}

constexpr int kSwift = 1;       // the second fighter: 4,500 money, after the first
constexpr int kHeatSeeker = 11; // a missile: 200 trophies or 15 gold to unlock, 350 money a pack of 4

class FleetTour : public LayerFixture {
protected:
    // The order counts: the sink goes in before anything is built, the profile is set after the
    // database is loaded, and PacketManager's client hook is in place before the hangar and the
    // layer are built, so that what they read is this profile.
    void SetUp() override {
        LayerFixture::SetUp();
        engine::Trace::SetPrint(false);
        engine::Trace::Enable("section");
        m_sink = engine::Trace::AddSink([this](std::string_view line) {
            // The tag with its space is 10 characters long, so a line ending in "[section] popup
            // Shop" is kept as "popup Shop". Lines without the tag are dropped.
            const size_t at = line.find("[section] ");
            if (at != std::string_view::npos) trace.emplace_back(line.substr(at + 10));
        });
        // The dictionary first, so the database's names are looked up in it.
        auto* dic = engine::GameObject::Create("GameDic")->AddComponent<GameDic>();
        dic->LoadBuiltIn();
        dic->Init();
        CommonDB::LoadInfo(BuiltInDb());
        // 1,000 money is too little for the Swift at 4,500. With no trophies the heat seeker can
        // only be unlocked with gold, and 20 covers its 15 once.
        client->gold = 20;
        client->money = 1000;
        client->trophy = 0;
        client->fighter_id = 0;
        // Every fighter is first made not owned, then the first one is given back with all its
        // figures at level 1.
        for (auto& f : client->fighters_data) f.Level = 0;
        client->fighters_data[0].Level = 1111;
        client->slot_0 = 0;
        client->slot_1 = 5;
        client->slot_2 = -1;
        PacketManager::Client = [this] { return client.get(); };
        flow::BuildHangarScene();
        BuildLayer([this](engine::GameObject* root) {
            // The gold shop is another screen's; a probe stands in while it is not built.
            if (!HasPopup(POPUP::Shop)) AddProbePopup(root, POPUP::Shop);
        });
        nav->TopWidget->gameObject()->SetActive(true);
        GUIManager::GoToSection(SECTION::Home, "");
        Settle();
        // Lines traced while building and going home are dropped, so a test compares only what its
        // own actions print.
        trace.clear();
    }
    // The sink and the client hook both capture this fixture, so they go before the base class
    // tears down what they reach.
    void TearDown() override {
        engine::Trace::RemoveSink(m_sink);
        engine::Trace::DisableAll();
        UiSystem::Reset();
        PacketManager::Client = nullptr;
        PacketManager::Clear();
        LayerFixture::TearDown();
    }

    // An entry whose widget is null counts as missing, so the probe is added in that case too.
    bool HasPopup(POPUP id) const {
        for (auto& p : nav->PopupStructs)
            if (p.Popup == id && p.PopupWidget) return true;
        return false;
    }

    // Reads everything afresh. Without a hangar, shown stays -1; without a fighter on show or with
    // no missiles on it, pylon stays -1. Only the first missile is looked at, as a sample for the
    // slot.
    Snapshot Now() const {
        Snapshot s;
        s.gold = client->gold.Val();
        s.money = client->money.Val();
        s.fighter = client->fighter_id.Val();
        s.swiftLevel = client->fighters_data[kSwift].Level.Val();
        s.slot2 = client->slot_2.Val();
        s.heatSeekers = client->ammo_data[kHeatSeeker].Ammo.Val();
        s.heatSeekerUnlocked = client->ammo_data[kHeatSeeker].Unlocked.Val();
        flow::HangarManager* h = flow::HangarManager::Me;
        s.shown = h ? h->ShownFighter() : -1;
        if (h && s.shown >= 0) {
            const flow::HangarFighter* f = h->Fighters[static_cast<size_t>(s.shown)].Get();
            if (f && !f->Missiles.empty()) s.pylon = f->Missiles.front()->ShownModel();
        }
        return s;
    }

    // A missing widget is recorded as a failure but still returned as null, because EXPECT doesn't
    // stop the test. Callers must check before they use it.
    static Widget* At(const std::string& path) {
        Widget* w = UiSystem::FindByPath(path);
        EXPECT_NE(w, nullptr) << path;
        return w;
    }
    /// A press of the real button, as a finger would do it.
    static std::function<void()> Click(std::string path) {
        // The path is captured by value because the table of steps is built long before a step
        // runs. Layout and lookup wait until the press, when the screen that holds the button is
        // open.
        return [path] {
            UiSystem::LayoutAll(kWidth, kHeight);
            std::string error;
            Widget* w = At(path);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(UiSystem::Click(w, error)) << path << ": " << error;
        };
    }
    /// Keys and buttons pressed inside one frame, where the interface reads them.
    void Press(const std::vector<std::string>& keys, const std::vector<std::string>& buttons = {}) {
        // One frame holds everything down and the next lets it all go, so the next Press of the
        // same key starts from a released one.
        for (bool down : {true, false}) {
            const int hook = engine::Loop::AddFrameStartHook([&, down] {
                for (const auto& k : keys) engine::Input::SetKey(k, down);
                for (const auto& b : buttons) engine::Input::SetButton(b, down);
                UiSystem::LayoutAll(kWidth, kHeight);
                UiSystem::ProcessInput();
            });
            StepFrames(1);
            // The hook refers to this call's locals, so it must be gone before the call returns.
            // It runs for exactly one frame.
            engine::Loop::RemoveFrameStartHook(hook);
        }
    }
    // Gives the focused object's own name, not its path, or "-" when nothing has the focus.
    std::string Focused() const {
        Widget* f = UiSystem::focused();
        return f ? f->gameObject()->name : "-";
    }

    std::vector<std::string> trace;

private:
    int m_sink = 0;
};

// The trace must match in full and in order, so an empty list means that the step may print no
// section line at all. The snapshot is compared in full as well, which catches side effects on
// things the step shouldn't touch.
struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> trace;
    Snapshot after;
};

TEST_F(FleetTour, BuyingUpgradingUnlockingAndEquippingChangeTheProfileAsPriced) {
    // The sums in the table rest on these prices, so a changed database stops the test here and
    // not halfway through the tour.
    ASSERT_EQ(CommonDB::Fighters.at(kSwift).UpgradeCost.Val(), 4500);
    // The first speed upgrade of the Swift: half its price for each level above the first.
    ASSERT_EQ(CommonDB::FighterUpgradeCost(kSwift, 2, FighterValKind::Speed), 2250);
    // Sets the slider's value directly instead of dragging it. The popup is looked up when the
    // step runs, since none is open while the table is built.
    auto slider = [](float value) {
        return [value] {
            ASSERT_NE(GUIManager::Popup<WidgetBuyAmmo>(), nullptr);
            GUIManager::Popup<WidgetBuyAmmo>()->sldrMain->SetValue(value);
        };
    };
    const std::string S = "_UIRoot/Sections/", P = "_UIRoot/Popups/";
    //                  gold money fighter swift slot2 seekers unlocked shown pylon
    const Snapshot start{20, 1000, 0, 0, -1, 0, 0, 0, -1};
    Snapshot s = start;
    // Changes the running snapshot and returns a copy. The rows of a braced list are evaluated
    // from top to bottom, so a plain s means the state after all the changes above it. Moving or
    // adding a row with a change therefore shifts what every later row expects.
    auto with = [&](auto change) {
        change(s);
        return s;
    };
    const Step steps[] = {
        {"the fleet", Click(S + "Home/Left/Fighters"), {"AirPlanes"}, start},
        {"the next fighter stands in the hangar", Click(S + "AirPlanes/Bottom/Next"), {},
         with([](Snapshot& x) { x.shown = kSwift; })},
        {"too little money: the toast and the shop", Click(S + "AirPlanes/Right/Buy"),
         {"toast Not enough money!", "popup Shop"}, s},
        {"the shop closes", [] { GUIManager::GoBacK(); }, {"close Shop"}, s},
        {"a mission's pay", [this] { client->money = 10000; }, {}, with([](Snapshot& x) { x.money = 10000; })},
        {"the purchase: paid, owned, flown, celebrated", Click(S + "AirPlanes/Right/Buy"), {"BuyFighter"},
         with([](Snapshot& x) {
             // 10,000 - 4,500 = 5,500. Buying also makes the Swift the fighter flown and puts all
             // four of its figures at level 1.
             x.money = 5500;
             x.fighter = kSwift;
             x.swiftLevel = 1111;
         })},
        {"the celebration's way on", Click(S + "BuyFighter/Main/Continue"), {"AirPlanes"}, s},
        {"the upgrade racks", Click(S + "AirPlanes/Right/Upgrade"), {"Upgrade"}, s},
        {"speed level 2 at the formula's price", Click(S + "Upgrade/Main/Speed/Upgrade"), {},
         with([](Snapshot& x) {
             // 5,500 - 2,250 = 3,250. One speed level adds 1000 to the packed number, so 1111
             // becomes 2111.
             x.money = 3250;
             x.swiftLevel = 2111;
         })},
        {"back home", [] { GUIManager::GoBacK(); }, {"Home"}, s},
        {"the weapons", Click(S + "Home/Left/Weapons"), {"Ammo"}, s},
        {"a locked missile offers its early unlock",
         [&] {
             // The missile is picked first, and two frames pass before Equip is pressed. The pick
             // outlasts this step: the unlock, equip and purchase steps below all act on it.
             Click(S + "Ammo/Left/Rack2/Item1")();
             StepFrames(2);
             Click(S + "Ammo/Right/Equip")();
         },
         {"popup UnlockSooner"}, s},
        {"unlocked with gold", Click(P + "UnlockSooner/Main/Box/Unlock"), {"close UnlockSooner"},
         with([](Snapshot& x) {
             // 20 - 15 = 5 gold. Unlocking neither equips the missile nor gives any: slot2 and the
             // count stay as they were.
             x.gold = 5;
             x.heatSeekerUnlocked = 1;
         })},
        {"equipped: the pylons carry it", Click(S + "Ammo/Right/Equip"), {},
         with([](Snapshot& x) {
             // The slot is the profile's side and the pylon the hangar's. Both must change, or the
             // player would see something other than what is equipped. No missiles are owned yet
             // at this point.
             x.slot2 = kHeatSeeker;
             x.pylon = kHeatSeeker;
         })},
        {"the pack purchase", Click(S + "Ammo/Right/Buy"), {"popup BuyAmmo"}, s},
        {"the slider's end is 40 packs: more than the money", slider(1.0f), {}, s},
        {"refused: the popup closes, the toast, the shop on its money page",
         Click(P + "BuyAmmo/Main/Box/Buy"), {"close BuyAmmo", "toast Not enough money!", "popup Shop"}, s},
        {"the shop closes", [] { GUIManager::GoBacK(); }, {"close Shop"}, s},
        {"again, one pack", Click(S + "Ammo/Right/Buy"), {"popup BuyAmmo"}, s},
        {"the slider at its start", slider(0.0f), {}, s},
        {"one pack of four", Click(P + "BuyAmmo/Main/Box/Buy"), {"close BuyAmmo"},
         with([](Snapshot& x) {
             // 3,250 - 350 = 2,900, for 4 missiles. The refused order before it was 40 packs,
             // which at 350 each come to 14,000.
             x.money = 2900;
             x.heatSeekers = 4;
         })},
        {"the equipment", [&] {
             // Going back from the weapons leads home first, so the trace holds both sections. The
             // second in between lets the first change finish before the next one starts.
             GUIManager::GoBacK();
             StepSeconds(1);
             GUIManager::GoToSection(SECTION::Equipments, "");
         }, {"Home", "Equipments"}, s},
        {"support fighters at the slider's end: too little gold", [&] {
             // The popup gets half a second to open before the slider is set, as the slider helper
             // needs it there.
             Click(S + "Equipments/Right/Buy")();
             StepSeconds(0.5);
             slider(1.0f)();
             Click(P + "BuyAmmo/Main/Box/Buy")();
         }, {"popup BuyAmmo", "close BuyAmmo", "toast Not enough gold!", "popup Shop"}, s},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared before the action, not after it, so lines that come late, during the wait below,
        // still count for this step.
        trace.clear();
        step.act();
        // Long enough for every transition and for a toast to be gone before the next.
        StepSeconds(2.5);
        EXPECT_EQ(trace, step.trace);
        EXPECT_EQ(Now(), step.after);
    }
    // The shop opened on the page of the currency that was short.
    const PopupStruct* shop = GUIManager::CurrentPopupStruct();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Popup, POPUP::Shop);
    EXPECT_EQ(shop->PopupWidget->DataField(0), "Gold");
}

TEST_F(FleetTour, TheBrowserWrapsAndPassesOverUnreleasedFighters) {
    GUIManager::GoToSection(SECTION::AirPlanes, "");
    Settle();
    auto* w = GUIManager::Section<WidgetAirPlanes>();
    ASSERT_NE(w, nullptr);
    const int last = static_cast<int>(CommonDB::Fighters.size()) - 1;
    ASSERT_GT(CommonDB::Fighters.at(static_cast<size_t>(last)).Release, CommonDB::AppVersion) << "the last is unreleased";
    // With n fighters, back from 0 wraps to n - 1, which is unreleased, and so lands on n - 2.
    // Forward from there meets the same one again and wraps to 0.
    w->btnPrev_Clicked();
    EXPECT_EQ(w->CurrentFighterID, last - 1) << "back from the first skips the unreleased last";
    w->btnNext_Clicked();
    EXPECT_EQ(w->CurrentFighterID, 0) << "past the last released one wraps to the first";
    EXPECT_EQ(flow::HangarManager::Me->ShownFighter(), 0);
}

TEST_F(FleetTour, LockedFighterNamesTheOneToBuyFirstAndHidesThePrice) {
    GUIManager::GoToSection(SECTION::AirPlanes, "");
    Settle();
    auto* w = GUIManager::Section<WidgetAirPlanes>();
    // Two steps from the first fighter reach the third. The Swift before it isn't owned in the
    // starting profile, which is what locks it.
    w->btnNext_Clicked();
    w->btnNext_Clicked();
    EXPECT_FALSE(w->objBuy->activeSelf());
    EXPECT_TRUE(w->objLocked->activeSelf());
    trace.clear();
    w->btnLocked_Clicked();
    EXPECT_EQ(trace, std::vector<std::string>{"toast Buy the Swift first."});
}

TEST_F(FleetTour, AnOwnedFighterNotFlownShowsItsFirstLevelFigures) {
    // Both fighters get level 5 in everything, but fighter_id still names the first, so only that
    // one is flown.
    client->fighters_data[kSwift].Level = 5555;
    client->fighters_data[0].Level = 5555;
    GUIManager::GoToSection(SECTION::AirPlanes, "");
    Settle();
    auto* w = GUIManager::Section<WidgetAirPlanes>();
    // A copy of the text, because the same label shows the next fighter's speed after the step
    // below.
    const std::string flown = w->PlaneProps->lblSpeed->text;
    w->btnNext_Clicked();
    EXPECT_TRUE(w->objUse->activeSelf());
    EXPECT_EQ(w->PlaneProps->lblSpeed->text, "786 KM/H") << "262 x 3 at level 1, not at its level 5";
    EXPECT_EQ(flown, "840 KM/H") << "the flown one at its own level: 250 x 1.12 x 3";
}

TEST_F(FleetTour, UpgradeRackAtLevelsFourAndFive) {
    struct Case {
        int level;
        bool fifthEnabled, upgradeEnabled, maximum;
        const char* cost;
    };
    // Speed is the first digit: 4111 has one level left to buy, and 5111 is at the end, where the
    // button is off and the maximum label takes the place of a price.
    for (const Case c : {Case{4111, true, true, false, "4,000"}, Case{5111, true, false, true, ""}}) {
        SCOPED_TRACE(c.level);
        client->fighters_data[0].Level = c.level;
        GUIManager::GoToSection(SECTION::Upgrade, "");
        Settle();
        GUIUpgradeRack* speed = GUIManager::Section<WidgetUpgrade>()->PlaneRacks[0].Get();
        speed->UpdateGUIInfo();
        EXPECT_EQ(speed->UpgradeButtons[4]->interactable, c.fifthEnabled);
        EXPECT_EQ(speed->btnUpgrade->interactable, c.upgradeEnabled);
        EXPECT_EQ(speed->lblMaximum->gameObject()->activeSelf(), c.maximum);
        if (!c.maximum) {
            EXPECT_EQ(speed->lblCost->text, c.cost) << "the price of level 5";
        }
        const int money = client->money.Val();
        // The handler is called directly, past the button's disabled state, so it must refuse by
        // itself at the top level as well as when money is short.
        speed->btnUpgrade_Clicked();
        if (c.maximum) {
            EXPECT_EQ(client->fighters_data[0].Level.Val(), c.level) << "no sixth level";
        }
        EXPECT_EQ(client->money.Val(), money) << "4,000 is more than the player has, 5 is the end";
        // Going home between the cases makes the upgrade screen open anew with the next level.
        GUIManager::GoToSection(SECTION::Home, "");
        Settle();
    }
}

TEST_F(FleetTour, PackSliderGoesFromOnePackToFortyInStepsOfTwo) {
    struct Case {
        float value;
        int packs;
    };
    // The start gives 1 pack, not 0, and 0.009 and 0.01 pin the point where 1 becomes 2. Further
    // on the count follows the slider: 0.75 of 40 is 30.
    for (const Case c : {Case{0.0f, 1}, Case{0.009f, 1}, Case{0.01f, 2}, Case{0.75f, 30}, Case{1.0f, 40}})
        EXPECT_EQ(WidgetBuyAmmo::PacksFor(c.value), c.packs) << c.value;
}

TEST_F(FleetTour, TheFighterNeededNoticeNamesTheFighterAndQuietsTheOperations) {
    std::vector<bool> effects;
    // The hook is static and holds a reference to this local list, so it is reset before the test
    // ends.
    WidgetFighterNeeded::OperationsEffects = [&](bool on) { effects.push_back(on); };
    GUIManager::ShowPopupMessage(POPUP::FighterNeeded, "2");
    Settle();
    auto* w = GUIManager::Popup<WidgetFighterNeeded>();
    EXPECT_EQ(w->lblMain->text, "You need the Kestrel or a better fighter for this operation.");
    w->btnOK_Clicked();
    Settle();
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // Off while the notice is open, on again once OK has closed it: one call each way, in this
    // order.
    EXPECT_EQ(effects, (std::vector<bool>{false, true}));
    WidgetFighterNeeded::OperationsEffects = nullptr;
}

TEST_F(FleetTour, KeyboardAndPadAloneBuyAnUpgrade) {
    client->money = 5000;
    // Arrows and Enter from the home screen to the upgrade racks.
    Press({"Down"});
    ASSERT_NE(Focused(), "-") << "the first press takes the focus";
    std::vector<std::string> path;
    // At most six more presses, so a focus that never gets there fails the test instead of looping
    // forever. The stops on the way are kept for the failure message.
    for (int i = 0; i < 6 && Focused() != "Upgrade"; ++i) {
        Press({"Down"});
        path.push_back(Focused());
    }
    ASSERT_EQ(Focused(), "Upgrade") << testing::PrintToString(path);
    Press({"Return"});
    Settle();
    ASSERT_EQ(GUIManager::CurrentSection, SECTION::Upgrade);
    // The pad: its cross to the speed rack's upgrade, A to buy.
    Press({}, {"MenuDown"});
    // The same bound as above. The button is matched by its widget, so reaching another rack's
    // button doesn't count.
    for (int i = 0; i < 6 && UiSystem::focused() != GUIManager::Section<WidgetUpgrade>()->PlaneRacks[0]->btnUpgrade.Get();
         ++i)
        Press({}, {"MenuDown"});
    ASSERT_EQ(UiSystem::focused(), GUIManager::Section<WidgetUpgrade>()->PlaneRacks[0]->btnUpgrade.Get());
    Press({}, {"Submit"});
    EXPECT_EQ(client->fighters_data[0].Level.Val(), 2111);
    // Speed level 2 of the first fighter costs 1,000: 5,000 becomes 4,000.
    EXPECT_EQ(client->money.Val(), 4000);
    // B goes back.
    Press({}, {"Cancel"});
    Settle();
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::Home);
}

TEST_F(FleetTour, APopupKeepsTheFocusOnItsOwnButtons) {
    GUIManager::GoToSection(SECTION::Ammo, "");
    Settle();
    GUIManager::ShowPopupMessage(POPUP::BuyAmmo, "0");
    Settle();
    Widget* box = At("_UIRoot/Popups/BuyAmmo/Main/Box");
    ASSERT_NE(box, nullptr);
    // Mixed directions with repeats push the focus against the box's edges from different buttons.
    // It must stay inside after every press, not just at the end.
    for (const char* key : {"Down", "Left", "Up", "Right", "Down", "Down", "Up", "Left"}) {
        Press({key});
        Widget* f = UiSystem::focused();
        ASSERT_NE(f, nullptr) << key;
        EXPECT_TRUE(f->transform()->IsChildOf(box->transform())) << key << " took the focus to " << f->Path();
    }
}

// A finger on the open hangar turns the orbit on the home screen and raises it
// up to its limit; on the fighter browser the fixed view stays.
TEST_F(FleetTour, DraggingTheOpenHangarTurnsTheHomeOrbit) {
    flow::HangarCamera* cam = flow::HangarManager::Me->HangCamera.Get();
    const engine::Vector2 spot(300, 420);
    UiSystem::LayoutAll(kWidth, kHeight);
    ASSERT_NE(dynamic_cast<GUIFreeTouch*>(UiSystem::HitTest(spot)), nullptr) << "nothing but the hangar there";
    auto drag = [&](engine::Vector2 step, int frames) {
        // With 20 frames, i runs from 0 to 21: the touch begins at 0, moves on 1 to 20 and ends on
        // 21. The min keeps the release at the last point, so a step of 20 pixels makes a drag of
        // exactly 400.
        for (int i = 0; i <= frames + 1; ++i) {
            const engine::TouchPhase phase = i == 0 ? engine::TouchPhase::Began
                                             : i > frames ? engine::TouchPhase::Ended
                                                          : engine::TouchPhase::Moved;
            const engine::Vector2 at = spot + step * static_cast<float>(std::min(i, frames));
            const int hook = engine::Loop::AddFrameStartHook([&, phase, at] {
                engine::Input::SetTouch(0, at, phase);
                UiSystem::LayoutAll(kWidth, kHeight);
                UiSystem::ProcessInput();
            });
            StepFrames(1);
            engine::Loop::RemoveFrameStartHook(hook);
        }
        Settle();
    };
    struct Case {
        SECTION section;
        engine::Vector2 step;
        bool turns;
        float height;
    };
    // The cases build on each other. A drag up the screen raises the orbit from 10 to its limit of
    // 20, and the third case starts there and comes back down to 10. The fighter browser gets both
    // directions at once and must change neither angle nor height.
    for (const Case c : {Case{SECTION::Home, {20, 0}, true, 10}, Case{SECTION::Home, {0, -30}, false, 20},
                         Case{SECTION::Home, {0, 30}, false, 10}, Case{SECTION::AirPlanes, {20, -30}, false, 10}}) {
        GUIManager::GoToSection(c.section, "");
        Settle();
        const float angle = cam->PromoAngle;
        // At that rate 0.1 would take 50 seconds, so a larger turn can only come from the finger.
        drag(c.step, 20);
        // The slow orbit alone turns 0.002 a second.
        EXPECT_EQ(cam->PromoAngle - angle > 0.1f, c.turns) << SectionName(c.section);
        EXPECT_FLOAT_EQ(cam->PromoHeight, c.height) << "up to the highest orbit and back to the lowest";
    }
}

// ---- layout --------------------------------------------------------------------------------

struct Shape {
    const char* name;
    int width, height;
};

class FleetLayout : public FleetTour, public testing::WithParamInterface<Shape> {
protected:
    void ExpectApartOnScreen(const std::vector<std::string>& paths) {
        // Lays out at the shape under test, where Click and Press use the fixed 1280 by 720. It
        // has to come before any rectangle is read.
        UiSystem::LayoutAll(GetParam().width, GetParam().height);
        const engine::ui::Rect screen(0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
        for (size_t i = 0; i < paths.size(); ++i) {
            Widget* a = At(paths[i]);
            if (!a) continue;
            const engine::ui::Rect r = a->screenRect();
            EXPECT_TRUE(a->visible()) << paths[i];
            // Half a pixel of slack on every side allows for rounding in the layout. The overlap
            // check below has none.
            EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                        r.yMax() <= screen.yMax() + 0.5f)
                << paths[i] << " leaves the screen";
            // Starting at i + 1 compares each pair once and no widget with itself: the 7 groups of
            // the fighter browser make 21 pairs.
            for (size_t j = i + 1; j < paths.size(); ++j) {
                Widget* b = At(paths[j]);
                if (!b) continue;
                EXPECT_TRUE(engine::ui::Rect::Intersect(r, b->screenRect()).empty())
                    << paths[i] << " overlaps " << paths[j];
            }
        }
    }
};

TEST_P(FleetLayout, EveryFleetScreensGroupsStayApartBelowTheTopBar) {
    const std::string S = "_UIRoot/Sections/";
    struct Screen {
        SECTION section;
        std::vector<std::string> groups;
    };
    // Listed groups must also be visible, so the table names what the starting profile shows. The
    // browser opens on an owned fighter, hence Upgrade and Use but not Buy.
    const Screen screens[] = {
        {SECTION::AirPlanes,
         {"_UIRoot/TopBar", S + "AirPlanes/Left", S + "AirPlanes/Bottom/Prev", S + "AirPlanes/Bottom/Selectors",
          S + "AirPlanes/Bottom/Next", S + "AirPlanes/Right/Upgrade", S + "AirPlanes/Right/Use"}},
        {SECTION::Upgrade,
         {"_UIRoot/TopBar", S + "Upgrade/Main/Speed", S + "Upgrade/Main/Health", S + "Upgrade/Main/FirePower",
          S + "Upgrade/Main/Manouver", S + "Upgrade/Main/Fighter"}},
        {SECTION::Ammo, {"_UIRoot/TopBar", S + "Ammo/Left", S + "Ammo/Right"}},
        {SECTION::Equipments, {"_UIRoot/TopBar", S + "Equipments/Left", S + "Equipments/Right"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(SectionName(screen.section));
        GUIManager::GoToSection(screen.section, "");
        Settle();
        ExpectApartOnScreen(screen.groups);
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so the 4:3 shape is
// spelled out.
INSTANTIATE_TEST_SUITE_P(Shapes, FleetLayout,
                         testing::Values(Shape{"wide", 1280, 720}, Shape{"fourThree", 1024, 768},
                                         Shape{"ultraWide", 2560, 1080}),
                         [](const testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

} // namespace
