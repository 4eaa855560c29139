/*
 * Shows two leaderboards and a table of leagues as three tabs of one popup. SetData writes the
 * player's own figures and the league rows from local data, then OpenTab picks a board and asks
 * the server for it. The answer comes back later through HandleReply, which fills that board's
 * rows from the top. The league tab needs no request, because its rows are already written by
 * then.
 */
#include "ui/WidgetRanking.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"

#include <nlohmann/json.hpp>

using engine::Arg;
using engine::Format;

namespace {

// Accepts null, so callers can pass an unset handle's pointer, and skips the call when the state
// already matches.
void SetActive(engine::ui::Widget* w, bool on) {
    if (w && w->gameObject()->activeSelf() != on) w->gameObject()->SetActive(on);
}

void SetText(const engine::Handle<engine::ui::Label>& l, const std::string& text) {
    if (engine::ui::Label* p = l.Get()) p->text = text;
}

} // namespace

void WidgetRanking::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    GameClient* c = MenuLinks::Profile();
    SetText(lblMyScore, Format("{0:N0}", {Arg(c ? c->trophy.Val() : 0)}));
    SetText(lblMyWave, Format("{0:N0}", {Arg(c ? c->wave.Val() : 0)}));
    // Rows beyond the number of leagues are hidden: with 8 rows and 6 leagues, the last two go.
    // They come back if a later showing has more leagues.
    for (size_t i = 0; i < LeagueRows.size(); ++i) {
        GUILeagueRow* row = LeagueRows[i].Get();
        if (!row) continue;
        const bool shown = i < CommonDB::Leagues.size();
        if (row->gameObject()->activeSelf() != shown) row->gameObject()->SetActive(shown);
        if (!shown) continue;
        const CommonDB::LeagueData& l = CommonDB::Leagues[i];
        if (engine::ui::Sprite* s = row->sprIcon.Get())
            s->spriteName = Format(GameDic::tr(Dic::rank_icon), {Arg(l.Category.Val())});
        SetText(row->lblName, l.Name);
        SetText(row->lblMinTrophy, Format("{0:N0}", {Arg(l.MinTrophy.Val())}));
    }
    OpenTab(DataField(0) == "TopWaves" ? Board::Wave : Board::Trophy);
}

// Each call requests the board again, so going back to a tab also refreshes it.
void WidgetRanking::OpenTab(Board board) {
    Active = board;
    SetActive(wdgLeaderBoard.Get(), board == Board::Trophy);
    SetActive(wdgTopWave.Get(), board == Board::Wave);
    SetActive(wdgLeagueInfo.Get(), false);
    MarkTab(board == Board::Trophy ? btnTrophyTab.Get() : btnWaveTab.Get());
    StartCoroutine(ScrollToTop(board));
    // The reply may arrive after this widget is gone, so the callback holds a handle and checks it
    // instead of capturing this. It also keeps the board that was asked for, so a late reply fills
    // the right rows even if another tab is open by then.
    PacketManager::LeaderBoard(static_cast<int>(board),
                               [h = engine::Handle<WidgetRanking>(this), board](const PacketReply& r) {
                                   if (WidgetRanking* w = h.Get()) w->HandleReply(board, r);
                               });
}

// The wait runs on real time, so a time scale of 0 does not hold it up.
engine::Routine WidgetRanking::ScrollToTop(Board board) {
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (engine::ui::ScrollView* s = (board == Board::Trophy ? scrLeaderBoard : scrTopWave).Get())
        s->SetScrollValue(0);
}

void WidgetRanking::MarkTab(engine::ui::Sprite* active) {
    for (engine::ui::Sprite* t : {btnTrophyTab.Get(), btnWaveTab.Get(), btnLeagueTab.Get()})
        if (t) t->spriteName = t == active ? "tab active" : "tab";
    // Only x follows the active tab; the arrow keeps its own height.
    if (engine::ui::Widget* arrow = DownArrow.Get(); arrow && active)
        arrow->anchoredPosition = {active->anchoredPosition.x, arrow->anchoredPosition.y};
}

// Leaves Active at the board opened last, since the league table is not a Board.
void WidgetRanking::btnLeagueInfo_Clicked() {
    MarkTab(btnLeagueTab.Get());
    SetActive(wdgLeaderBoard.Get(), false);
    SetActive(wdgTopWave.Get(), false);
    SetActive(wdgLeagueInfo.Get(), true);
}

void WidgetRanking::btnClose_Clicked() {
    GUIManager::GoBacK();
}

void WidgetRanking::HandleReply(Board board, const std::optional<std::string>& body) {
    if (!body) return;
    VeltraDebug::Log(*body);
    // With exceptions turned off, unreadable text gives a discarded value, which is not an array
    // and so fails the next check.
    const nlohmann::json reply = nlohmann::json::parse(*body, nullptr, false);
    if (!reply.is_array() || reply.empty() || !reply[0].is_object()) return;
    const int myRank = reply[0].value("myRank", -1);
    SetText(board == Board::Trophy ? lblMyRankScore : lblMyRankWave,
            myRank == -1 ? "-" : std::to_string(myRank));
    std::vector<engine::Handle<GUIRankingRow>>& rows = board == Board::Trophy ? TopPlayers : TopWaves;
    // Element 0 holds the player's own rank, so player k goes into row k - 1: a reply of 4
    // elements fills rows 0 to 2. Filling stops at the last row, an unset row or an entry that is
    // not an object, and rows written before that stay.
    for (size_t k = 1; k < reply.size(); ++k) {
        if (k - 1 >= rows.size()) return;
        const nlohmann::json& p = reply[k];
        GUIRankingRow* row = rows[k - 1].Get();
        if (!row || !p.is_object()) return;
        std::string name;
        int score = 0, xp = 0, league = 0, avatar = -1;
        // A missing field takes its default, but one of the wrong type throws. All fields are read
        // before the row is touched, so a bad entry never leaves it half written.
        try {
            name = p.value("name", std::string());
            score = p.value("score", 0);
            xp = p.value("xp", 0);
            league = p.value("league_no", 0);
            avatar = p.value("avatar_no", -1);
        } catch (const nlohmann::json::exception&) {
            return; // a field of the wrong type ends the reply like an unreadable one
        }
        SetText(row->lblName, GUIManager::LangFix(name));
        SetText(row->lblScore, Format("{0:N0}", {Arg(score)}));
        SetText(row->lblLevel, Format("{0:N0}", {Arg(CommonDB::XPtoLevel(xp))}));
        if (engine::ui::Sprite* s = row->sprLeague.Get())
            s->spriteName = Format(GameDic::tr(Dic::rank_icon), {Arg(league)});
        // An avatar of -1, also the default for a missing one, leaves the row's picture as it is.
        if (engine::ui::Sprite* s = row->sprAvatar.Get(); s && avatar != -1)
            s->spriteName = Format(GameDic::tr(Dic::pilot_av), {Arg(avatar)});
        if (row->objWaiting) row->objWaiting->SetActive(false);
        row->Filled = true;
    }
}

void WidgetRanking::Update() {
    MenuWidget::Update();
    if (contCenter) contCenter->alpha = ShowPercent;
}
