// The fighting HUD: read-outs top left with the kill feed under them, score and
// the mode panel top centre, pause and radar top right, weapons bottom right,
// the touch stick and throttle bottom left, warnings and pop-ups in the middle;
// under them the marker layer that follows the 3D scene and the glass hits.
#include "ui/screens/ScreenBuilders.h"

#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/GUITypeWrite.h"
#include "ui/IncomingMessage.h"
#include "ui/Radar.h"
#include "ui/UnitMarkers.h"
#include "ui/WidgetStrike.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {

constexpr Color kDim{0, 0, 0, 0.55f};

/// A dark cover over a slot's icon that shrinks as the weapon gets ready.
eui::Sprite* Cover(GameObject* parent, const std::string& name) {
    // The size of zero is replaced by Stretch, which ties the cover to its parent with a margin of
    // 6, so one helper fits buttons of 118, 96 and 76. fillAmount works on the Filled type chosen
    // here, and 0 starts the slot uncovered.
    eui::Sprite* s = MakeSprite(parent, name, "white", {0.5f, 0.5f}, {}, {0, 0}, eui::SpriteType::Filled);
    s->Stretch(6, 6, 6, 6);
    s->fillMethod = eui::FillMethod::Vertical;
    s->fillAmount = 0;
    s->color = kDim;
    return s;
}

/// A weapon slot: a press-and-hold button with its icon, its count and a reload cover.
GUISlot* Slot(GameObject* parent, const std::string& name, Vector2 offset, float size, int slotNo,
              eui::Sprite** cover) {
    // The click handler is null because the press goes through GUIUseMissile below. Its slot
    // number counts from 0, so Slot1 passes 0, Slot2 passes 1 and SlotSupport passes 3.
    eui::Button* b = MakeButton(parent, name, "button gray", "", {1, 0}, offset, {size, size}, nullptr);
    // With the pivot in the bottom right corner, an offset gives the distance of that corner from
    // the parent's. Slot1 covers -134 to -16 across, Slot3 -242 to -146 and Slot2 -350 to -254, so
    // the gaps are 12.
    b->pivot = {1, 0};
    Obj(b)->AddComponent<GUIUseMissile>()->SlotNo = slotNo;
    auto* slot = Obj(b)->AddComponent<GUISlot>();
    slot->icnMain = MakeSprite(Obj(b), "Icon", "none", {0.5f, 0.5f}, {0, 6}, {size * 0.7f, size * 0.7f});
    // A caller that passes null gets a slot without a cover.
    if (cover) *cover = Cover(Obj(b), "Fill");
    // The count's text size steps at 100: the 118 slot gets 22, the 96 and 76 slots get 19.
    slot->lblAmount = MakeLabel(Obj(b), "Amount", "0", size > 100 ? 22 : 19, {0.5f, 0}, {0, 12}, {size - 12, 24},
                                eui::TextAlign::Center, true);
    return slot;
}

// Returns a full bar (value 1). The direction matters for bars that face each other, as in Side;
// the others use left to right.
eui::ProgressBar* Bar(GameObject* parent, const std::string& name, const char* fill, Vector2 at, Vector2 offset,
                      Vector2 size, eui::BarDirection direction = eui::BarDirection::LeftToRight) {
    auto* bar = Make<eui::ProgressBar>(parent, name);
    bar->PinTo(at, offset);
    bar->sizeDelta = size;
    bar->fillSprite = fill;
    bar->direction = direction;
    bar->value = 1;
    return bar;
}

/// One of the three warnings: an icon and a line, blinking together.
GUIMissileWarning* Warning(GameObject* parent, const std::string& name, const std::string& text, const char* icon,
                           float y) {
    // The warnings are 46 high and stacked by y at 190, 136 and 82, a step of 54, so they can show
    // together with 8 between them.
    eui::Panel* p = MakePanel(parent, name, {0.5f, 0.5f}, {0, y}, {520, 46});
    auto* warning = Obj(p)->AddComponent<GUIMissileWarning>();
    Back(Obj(p), "panel", 0.7f);
    eui::Sprite* i = MakeSprite(Obj(p), "Icon", icon, {0, 0.5f}, {10, 0}, {34, 34});
    eui::Label* l = MakeLabel(Obj(p), "Text", text, 26, {0.5f, 0.5f}, {20, 0}, {440, 40}, eui::TextAlign::Center, true,
                              true);
    // The icon and the text are listed here and the back plate is not, so the component has no
    // hold on the plate through this list.
    warning->Widgets = {engine::Handle<eui::Widget>(i), engine::Handle<eui::Widget>(l)};
    return warning;
}

