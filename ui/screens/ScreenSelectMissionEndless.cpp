// The endless map: the missions as dots on the map (left) and as a list
// (right), with the best wave over the list and the selection frame on the map.
#include "ui/screens/ScreenBuilders.h"

#include "engine/InvariantText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetEndlessSelectMission.h"
#include "ui/screens/ScreenKit.h"

#include <string>

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {
// Builds the endless section, where the same 24 missions appear twice: as icons on a map and as
// lines in a scrolling list. IconPlace alone decides where a mission lies, and both the road dots
// and the icons use it. An icon and a line with the same number call the same btnMission_Clicked,
// so the widget need not know which was pressed. Icons, lines and the selection indicator are
// stored in the widget for later updates.
constexpr int kMissions = 24;
constexpr engine::Vector2 kMapSize{800, 560};

/// Where mission i sits on the map: a winding road from the top-left down to the bottom-right.
engine::Vector2 IconPlace(int i) {
    // Six missions make a row, and odd rows run backwards so that the road turns without a jump.
    // Mission 5 is at {718, 452} and mission 6 straight below it at {718, 322}. Mission 23 ends
    // the road at the left, {78, 110}. A fifth row would fall below the map's edge, so 24 is the
    // most this layout holds.
    const int row = i / 6, col = row % 2 ? 5 - i % 6 : i % 6;
    return {78.0f + 128.0f * static_cast<float>(col),
            476.0f - 130.0f * static_cast<float>(row) + (col % 2 ? -24.0f : 24.0f)};
}
} // namespace

