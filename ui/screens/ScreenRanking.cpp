// The ranking popup: tabs for the trophy and the wave leaderboards over their
// scrolling lists, the player's own rank and score under each, and the leagues.
#include "ui/screens/ScreenBuilders.h"

#include "engine/InvariantText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIWaiting.h"
#include "ui/WidgetRanking.h"
#include "ui/screens/ScreenKit.h"

#include <string>

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {

// Builds the ranking popup: two leaderboards of the same make and a table of leagues, all over one
// area of the box below the tabs. Board makes a complete leaderboard and writes the rows, the
// scroll view and the player's two labels straight into the widget fields it is given.
// BuildRanking calls it once for trophies and once for waves, with the row counts taken from the
// widget. The rows are created once with neutral content, and the stored handles let the widget
// fill them later.
constexpr float kListWidth = 860;
constexpr float kListHeight = 360;

/// One leaderboard: its scrolling rows and the player's line under them.
eui::Panel* Board(WidgetRanking* w, GameObject* box, const char* name, int count, const char* scoreIcon,
                  std::vector<engine::Handle<GUIRankingRow>>& rows, engine::Handle<eui::ScrollView>& scroll,
                  engine::Handle<eui::Label>& myRank, engine::Handle<eui::Label>& myScore) {
    // The board is 40 wider than the list to make room for the scroll bar, and 90 higher for the
    // player's own line under it.
    eui::Panel* board = MakePanel(box, name, {0.5f, 0}, {0, 24}, {kListWidth + 40, kListHeight + 90});
    auto* view = Make<eui::ScrollView>(Obj(board), "List");
    // The shift of 12 to the left opens the space at the right where the bar of 16 stands.
    view->PinTo({0.5f, 1}, {-12, 0});
    view->sizeDelta = {kListWidth, kListHeight};
    Back(Obj(view), "panel", 0.7f);
    auto* content = Make<eui::Panel>(Obj(view), "Content");
    content->PinTo({0, 1});
    // The height of 10 is only a start; the real one is set after the rows are made.
    content->sizeDelta = {kListWidth, 10};
    view->content = content;
    view->contentPadding = 6;
    auto* bar = Make<eui::ScrollBar>(Obj(board), "ScrollBar");
    bar->PinTo({1, 1}, {-4, 0});
    bar->sizeDelta = {16, kListHeight};
    view->SetScrollBar(bar);
    scroll = view;
    // Row i starts at 6 + ItemDistant * i below the top and is ItemDistant - 6 high, so 6 stays
    // free between rows. If ItemDistant were 60, row 2 would start at 126 and be 54 high.
    for (int i = 0; i < count; ++i) {
        eui::Panel* row = MakePanel(Obj(content), "Row" + std::to_string(i), {0, 1},
                                    {6, -6 - w->ItemDistant * static_cast<float>(i)},
                                    {kListWidth - 12, w->ItemDistant - 6});
        Back(Obj(row), i % 2 ? "panel light" : "panel", 0.8f);
        auto* r = Obj(row)->AddComponent<GUIRankingRow>();
        // The number belongs to the place in the list and is written once here, counting from 1.
        // The name, level and score stay empty until there is an entry to show.
        r->lblNumber = MakeLabel(Obj(row), "No", engine::Format("{0}.", {engine::Arg(i + 1)}), 22, {0, 0.5f},
                                 {8, 0}, {56, 40}, eui::TextAlign::Right, true);
        r->sprAvatar = MakeSprite(Obj(row), "Avatar", "Pilot 0", {0, 0.5f}, {72, 0}, {48, 48});
        r->sprLeague = MakeSprite(Obj(row), "League", "Rank 0", {0, 0.5f}, {126, 0}, {44, 44});
        r->lblName = MakeLabel(Obj(row), "Name", "", 22, {0, 0.5f}, {180, 0}, {280, 40});
        MakeLabel(Obj(row), "LevelCaption", "%lbl_level%", 16, {1, 0.5f}, {-290, 0}, {90, 30},
                  eui::TextAlign::Right, false, true)
            ->color = kPale;
        r->lblLevel =
            MakeLabel(Obj(row), "Level", "", 22, {1, 0.5f}, {-230, 0}, {54, 40}, eui::TextAlign::Left, true);
        MakeSprite(Obj(row), "ScoreIcon", scoreIcon, {1, 0.5f}, {-150, 0}, {32, 32});
        r->lblScore =
            MakeLabel(Obj(row), "Score", "", 22, {1, 0.5f}, {-12, 0}, {130, 40}, eui::TextAlign::Right, true);
        // Each row has its own spinner, and objWaiting keeps the whole object so that it can be
        // switched on and off for that row alone.
        eui::Sprite* spinner = MakeSprite(Obj(row), "Waiting", "lock ring", {0.5f, 0.5f}, {0, 0}, {34, 34});
        Obj(spinner)->AddComponent<GUIWaiting>();
        r->objWaiting = Obj(spinner);
        rows.emplace_back(r);
    }
    // The last row ends at ItemDistant * count, so the extra 6 gives the bottom the same margin as
    // the top. With a count of zero only that margin is left.
    content->sizeDelta = {kListWidth, 6 + w->ItemDistant * static_cast<float>(count)};

    eui::Panel* mine = MakePanel(Obj(board), "Mine", {0.5f, 0}, {0, 8}, {kListWidth, 60});
    Back(Obj(mine), "panel light");
    MakeLabel(Obj(mine), "RankCaption", "%rank_my_rank%", 22, {0, 0.5f}, {16, 0}, {220, 40},
              eui::TextAlign::Left, true, true)
        ->color = kGold;
    // The dash stands for a rank that is not known yet, where a number would look like a real
    // place.
    myRank =
        MakeLabel(Obj(mine), "Rank", "-", 24, {0, 0.5f}, {244, 0}, {120, 40}, eui::TextAlign::Left, true);
    MakeSprite(Obj(mine), "ScoreIcon", scoreIcon, {1, 0.5f}, {-150, 0}, {32, 32});
    myScore =
        MakeLabel(Obj(mine), "Score", "0", 24, {1, 0.5f}, {-12, 0}, {130, 40}, eui::TextAlign::Right, true);
    return board;
}

} // namespace

