#pragma once
// The ranking popup: the server's leaderboards by trophies and by endless
// waves, each with the player's own rank and score, and the leagues. Rows
// wait with a spinner until the server's reply fills them.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <optional>
#include <string>
#include <vector>

/// One leaderboard row (a top player of the board).
class GUIRankingRow : public engine::Component {
public:
    engine::Handle<engine::ui::Label> lblNumber, lblName, lblScore, lblLevel;
    engine::Handle<engine::ui::Sprite> sprLeague, sprAvatar;
    engine::Handle<engine::GameObject> objWaiting;
    /// Filled from a reply (its spinner hidden).
    bool Filled = false;
};

/// One league of the league list.
class GUILeagueRow : public engine::Component {
public:
    engine::Handle<engine::ui::Sprite> sprIcon;
    engine::Handle<engine::ui::Label> lblName, lblMinTrophy;
};

class WidgetRanking : public MenuWidget {
public:
    enum class Board { Trophy = 0, Wave = 1 };

    engine::Handle<engine::ui::Panel> contCenter;
    engine::Handle<engine::ui::Widget> wdgLeaderBoard, wdgTopWave, wdgLeagueInfo;
    engine::Handle<engine::ui::ScrollView> scrLeaderBoard, scrTopWave;
    engine::Handle<engine::ui::Sprite> btnTrophyTab, btnWaveTab, btnLeagueTab;
    /// The arrow under the active tab.
    engine::Handle<engine::ui::Widget> DownArrow;
    /// The vertical step between rows (the builder lays the rows out with it).
    float ItemDistant = 64;
    int TopPlayerCnt = 50;
    int TopWaveCnt = 50;
    std::vector<engine::Handle<GUIRankingRow>> TopPlayers, TopWaves;
    /// The league list's rows, filled from the game data when the popup opens.
    std::vector<engine::Handle<GUILeagueRow>> LeagueRows;
    engine::Handle<engine::ui::Label> lblMyScore, lblMyRankScore, lblMyWave, lblMyRankWave;
    /// The tab shown.
    Board Active = Board::Trophy;

    void Update() override;
    void SetData(const std::string& serializedData) override;

    void btnTrophyTab_Clicked() { OpenTab(Board::Trophy); }
    void btnWaveTab_Clicked() { OpenTab(Board::Wave); }
    void btnLeagueInfo_Clicked();
    void btnClose_Clicked();

    void OpenTab(Board board);
    /// Fills a board's rows from a leaderboard reply; stops silently at a reply
    /// it cannot read or at more players than rows (filled rows stay).
    void HandleReply(Board board, const std::optional<std::string>& body);

private:
    engine::Routine ScrollToTop(Board board);
    /// The active tab's look and the arrow under it.
    void MarkTab(engine::ui::Sprite* active);
};
