/*
 * Ranks match rows into two capped columns, and fills a fixed pool of HUD rows with the
 * participants' names and kills. The split works on copies, so the caller's list keeps its order;
 * the HUD list does no ranking and shows players as given. RefreshTable compares the line-up with
 * the names kept by the last Initialize, runs Initialize again when they differ, and then writes
 * the kills over the zeros it left.
 */
#include "ui/WidgetStrikeTable.h"

#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "ui/GUIManager.h"

#include <algorithm>

MatchColumns SplitMatchTable(const std::vector<MatchRow>& rows, int myTeam, bool teams, size_t perColumn) {
    auto ranked = [](std::vector<MatchRow> side) {
        // A stable sort keeps the listed order for full ties. With 7 kills and 9 deaths, 5 and 2,
        // and 5 and 4, the rows come out in just that order: deaths count only between equal
        // kills.
        std::stable_sort(side.begin(), side.end(), [](const MatchRow& a, const MatchRow& b) {
            return a.Kills != b.Kills ? a.Kills > b.Kills : a.Deaths < b.Deaths;
        });
        return side;
    };
    MatchColumns c;
    if (teams) {
        std::vector<MatchRow> ours, theirs;
        // Everyone who is not on `myTeam` lands on the right, however many other teams there are.
        for (const MatchRow& r : rows) (r.Team == myTeam ? ours : theirs).push_back(r);
        c.Left = ranked(std::move(ours));
        c.Right = ranked(std::move(theirs));
    } else {
        std::vector<MatchRow> all = ranked(rows);
        // With `perColumn` 10 and 13 rows, ranks 0 to 9 go left and 10 to 12 go right.
        for (size_t i = 0; i < all.size(); ++i) (i < perColumn ? c.Left : c.Right).push_back(all[i]);
    }
    // Cutting after the ranking means that the rows dropped are the lowest ranked.
    if (c.Left.size() > perColumn) c.Left.resize(perColumn);
    if (c.Right.size() > perColumn) c.Right.resize(perColumn);
    return c;
}

void GUIOnlineTable::Initialize(const std::vector<MatchRow>& players, int myTeam) {
    engine::ui::Widget* sample = SampleItem.Get();
    if (!sample) return;
    if (OnlineItems.empty()) {
        engine::GameObject* original = sample->gameObject();
        original->SetActive(false);
        for (int i = 0; i < kRows; ++i) {
            // The copies become siblings of the sample, so the sample must have a parent.
            engine::GameObject* copy = engine::Instantiate(original, original->transform()->parent()->gameObject());
            copy->name = "OnlineItem " + std::to_string(i);
            GUIOnlineTableItem item;
            item.Root = copy->GetComponent<engine::ui::Widget>();
            if (engine::Transform* t = copy->transform()->Find("Name"))
                item.lblName = t->gameObject()->GetComponent<engine::ui::Label>();
            if (engine::Transform* t = copy->transform()->Find("Score"))
                item.lblScore = t->gameObject()->GetComponent<engine::ui::Label>();
            // With the default step of -24, row 3 sits at the sample's y minus 72.
            if (engine::ui::Widget* w = item.Root.Get())
                w->anchoredPosition = sample->anchoredPosition + engine::Vector2(0, ItemDist * static_cast<float>(i));
            OnlineItems.push_back(item);
        }
    }
    m_names.clear();
    for (size_t i = 0; i < OnlineItems.size(); ++i) {
        GUIOnlineTableItem& item = OnlineItems[i];
        engine::ui::Widget* root = item.Root.Get();
        if (!root) continue;
        const bool used = i < players.size();
        root->gameObject()->SetActive(used);
        if (!used) continue;
        const MatchRow& p = players[i];
        m_names.push_back(p.Name);
        // The player's own row takes `colMe` before the team is looked at.
        const engine::Color colour = p.IsMe ? colMe : p.Team == myTeam ? colAlly : colEnemy;
        if (engine::ui::Label* l = item.lblName.Get()) {
            l->text = GUIManager::LangFix(p.Name);
            l->color = colour;
        }
        if (engine::ui::Label* l = item.lblScore.Get()) {
            l->text = "0";
            l->color = colour;
        }
    }
}

void GUIOnlineTable::RefreshTable(const std::vector<MatchRow>& players, int myTeam) {
    bool same = players.size() == m_names.size();
    // Names are compared position by position, so the same players in another order also count as
    // a changed line-up.
    for (size_t i = 0; same && i < players.size(); ++i) same = players[i].Name == m_names[i];
    if (!same || OnlineItems.empty()) Initialize(players, myTeam);
    for (size_t i = 0; i < OnlineItems.size() && i < players.size(); ++i)
        if (engine::ui::Label* l = OnlineItems[i].lblScore.Get())
            l->text = engine::Format("{0:N0}", {engine::Arg(players[i].Kills)});
}
