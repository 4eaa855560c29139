#pragma once
// The tables of an online match: the short list of the participants' kills on
// the fighting HUD, and the team split both it and the results' table use.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Fwd.h"

#include <string>
#include <vector>

/// One participant of a match as the tables list it.
struct MatchRow {
    std::string Name;
    int Team = 0;
    int Kills = 0;
    int Deaths = 0;
    bool IsMe = false;
};

/// A table in two columns: the player's side and the others in a team match, or in a
/// deathmatch everyone by kills (most first), the first `perColumn` on the left.
struct MatchColumns {
    std::vector<MatchRow> Left, Right;
};

/// Splits the participants; each side is ordered by kills (most first), then deaths (fewest
/// first), then as listed. At most `perColumn` rows a column.
MatchColumns SplitMatchTable(const std::vector<MatchRow>& rows, int myTeam, bool teams, size_t perColumn);

/// One row of the HUD's list: a name and its kills.
struct GUIOnlineTableItem {
    engine::Handle<engine::ui::Widget> Root;
    engine::Handle<engine::ui::Label> lblName, lblScore;
};

/// The HUD's list of the match's participants, in the match's order, with their kills.
class GUIOnlineTable : public engine::Component {
public:
    /// The row the others are copied from (hidden).
    engine::Handle<engine::ui::Widget> SampleItem;
    engine::Handle<engine::ui::Label> SampleName, SampleScore;
    std::vector<GUIOnlineTableItem> OnlineItems;
    /// Vertical step between rows.
    float ItemDist = -24;
    engine::Color colAlly{0.55f, 0.8f, 1, 1}, colEnemy{1, 0.55f, 0.45f, 1}, colMe{1, 0.82f, 0.3f, 1};

    static constexpr int kRows = 10;

    /// Makes the ten rows (once) and gives row i the i-th participant, with no kills yet.
    void Initialize(const std::vector<MatchRow>& players, int myTeam);
    /// Every row with a participant shows its kills; a changed line-up starts the table again.
    void RefreshTable(const std::vector<MatchRow>& players, int myTeam);

private:
    std::vector<std::string> m_names;
};