WidgetRanking* BuildRanking(GameObject* popups) {
    GameObject* go = GameObject::Create("Ranking", popups);
    auto* w = go->AddComponent<WidgetRanking>();
    eui::Panel* box = nullptr;
    // The counts and ItemDistant are read from the widget while building, so they must have their
    // values by the time AddComponent returns. Changing them later adds no rows and moves none.
    w->contCenter = PopupFrame(go, &box, {960, 620});
    MakeLabel(Obj(box), "Title", "%rank_title%", 32, {0.5f, 1}, {0, -18}, {500, 50}, eui::TextAlign::Center,
              true, true)
        ->color = kGold;
    eui::Button* close = MakeButton(Obj(box), "Close", "button red", "", {1, 1}, {-16, -14}, {56, 56},
                                    Call(w, &WidgetRanking::btnClose_Clicked));
    Icon(close, "icon close", {32, 32});

    w->btnTrophyTab = MakeButton(Obj(box), "TrophyTab", "tab active", "%rank_trophies%", {0.5f, 1},
                                 {-230, -78}, {220, 56}, Call(w, &WidgetRanking::btnTrophyTab_Clicked));
    w->btnWaveTab = MakeButton(Obj(box), "WaveTab", "tab active", "%rank_waves%", {0.5f, 1}, {0, -78},
                               {220, 56}, Call(w, &WidgetRanking::btnWaveTab_Clicked));
    w->btnLeagueTab = MakeButton(Obj(box), "LeagueInfo", "tab", "%rank_leagues%", {0.5f, 1}, {230, -78},
                                 {220, 56}, Call(w, &WidgetRanking::btnLeagueInfo_Clicked));
    // The arrow starts at x = -230, under the trophy tab.
    w->DownArrow = MakeSprite(Obj(box), "Arrow", "arrow down", {0.5f, 1}, {-230, -132}, {28, 20});

    // The name lblMyRankScore is the rank on the trophy board, and lblMyScore the trophies beside
    // it. The call for waves passes its own set of fields, so the two boards share no state.
    w->wdgLeaderBoard = Board(w, Obj(box), "LeaderBoard", w->TopPlayerCnt, "icon trophy", w->TopPlayers,
                              w->scrLeaderBoard, w->lblMyRankScore, w->lblMyScore);
    w->wdgTopWave = Board(w, Obj(box), "TopWave", w->TopWaveCnt, "icon star", w->TopWaves, w->scrTopWave,
                          w->lblMyRankWave, w->lblMyWave);

    // The leagues: icon, name and the trophies each starts at.
    eui::Panel* leagues =
        MakePanel(Obj(box), "LeagueInfo", {0.5f, 0}, {0, 24}, {kListWidth, kListHeight + 90});
    Back(Obj(leagues), "panel", 0.7f);
    // Twelve leagues fill two columns of six. League 7 has column 1 and row 3, so it goes to x =
    // 12 + 424 = 436 and y = -10 - 216 = -226. The last row ends at 434 of the 450 available.
    for (int i = 0; i < 12; ++i) {
        const float col = static_cast<float>(i % 2), rowNo = static_cast<float>(i / 2);
        eui::Panel* cell = MakePanel(Obj(leagues), "League" + std::to_string(i), {0, 1},
                                     {12 + col * 424, -10 - rowNo * 72}, {412, 64});
        Back(Obj(cell), "panel light", 0.8f);
        auto* row = Obj(cell)->AddComponent<GUILeagueRow>();
        row->sprIcon = MakeSprite(Obj(cell), "Icon", "Rank 0", {0, 0.5f}, {8, 0}, {48, 48});
        row->lblName = MakeLabel(Obj(cell), "Name", "", 22, {0, 0.5f}, {64, 0}, {206, 40},
                                 eui::TextAlign::Left, true, true);
        MakeSprite(Obj(cell), "TrophyIcon", "icon trophy", {1, 0.5f}, {-110, 0}, {30, 30});
        row->lblMinTrophy =
            MakeLabel(Obj(cell), "MinTrophy", "", 22, {1, 0.5f}, {-10, 0}, {96, 40}, eui::TextAlign::Right);
        // The rows are added in league order, so the position in LeagueRows is the league's number
        // from 0.
        w->LeagueRows.emplace_back(row);
    }
    // The league table covers the same area as the boards, so it starts switched off.
    Obj(leagues)->SetActive(false);
    w->wdgLeagueInfo = leagues;
    return w;
}

} // namespace ui::screens