/// A score pair of a team panel: a label and its bar.
void Side(GameObject* parent, const char* name, float x, const char* fill, eui::BarDirection direction,
          engine::Handle<eui::Label>& label, engine::Handle<eui::ProgressBar>& bar, Color colour) {
    // The sign of x picks the side and its size sets both places. For 50 the label covers 20 to
    // 80, and the bar, centred at 50 * 3.2 = 160, covers 85 to 235. For -50 it is the mirror
    // image. The label and the bar go out through the two references, so one helper serves the
    // ticket and the navy fields.
    eui::Label* l = MakeLabel(parent, std::string(name) + "Label", "10", 24, {0.5f, 1}, {x, -4}, {60, 30},
                              eui::TextAlign::Center, true);
    l->color = colour;
    label = l;
    bar = Bar(parent, std::string(name) + "Bar", fill, {0.5f, 1}, {x * 3.2f, -12}, {150, 18}, direction);
}

// Fills the marker layer: the reticle, the hit marker, the goal arrow, the assist gauge and two
// marker templates. GUIFightingHUD sits on the layer's own object and holds the parts, so anything
// added here needs a field there to be driven.
void BuildMarkers(GameObject* layer) {
    auto* hud = layer->AddComponent<GUIFightingHUD>();
    eui::Sprite* reticle = MakeSprite(layer, "Reticle", "reticle", {0.5f, 0.5f}, {}, {64, 64});
    reticle->alpha = 0.9f;
    // Mind the numbers: icnReticle2 holds the reticle, while icnReticle1 holds the hit marker.
    hud->icnReticle2 = reticle;
    hud->icnReticle1 = MakeSprite(layer, "HitMarker", "hit marker", {0.5f, 0.5f}, {}, {56, 56});
    hud->texGoalIndic = MakeSprite(layer, "GoalArrow", "target arrow", {0.5f, 0.5f}, {}, {54, 54});

    // The assist gauge: a ring of segments around the locked aircraft.
    eui::Panel* dfcPanel = MakePanel(layer, "DFC", {0.5f, 0.5f}, {}, {120, 120});
    // The gauge's component lives on the panel it controls and gets that panel back as wdgMe, so
    // the whole ring can be moved or hidden as one.
    auto* dfc = Obj(dfcPanel)->AddComponent<GUIDFC>();
    dfc->wdgMe = dfcPanel;
    eui::Sprite* back = MakeSprite(Obj(dfcPanel), "Back", "gauge", {0.5f, 0.5f}, {}, {120, 120});
    back->alpha = 0.35f;
    dfc->icnBack.emplace_back(back);
    constexpr int kSegments = 8;
    for (int i = 0; i < kSegments; ++i) {
        // A pivot without size sits at the ring's centre and only its angle differs. The bar
        // inside is always 52 up from it, so the turn puts the bar in place and also tilts it
        // along the ring.
        auto* pivot = Make<eui::Panel>(Obj(dfcPanel), "Segment " + std::to_string(i));
        pivot->PinTo({0.5f, 0.5f});
        pivot->sizeDelta = {0, 0};
        // A negative turn goes clockwise, so segment 0 is at the top, segment 2 (-90 degrees) at
        // the right and segment 4 at the bottom. The step of 45 times kSegments makes the full
        // 360, so the two numbers change together.
        pivot->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, -45.0f * static_cast<float>(i)));
        eui::Sprite* seg = MakeSprite(Obj(pivot), "Bar", "white", {0.5f, 0.5f}, {0, 52}, {22, 9});
        // Added in loop order, so the list runs clockwise from the top.
        dfc->icnPrgrs.emplace_back(seg);
    }
    hud->guiDFC = dfc;

    // One marker template per kind; the layer copies one per slot of the mission's tables.
    for (int air = 0; air < 2; ++air) {
        // The first pass (0) builds the ground template and the second (1) the air one. The anchor
        // has no size, so the parts are placed around a single point, which is what has to follow
        // a target.
        eui::Panel* anchor = MakePanel(layer, air ? "AirTarget" : "GroundTarget", {0.5f, 0.5f}, {}, {0, 0});
        auto* t = Obj(anchor)->AddComponent<GUITarget>();
        t->wdgMe = anchor;
        t->icnGrad = MakeSprite(Obj(anchor), "Grad", "white", {0.5f, 0.5f}, {0, 33}, {64, 3});
        t->icnMain = MakeSprite(Obj(anchor), "Icon", "marker frame", {0.5f, 0.5f}, {}, {46, 46});
        eui::Sprite* ring = MakeSprite(Obj(anchor), "Lock", "lock ring", {0.5f, 0.5f}, {}, {70, 70});
        // The lock component sits on the ring sprite itself and is given that sprite to work on;
        // the template keeps the component, not the sprite.
        auto* lock = Obj(ring)->AddComponent<GUIIconLock>();
        lock->sprMain = ring;
        t->effLock = lock;
        t->icnLocked = MakeSprite(Obj(anchor), "Locked", "icon locked", {0.5f, 0.5f}, {}, {60, 60});
        t->lblName = MakeLabel(Obj(anchor), "Name", "", 19, {0.5f, 0.5f}, {0, 44}, {180, 24}, eui::TextAlign::Center,
                               true);
        t->lblName->outlineWidth = 1.5f;
        t->lblDistant = MakeLabel(Obj(anchor), "Distance", "", 16, {0.5f, 0.5f}, {0, -42}, {120, 20},
                                  eui::TextAlign::Center, true);
        // Stacked above the frame, whose top edge is at 23: this bar is centred at 26, the Grad
        // line at 33 and the name at 44. Moving one of them means checking the others.
        t->prgsHealth = Bar(Obj(anchor), "Health", "bar fill red", {0.5f, 0.5f}, {0, 26}, {60, 8});
        t->prgsHealth->fillInset = 1;
        (air ? hud->SampleAirTarget : hud->SampleGroundTarget) = t;
    }
}

} // namespace