WidgetEndlessSelectMission* BuildSelectMissionEndless(GameObject* sections) {
    GameObject* go = GameObject::Create("SelectMissionEndless", sections);
    auto* w = go->AddComponent<WidgetEndlessSelectMission>();
    eui::Panel* main = FullPanel(go, "Main");
    main->Stretch(0, 0, 0, 84);
    w->contMain = main;

    // The map, left of the middle.
    eui::Panel* map = MakePanel(Obj(main), "Map", {0.5f, 0.5f}, {-220, 0}, kMapSize);
    map->background = {0.22f, 0.38f, 0.30f, 1};
    Back(Obj(map), "frame gold", 1.0f);
    w->Map = map;
    // There is one dot fewer than missions, as the last has no successor. Between {78, 500} and
    // {206, 452} the first dot lies at {142, 476}.
    for (int i = 0; i + 1 < kMissions; ++i) {
        // The road between two missions.
        const engine::Vector2 a = IconPlace(i), b = IconPlace(i + 1);
        eui::Sprite* dot = MakeSprite(Obj(map), "Road" + std::to_string(i), "white", {0, 0}, {}, {10, 10});
        // The position is the middle of the dot, so the pivot moves from the pinned corner to the
        // centre.
        dot->pivot = {0.5f, 0.5f};
        dot->anchoredPosition = (a + b) * 0.5f;
        dot->color = {1, 1, 1, 0.35f};
    }
    auto* frame = Make<eui::Panel>(Obj(map), "Indicator");
    frame->anchorMin = frame->anchorMax = {0, 0};
    frame->sizeDelta = {100, 100};
    frame->depth = 5;
    auto* indicator = Obj(frame)->AddComponent<GUIMissionIndicator>();
    indicator->Inside = MakeSprite(Obj(frame), "Inside", "lock ring", {0.5f, 0.5f}, {}, {84, 84});
    indicator->Outside = MakeSprite(Obj(frame), "Outside", "marker frame", {0.5f, 0.5f}, {}, {104, 104});
    // The indicator starts unseen through its alpha, but its object stays active.
    frame->alpha = 0;
    w->MissionIndicator = indicator;
    for (int i = 0; i < kMissions; ++i) {
        // The number i counts from 0 in the callback and in MissionNo; only the printed label adds
        // 1.
        eui::Button* b = MakeButton(Obj(map), "Icon" + std::to_string(i), "none", "", {0, 0}, {}, {64, 64},
                                    [w, i] { w->btnMission_Clicked(i); });
        b->pivot = {0.5f, 0.5f};
        b->anchoredPosition = IconPlace(i);
        b->depth = 2;
        auto* icon = Obj(b)->AddComponent<GUIMissionIcon>();
        icon->MissionNo = i;
        eui::Sprite* glow = MakeSprite(Obj(b), "Glow", "glow gold", {0.5f, 0.5f}, {}, {96, 96});
        glow->depth = -1;
        // The glow starts off, and Effect keeps its object so that it can be switched on for this
        // icon alone.
        Obj(glow)->SetActive(false);
        icon->Effect = Obj(glow);
        icon->sprDot = MakeSprite(Obj(b), "Dot", "icon Mission Dot Red", {0.5f, 0.5f}, {}, {48, 48});
        MakeLabel(Obj(b), "No", std::to_string(i + 1), 18, {0.5f, 0}, {0, -22}, {48, 26},
                  eui::TextAlign::Center, true);
        // Icons are added in mission order, so the index here equals MissionNo. The same holds for
        // MissionButtons below.
        w->MissionIcons.emplace_back(icon);
    }

    // The list, right of the map.
    eui::Panel* side = MakePanel(Obj(main), "Side", {0.5f, 0.5f}, {410, 0}, {400, 560});
    Back(Obj(side), "popup");
    eui::Panel* wave = MakePanel(Obj(side), "BestWave", {0.5f, 1}, {0, -10}, {376, 56});
    Back(Obj(wave), "panel light");
    MakeLabel(Obj(wave), "Caption", "%endless_best_wave%", 22, {0, 0.5f}, {14, 0}, {240, 44},
              eui::TextAlign::Left, true, true)
        ->color = kGold;
    w->lblWaveNo =
        MakeLabel(Obj(wave), "Wave", "0", 26, {1, 0.5f}, {-14, 0}, {100, 44}, eui::TextAlign::Right, true);
    auto* view = Make<eui::ScrollView>(Obj(side), "List");
    // The list rises to 484 in a panel of 560 and the best wave line ends 66 below the top, which
    // leaves 10 between them.
    view->PinTo({0.5f, 0}, {-8, 10});
    view->sizeDelta = {356, 474};
    auto* content = Make<eui::Panel>(Obj(view), "Content");
    content->PinTo({0, 1});
    content->sizeDelta = {356, 10};
    view->content = content;
    auto* bar = Make<eui::ScrollBar>(Obj(side), "ScrollBar");
    bar->PinTo({1, 0}, {-6, 10});
    bar->sizeDelta = {14, 474};
    view->SetScrollBar(bar);
    for (int i = 0; i < kMissions; ++i) {
        eui::Button* line = MakeButton(Obj(content), "Mission" + std::to_string(i), "button blue", "", {0, 1},
                                       {0, -4 - 66.0f * static_cast<float>(i)}, {350, 60},
                                       [w, i] { w->btnMission_Clicked(i); });
        auto* mb = Obj(line)->AddComponent<GUIMissionButton>();
        mb->MissionNo = i;
        MakeLabel(Obj(line), "No", std::to_string(i + 1), 22, {0, 0.5f}, {10, 0}, {40, 40},
                  eui::TextAlign::Center, true);
        mb->lblName = MakeLabel(Obj(line), "Name", "", 22, {0, 0.5f}, {56, 0}, {230, 44},
                                eui::TextAlign::Left, true, true);
        // Both icons take the same spot at the right end of the line, and mb keeps the two objects
        // separately.
        mb->icnLock = Obj(MakeSprite(Obj(line), "Lock", "icon lock", {1, 0.5f}, {-12, 0}, {36, 36}));
        mb->icnUnlock = Obj(MakeSprite(Obj(line), "Unlock", "icon unlock", {1, 0.5f}, {-12, 0}, {36, 36}));
        w->MissionButtons.emplace_back(mb);
    }
    // Lines are 66 apart and 60 high, so the last one ends at 4 + 23 * 66 + 60 = 1582. The content
    // is 1592 high, which leaves 10 below it, and the view shows 474 of that at a time.
    content->sizeDelta = {356, 8 + 66.0f * kMissions};
    return w;
}

} // namespace ui::screens