// Builds the HUD from the back to the front of the screen's areas and stores the parts in
// WidgetStrike. Parts named Sample are templates for things that come and go during a fight. The
// root is switched off at the end, so the caller gets a complete but hidden HUD that belongs to
// sections.
WidgetStrike* BuildStrike(GameObject* sections) {
    GameObject* go = GameObject::Create("Strike", sections);
    auto* whole = go->AddComponent<eui::Panel>();
    // The root has to fill the screen first, because the containers below are pinned to its edges
    // and corners.
    whole->Stretch();
    auto* w = go->AddComponent<WidgetStrike>();

    // Under everything: the low-health fade and the glass marks of bullet hits.
    eui::Panel* glass = FullPanel(go, "Glass");
    // Depth sets the layers: the glass at -2, the markers at -1, the read-outs at the default and
    // the stick rim at 1.
    glass->depth = -2;
    auto* hits = Obj(glass)->AddComponent<GUIHitmanager>();
    eui::Sprite* blood = MakeSprite(Obj(glass), "BloodFade", "glow", {0.5f, 0.5f}, {}, {0, 0});
    // Negative margins push the glow 200 past the screen on each side, so its outer edge stays out
    // of sight. It starts with alpha 0 and so can't be seen until something raises it.
    blood->Stretch(-200, -200, -200, -200);
    blood->color = Color(0.75f, 0.02f, 0.0f, 1);
    blood->alpha = 0;
    hits->BloodFade = blood;
    // Four ready-made cracks, switched off and kept in a list, so a hit can reuse one instead of
    // making a sprite. They are all built at the centre.
    for (int i = 0; i < 4; ++i) {
        eui::Sprite* crack = MakeSprite(Obj(glass), "Crack " + std::to_string(i), "glass crack", {0.5f, 0.5f}, {},
                                        {230, 230});
        auto* e = Obj(crack)->AddComponent<GUIHitEffect>();
        Obj(crack)->SetActive(false);
        hits->HitEffects.emplace_back(e);
    }

    eui::Panel* markers = FullPanel(go, "Markers");
    markers->depth = -1;
    BuildMarkers(Obj(markers));

    // ---- left: health, speed, altitude; the kill feed below ----
    eui::Panel* left = MakePanel(go, "Left Container", {0, 1}, {16, -16}, {300, 140});
    // The container numbers are fixed and don't follow the build order: 0 left, 1 right, 2 bottom,
    // 3 middle and 4 top. Code that uses an index relies on this mapping.
    w->Containers[0] = left;
    Back(Obj(left), "panel", 0.55f);
    eui::Sprite* heart = MakeSprite(Obj(left), "HealthIcon", "icon plus", {0, 1}, {14, -12}, {34, 34});
    eui::Sprite* healthBar =
        MakeSprite(Obj(left), "HealthBar", "bar fill", {0, 1}, {56, -18}, {150, 22}, eui::SpriteType::Sliced);
    // The icon and the bar go into one list of plain widgets, so both can be treated alike. The
    // bar here is a sliced sprite and not a ProgressBar, so it has no value to set.
    w->sprHealthes = {engine::Handle<eui::Widget>(heart), engine::Handle<eui::Widget>(healthBar)};
    w->lblHealth = MakeLabel(Obj(left), "Health", "100%", 24, {0, 1}, {214, -12}, {76, 34}, eui::TextAlign::Right, true);
    w->lblSpeed = MakeLabel(Obj(left), "Speed", "0 km/h", 26, {0, 1}, {14, -56}, {272, 34}, eui::TextAlign::Left, true);
    w->lblAltitude =
        MakeLabel(Obj(left), "Altitude", "0 m", 26, {0, 1}, {14, -94}, {272, 34}, eui::TextAlign::Left, true);

    eui::Panel* feed = MakePanel(go, "KillFeed", {0, 1}, {16, -176}, {340, 40});
    eui::Panel* item = MakePanel(Obj(feed), "KillItem", {0, 1}, {}, {340, 38});
    auto* kill = Obj(item)->AddComponent<GUIKillItem>();
    Back(Obj(item), "panel", 0.55f);
    kill->lblKiller = MakeLabel(Obj(item), "Killer", "", 18, {0, 0.5f}, {10, 0}, {135, 30}, eui::TextAlign::Right, true);
    kill->icnMissile = MakeSprite(Obj(item), "Weapon", "none", {0.5f, 0.5f}, {0, 0}, {36, 30});
    kill->lblKilled = MakeLabel(Obj(item), "Killed", "", 18, {1, 0.5f}, {-10, 0}, {135, 30}, eui::TextAlign::Left, true);
    // One row serves as the template for the feed; it stays a child of KillFeed.
    w->SampleKillItem = kill;

    // ---- top: score and the mode panel ----
    eui::Panel* top = MakePanel(go, "Top Container", {0.5f, 1}, {0, -12}, {560, 118});
    w->Containers[4] = top;
    eui::Label* score = MakeLabel(Obj(top), "Score", "0", 34, {0.5f, 1}, {0, -4}, {240, 42}, eui::TextAlign::Center, true);
    score->color = kGold;
    w->lblScores = {engine::Handle<eui::Label>(score)};

    // Story, Endless, TeamOnline, NavyOnline and DeathMatch take the same 560 by 60 place under
    // the score. All five are built active, so the mode has to leave one on and switch the others
    // off.
    eui::Panel* story = MakePanel(Obj(top), "Story", {0.5f, 1}, {0, -50}, {560, 60});
    w->objStory = Obj(story);
    eui::Label* objective =
        MakeLabel(Obj(story), "Objective", "", 22, {0.5f, 0.5f}, {}, {540, 56}, eui::TextAlign::Center, true);
    // The typewriter sits on the label's object and writes into that label. The widget keeps the
    // writer, so new objective text should go through it and not straight to the label.
    auto* writer = Obj(objective)->AddComponent<GUITypeWrite>();
    writer->label = objective;
    writer->Delay = 0.03f;
    w->lblMissionObjective = writer;

    eui::Panel* endless = MakePanel(Obj(top), "Endless", {0.5f, 1}, {0, -50}, {560, 60});
    w->objEndless = Obj(endless);
    w->lblWaves = MakeLabel(Obj(endless), "Waves", "", 26, {0.5f, 1}, {0, 0}, {300, 32}, eui::TextAlign::Center, true);
    // Five icons centred at -60, -30, 0, 30 and 60; at 26 wide they leave gaps of 4.
    for (int i = 0; i < 5; ++i)
        w->iconSupports.emplace_back(
            Obj(MakeSprite(Obj(endless), "Support " + std::to_string(i), "icon Bot Support", {0.5f, 0},
                           {-60.0f + 30.0f * static_cast<float>(i), 0}, {26, 26})));

    eui::Panel* team = MakePanel(Obj(top), "TeamOnline", {0.5f, 1}, {0, -50}, {560, 60});
    w->objTeamOnline = Obj(team);
    // Our bar runs right to left and theirs left to right, so both grow outward from the middle of
    // the panel.
    Side(Obj(team), "Our", -50, "bar fill blue", eui::BarDirection::RightToLeft, w->lblOurTicket, w->prgOurTicket,
         Color(0.5f, 0.8f, 1, 1));
    Side(Obj(team), "Opp", 50, "bar fill red", eui::BarDirection::LeftToRight, w->lblOppTicket, w->prgOppTicket,
         Color(1, 0.55f, 0.45f, 1));

    eui::Panel* navy = MakePanel(Obj(top), "NavyOnline", {0.5f, 1}, {0, -50}, {560, 60});
    w->objNavyOnline = Obj(navy);
    Side(Obj(navy), "OurNavy", -50, "bar fill blue", eui::BarDirection::RightToLeft, w->lblOurNavyPrc, w->prgOurNavy,
         Color(0.5f, 0.8f, 1, 1));
    Side(Obj(navy), "OppNavy", 50, "bar fill red", eui::BarDirection::LeftToRight, w->lblOppNavyPrc, w->prgOppNavy,
         Color(1, 0.55f, 0.45f, 1));

    eui::Panel* dm = MakePanel(Obj(top), "DeathMatch", {0.5f, 1}, {0, -50}, {560, 60});
    w->objDeathMatch = Obj(dm);
    Back(Obj(dm), "panel", 0.55f);
    // My name is aligned right and the opponent's left, so both names end up next to the scores
    // whatever their length.
    w->lblMyName = MakeLabel(Obj(dm), "MyName", "", 20, {0, 0.5f}, {12, 0}, {180, 30}, eui::TextAlign::Right, true);
    w->lblMyScore = MakeLabel(Obj(dm), "MyScore", "0", 28, {0.5f, 0.5f}, {-50, 0}, {60, 36}, eui::TextAlign::Center, true);
    w->lblMyScore->color = Color(0.5f, 0.8f, 1, 1);
    MakeSprite(Obj(dm), "Vs", "icon vs", {0.5f, 0.5f}, {}, {34, 34});
    w->lblOppScore =
        MakeLabel(Obj(dm), "OppScore", "0", 28, {0.5f, 0.5f}, {50, 0}, {60, 36}, eui::TextAlign::Center, true);
    w->lblOppScore->color = Color(1, 0.55f, 0.45f, 1);
    w->lblOppName = MakeLabel(Obj(dm), "OppName", "", 20, {1, 0.5f}, {-12, 0}, {180, 30}, eui::TextAlign::Left, true);

    // ---- right: pause and the radar ----
    eui::Panel* right = MakePanel(go, "Right Container", {1, 1}, {-16, -16}, {230, 300});
    // The pivot at the top right makes offsets count inward from the screen corner, as they do for
    // the pause button, the radar and the table below.
    right->pivot = {1, 1};
    w->Containers[1] = right;
    eui::Button* pause = MakeButton(Obj(right), "Pause", "button gray", "", {1, 1}, {0, 0}, {58, 58},
                                    Call(w, &WidgetStrike::btnPaused_Clicked));
    pause->pivot = {1, 1};
    Icon(pause, "icon pause", {34, 34});
    w->btnPause = Obj(pause);

    // The pause button takes the 58 nearest the corner, so the radar's right edge at -64 leaves 6
    // between them.
    eui::Panel* radarPanel = MakePanel(Obj(right), "Radar", {1, 1}, {-64, 0}, {200, 200});
    radarPanel->pivot = {1, 1};
    auto* radar = Obj(radarPanel)->AddComponent<GUIRadar>();
    // The disc lies at -2 and the sweep at -1, so both stay beneath the icons, which sit in the
    // clip panel at the default depth.
    MakeSprite(Obj(radarPanel), "Back", "radar back", {0.5f, 0.5f}, {}, {200, 200})->depth = -2;
    eui::Sprite* sweep = MakeSprite(Obj(radarPanel), "Sweep", "radar sweep", {0.5f, 0.5f}, {}, {196, 196});
    sweep->depth = -1;
    auto* sweepFx = Obj(sweep)->AddComponent<GUIRadarEffect>();
    sweepFx->Radar = sweep;
    auto* clip = Make<eui::Panel>(Obj(radarPanel), "Clip");
    clip->Stretch(14, 14, 14, 14);
    // Clipping cuts off icons that leave the panel. Without it they would spill over the HUD,
    // since the map is much larger than the radar.
    clip->clipping = true;
    // Two nested nodes without size, both at the radar's centre: the mover carries the map, and
    // the icons hang from the map. A change to either one moves the icons without touching their
    // own positions.
    auto* mover = Make<eui::Panel>(Obj(clip), "MapMover");
    mover->PinTo({0.5f, 0.5f});
    mover->sizeDelta = {0, 0};
    auto* mapW = Make<eui::Panel>(Obj(mover), "Map");
    mapW->PinTo({0.5f, 0.5f});
    mapW->sizeDelta = {0, 0};
    radar->mapMover = mover;
    radar->map = mapW;
    // The mapped square reaches well past the round screen, so the fight around
    // the player (a kilometre or so) fills the disc instead of its middle.
    radar->tranBottomLeft = {-430, -430};
    // The corners make a square of 860, against the clip's 200 - 2 * 14 = 172, so about a fifth of
    // the map's width shows at once.
    radar->tranTopRight = {430, 430};
    radar->sprAirBot = MakeSprite(Obj(mapW), "AirBot", "icon Bot Enemy", {0.5f, 0.5f}, {}, {18, 18});
    radar->sprGroundBot = MakeSprite(Obj(mapW), "GroundBot", "icon radar enemy 0", {0.5f, 0.5f}, {}, {16, 16});
    radar->sprPlayer = MakeSprite(Obj(mapW), "Player", "icon radar player", {0.5f, 0.5f}, {}, {20, 20});
    // Keeps the player's icon on top when others come close.
    radar->sprPlayer->depth = 5;
    w->Radar = radar;

    // Under the radar: the match's participants and their kills.
    eui::Panel* tablePanel = MakePanel(Obj(right), "OnlineTable", {1, 1}, {-10, -214}, {220, 24});
    // The radar is 200 high from the same top edge, so the table at -214 starts 14 below it.
    tablePanel->pivot = {1, 1};
    auto* table = Obj(tablePanel)->AddComponent<GUIOnlineTable>();
    eui::Panel* row = MakePanel(Obj(tablePanel), "Item", {0.5f, 0.5f}, {0, 0}, {220, 22});
    Back(Obj(row), "panel", 0.45f);
    table->SampleName = MakeLabel(Obj(row), "Name", "", 16, {0, 0.5f}, {8, 0}, {160, 22}, eui::TextAlign::Left, true);
    table->SampleScore =
        MakeLabel(Obj(row), "Score", "0", 16, {1, 0.5f}, {-8, 0}, {44, 22}, eui::TextAlign::Right, true);
    // The row is the template, and SampleName and SampleScore point at labels inside it. The three
    // have to stay together, since the labels are children of this row.
    table->SampleItem = row;
    w->OnlineTable = table;

    // ---- bottom: weapons and equipment on the right, touch controls on the left, the hint between ----
    auto* bottom = Make<eui::Panel>(go, "Bottom Container");
    // Anchored to both bottom corners, the strip takes its width from the screen, which is why the
    // width in sizeDelta is 0. The height of 250 holds both button rows: the upper one ends at 146
    // + 76 = 222.
    bottom->anchorMin = {0, 0};
    bottom->anchorMax = {1, 0};
    bottom->pivot = {0.5f, 0};
    bottom->sizeDelta = {0, 250};
    w->Containers[2] = bottom;
    // One variable takes the cover from four Slot calls, and each call overwrites it. It has to be
    // copied into its widget field before the next call, or two fields would share one cover.
    eui::Sprite* fill = nullptr;
    w->Slot1 = Slot(Obj(bottom), "Slot1", {-16, 16}, 118, 0, &fill);
    w->fillTurret = fill;
    w->objReloadEffect = Obj(MakeSprite(w->Slot1->gameObject(), "Reloading", "glow gold", {0.5f, 0.5f}, {},
                                        {140, 140}));
    // The widget keeps the object and not the sprite, so the sprite is fetched back to set its
    // depth. At -1 the 140 glow lies behind the 118 slot and shows as a rim of 11.
    w->objReloadEffect->GetComponent<eui::Sprite>()->depth = -1;
    w->objReloadEffect->SetActive(false);
    // Slot3 stands between Slot1 and Slot2 on the screen. The numbers passed on, 2 here and 1 for
    // Slot2, follow the names and not the places.
    w->Slot3 = Slot(Obj(bottom), "Slot3", {-146, 16}, 96, 2, &fill);
    w->fillSec = fill;
    w->Slot2 = Slot(Obj(bottom), "Slot2", {-254, 16}, 96, 1, &fill);
    w->fillPrim = fill;

    // The second row begins at 146, 12 above the top of Slot1 (16 + 118 = 134), and keeps gaps of
    // 12 across: buttons of 76 at -16, -104, -192 and, with the touch controls, -280.
    w->SlotSupport = Slot(Obj(bottom), "SlotSupport", {-16, 146}, 76, 3, &fill);
    w->fillSupport = fill;
    w->SlotSupport->icnMain->spriteName = "Equipt 0";
    // The same label under a second name: writing through either field changes the one count on
    // the slot.
    w->lblSupportCnt = w->SlotSupport->lblAmount;

    eui::Button* fix = MakeButton(Obj(bottom), "FixButton", "button green", "", {1, 0}, {-104, 146}, {76, 76},
                                  Call(w, &WidgetStrike::btnFix_Clicked));
    fix->pivot = {1, 0};
    // Put together by hand instead of with Slot, because this button has a click handler, a
    // blinking glow and no reload cover. Its count goes to the widget's lblAntiMissileCnt and not
    // to the slot's lblAmount.
    auto* fixSlot = Obj(fix)->AddComponent<GUISlot>();
    fixSlot->icnMain = MakeSprite(Obj(fix), "Icon", "Equipt 1", {0.5f, 0.5f}, {0, 4}, {54, 54});
    fixSlot->icnBlink = MakeSprite(Obj(fix), "Blink", "glow", {0.5f, 0.5f}, {}, {96, 96});
    fixSlot->icnBlink->depth = -1;
    w->lblAntiMissileCnt =
        MakeLabel(Obj(fix), "Count", "0", 18, {0.5f, 0}, {0, 10}, {60, 22}, eui::TextAlign::Center, true);
    w->FixButton = fixSlot;
    w->objFixEffect = Effect(Obj(fix), "FixEffect", {0.5f, 0.5f}, {}, {110, 110}, "glow");

    eui::Button* manoeuvre = MakeButton(Obj(bottom), "Manouver", "button blue", "", {1, 0}, {-192, 146}, {76, 76},
                                        Call(w, &WidgetStrike::btnManouver_Clicked));
    manoeuvre->pivot = {1, 0};
    Icon(manoeuvre, "icon roll", {48, 48});
    // The reload cover is used again here to show the energy of the manoeuvre, so it starts
    // uncovered like the slots.
    eui::Sprite* energy = Cover(Obj(manoeuvre), "Fill");
    w->fillManouver = energy;

    // Touch methods: throttle and brake, the view, and the stick where its pad takes the finger.
    eui::Panel* touch = FullPanel(Obj(bottom), "Touch");
    // Throttle, brake and camera hang from this object, so switching it hides the three together.
    w->objTouchButtons = Obj(touch);
    // Slot numbers 5 and 6 go through the same GUIUseMissile component as the weapons, which use 0
    // to 3. A new button must not reuse a number already taken.
    const std::pair<const char*, int> throttle[] = {{"Accelerate", 5}, {"Brake", 6}};
    for (int i = 0; i < 2; ++i) {
        // The offsets are 110 and 110 - 94 = 16, so the brake lies under the throttle with 94 - 84
        // = 10 between them. The null handler leaves the press to GUIUseMissile, as in Slot.
        eui::Button* b = MakeButton(Obj(touch), throttle[i].first, "button gray", "", {0, 0},
                                    {16, 110.0f - 94.0f * static_cast<float>(i)}, {84, 84}, nullptr);
        Obj(b)->AddComponent<GUIUseMissile>()->SlotNo = throttle[i].second;
        Icon(b, i == 0 ? "arrow up" : "arrow down", {44, 44});
    }
    eui::Button* cam = MakeButton(Obj(touch), "Camera", "button gray", "", {1, 0}, {-280, 146}, {76, 76},
                                  Call(w, &WidgetStrike::btnCam_Clicked));
    cam->pivot = {1, 0};
    Icon(cam, "icon settings", {40, 40});
    // The rim is a child of the root and not of Touch, so it can be placed anywhere on the screen,
    // and hiding the touch buttons doesn't hide it.
    eui::Sprite* rim = MakeSprite(go, "StickRim", "gauge", {0.5f, 0.5f}, {}, {200, 200});
    rim->alpha = 0.45f;
    rim->depth = 1;
    w->wdgStickRim = rim;
    // As a child of the rim the knob travels with it, and its offset is the stick's deflection
    // from the rim's centre.
    w->wdgStickKnob = MakeSprite(Obj(rim), "Knob", "slider thumb", {0.5f, 0.5f}, {}, {80, 80});

    // Shifted 120 to the left to keep clear of the weapons: it covers -470 to 230 around the
    // middle, while Slot2 ends 350 from the right edge. The two stay apart on a canvas wider than
    // 2 * (230 + 350) = 1160.
    eui::Panel* hint = MakePanel(Obj(bottom), "Hint", {0.5f, 0}, {-120, 16}, {700, 70});
    Back(Obj(hint), "panel", 0.6f);
    w->lblHint = MakeLabel(Obj(hint), "Text", "", 17, {0.5f, 0.5f}, {}, {680, 62}, eui::TextAlign::Center, false, true);
    w->lblHint->color = kPale;
    // The whole panel is kept, so hiding the hint takes its back plate away too.
    w->objHint = Obj(hint);

    // ---- middle: warnings, pop-ups, the cockpit's horizon mark ----
    eui::Panel* main = FullPanel(go, "Main Container");
    w->Containers[3] = main;
    w->MissileAlert = Warning(Obj(main), "MissileAlert", "%hud_missile_warning%", "target arrow", 190);
    w->LowAltAlert = Warning(Obj(main), "LowAltAlert", "%hud_pull_up%", "arrow up", 136);
    w->OutsideAlert = Warning(Obj(main), "OutsideAlert", "%hud_return_to_area%", "arrow down", 82);

    eui::Panel* wave = MakePanel(Obj(main), "NextWave", {0.5f, 0.5f}, {0, 120}, {420, 90});
    auto* waveFx = Obj(wave)->AddComponent<GUINextWaveEffect>();
    waveFx->sprGlow = MakeSprite(Obj(wave), "Glow", "glow gold", {0.5f, 0.5f}, {}, {480, 140});
    // The text sits in a panel of its own next to the glow, so the effect can move or scale the
    // two apart.
    eui::Panel* waveIcon = MakePanel(Obj(wave), "Main", {0.5f, 0.5f}, {}, {420, 90});
    waveFx->icnMain = waveIcon;
    waveFx->lblText =
        MakeLabel(Obj(waveIcon), "Text", "", 44, {0.5f, 0.5f}, {}, {400, 80}, eui::TextAlign::Center, true);
    waveFx->lblText->color = kGold;
    // The template is switched off so that it never shows itself; a copy made from it has to be
    // switched on.
    Obj(wave)->SetActive(false);
    w->SampleNextWaveEffect = waveFx;

    eui::Panel* reward = MakePanel(Obj(main), "KillReward", {0.5f, 0.5f}, {0, -110}, {220, 70});
    auto* rewardFx = Obj(reward)->AddComponent<GUIKillEffect>();
    rewardFx->sprGlow = MakeSprite(Obj(reward), "Glow", "glow gold", {0.5f, 0.5f}, {}, {240, 100});
    rewardFx->lblAmount =
        MakeLabel(Obj(reward), "Amount", "", 36, {0.5f, 0.5f}, {}, {200, 60}, eui::TextAlign::Center, true);
    rewardFx->lblAmount->color = kGold;
    // Off for the same reason as the wave template above.
    Obj(reward)->SetActive(false);
    w->SampleKillEffect = rewardFx;

    eui::Panel* level = MakePanel(Obj(main), "CockpitAlighnment", {0.5f, 0.5f}, {}, {300, 4});
    MakeSprite(Obj(level), "Left", "white", {0, 0.5f}, {0, 0}, {90, 3})->alpha = 0.55f;
    MakeSprite(Obj(level), "Right", "white", {1, 0.5f}, {-90, 0}, {90, 3})->alpha = 0.55f;
    w->CockpitAlighnment = level;
    // Starts hidden, so the horizon mark shows up only once something switches it on.
    Obj(level)->SetActive(false);

    // Gets the widget and the root after the fields above are filled and while the root is still
    // active, so it can build on the finished HUD. Keep it ahead of the final switch-off.
    BuildTutorialParts(w, go);

    go->SetActive(false);
    return w;
}

} // namespace ui::screens
