/*
 * Takes a finished mission through booking, presentation and the way out. SetData is the entry: it
 * stops running routines, books a new run with PacketManager, fills the labels and starts
 * WingsRoutine, which hands over to ScoreRoutine through WingAnimationFinished. The end of
 * ScoreRoutine sets m_pagesShown, which passes the page slide to Update and lets the two leaving
 * buttons act; m_leaving then admits one departure. The booked values and m_outcome stay in the
 * members, so a repeated showing of the same run reads them again.
 */
#include "ui/WidgetStrikeEnded.h"

#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "services/VideoADManager.h"
#include "ui/GUIManager.h"
#include "ui/MissionEnergy.h"

#include <algorithm>
#include <cmath>

using engine::Arg;
using engine::Format;

namespace {

template <typename W> void SetActive(const engine::Handle<W>& w, bool on) {
    if (W* p = w.Get(); p && p->gameObject()->activeSelf() != on) p->gameObject()->SetActive(on);
}
void SetActive(const engine::Handle<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

void SetText(const engine::Handle<engine::ui::Label>& l, const std::string& text) {
    if (engine::ui::Label* p = l.Get()) p->text = text;
}

std::string N0(int v) { return Format("{0:N0}", {Arg(v)}); }

/// Earned ammunition: "+" before a gain, nothing before none.
std::string Signed(int v) { return Format("{0}{1:N0}", {Arg(std::string(v > 0 ? "+" : "")), Arg(v)}); }

// An id outside the ammunition table, negative ones included, falls back to a fixed sprite name,
// so the table is never indexed out of range.
std::string AmmoSprite(int ammoId) {
    if (ammoId < 0 || ammoId >= static_cast<int>(CommonDB::Ammos.size())) return "Ammo 10";
    return Format("Ammo {0}", {Arg(CommonDB::Ammos[static_cast<size_t>(ammoId)].SprNo)});
}

} // namespace

void WidgetStrikeEnded::Awake() { Me = this; }

// Another instance may have claimed Me in its own Awake; only the current holder clears it.
void WidgetStrikeEnded::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void WidgetStrikeEnded::OnEnable() { ResetView(); }

// Back to the state before the wings: page 0, lines and buttons hidden, the leaving buttons locked
// through m_pagesShown. It leaves the booked values alone, so both OnEnable and SetData can run
// it.
void WidgetStrikeEnded::ResetView() {
    PageNo = 0;
    m_leaving = false;
    m_pagesShown = false;
    m_pagesShownAt = -1;
    if (engine::ui::Panel* c = ScoreContainer.Get()) c->anchoredPosition = {0, 0};
    for (auto* g : {&objKills, &objDeaths, &objScore, &objPrize, &objLeaguePrize}) SetActive(*g, false);
    SetActive(objMainScoresBack, false);
    SetActive(btnToHangar, false);
    SetActive(btnPlayAgain, false);
    SetActive(btnLeft, false);
    SetActive(btnRight, false);
    if (engine::ui::Button* b = btnPlayAgain.Get()) b->interactable = true;
}

void WidgetStrikeEnded::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    const std::string& reason = DataField(0);
    if (reason == "Defeat") EndReason = END_REASON::Defeat;
    else if (reason == "Victory") EndReason = END_REASON::Victory;
    else if (reason == "ToHangar") EndReason = END_REASON::ToHangar;
    else if (reason == "LostConnection") EndReason = END_REASON::LostConnection;
    // The old routines have to stop before the reset: a ScoreRoutine left from the previous
    // showing would go on revealing lines and set PageNo and m_pagesShown in the middle of the new
    // one.
    StopAllCoroutines();
    ResetView();

    // A showing again of the same run (a second end request, the screen brought
    // back) shows the booked values; it never pays twice.
    const long run = MissionRun ? MissionRun() : 0;
    // m_bookedRun starts at -1, so even run 0, which is also the value without a MissionRun
    // callback, is booked on its first showing. Showings of runs 4, 4 and 5 call MissionFinished
    // twice; the second 4 shows the values kept in the members.
    if (run != m_bookedRun) {
        m_bookedRun = run;
        m_outcome = ReadOutcome ? ReadOutcome() : MissionOutcome{};
        const MissionRewards r = PacketManager::MissionFinished(EndReason, m_outcome);
        ++m_bookings;
        Score = r.score;
        Prize = r.money;
        LeaguePrize = r.leaguePrize;
        Missile1Ammo = r.missile1Ammo;
        Missile2Ammo = r.missile2Ammo;
        Missile3Ammo = r.missile3Ammo;
        SupportAmmo = r.supportAmmo;
        FixAmmo = r.fixAmmo;
    }

    const std::array<int, 2> kd = ReadKillsDeaths ? ReadKillsDeaths() : std::array<int, 2>{0, 0};
    SetText(lblKills, N0(kd[0]));
    SetText(lblDeaths, N0(kd[1]));
    SetText(lblScore, N0(Score));
    SetText(lblPrize, N0(Prize));
    SetText(lblLeaguePrize, "+" + N0(LeaguePrize));
    const engine::Handle<engine::ui::Sprite>* icons[] = {&iconMissile1, &iconMissile2, &iconMissile3};
    for (size_t i = 0; i < 3; ++i)
        if (engine::ui::Sprite* s = icons[i]->Get()) s->spriteName = AmmoSprite(m_outcome.SlotUIDs[i]);
    SetText(lblMissile1, Signed(Missile1Ammo));
    SetText(lblMissile2, Signed(Missile2Ammo));
    SetText(lblMissile3, Signed(Missile3Ammo));
    SetText(lblSupport, Signed(SupportAmmo));
    SetText(lblFix, Signed(FixAmmo));

    // Indexed by the number of EndReason, so the order here has to follow the enum's; the clamp
    // keeps the index within the four titles.
    static constexpr Dic kTitles[] = {Dic::victory, Dic::defeat, Dic::to_hangar, Dic::lost_connection};
    SetText(lblTitle, GameDic::tr(kTitles[std::clamp(static_cast<int>(EndReason), 0, 3)]));
    if (engine::ui::Label* t = lblTitle.Get())
        t->color = EndReason == END_REASON::Defeat ? engine::Color(0.95f, 0.35f, 0.3f, 1) : engine::Color(1, 0.8f, 0.3f, 1);
    SetText(lblToHangar, GameDic::tr(Dic::to_hangar));
    ShowOnlineTable();
    StartCoroutine(WingsRoutine());
}

void WidgetStrikeEnded::ShowOnlineTable() {
    const OnlineResults r = ReadOnlineResults ? ReadOnlineResults() : OnlineResults{};
    const bool online = r.OperationUID >= 2 && r.OperationUID <= 4 && !r.Rows.empty();
    SetActive(objOnlineTable, online);
    // Over a table the earned ammunition is a strip along the top of the page.
    if (engine::ui::Panel* a = objAmmoRow.Get()) {
        // Position and scale are written in both cases, so a showing without a table undoes what
        // an earlier one with a table left.
        a->anchoredPosition = {0, online ? 108.0f : 0.0f};
        const float k = online ? 0.55f : 1.0f;
        a->transform()->SetLocalScale(engine::Vector3(k, k, 1));
    }
    if (!online) return;
    // Operation 3 has no sides: the headers go and both columns share the ally colour, apart from
    // the player's own row.
    const bool teams = r.OperationUID != 3;
    SetActive(objTeamHeaders, teams);
    SetText(lblOurScore, N0(r.OurScore));
    SetText(lblTheirScore, N0(r.TheirScore));
    const MatchColumns columns = SplitMatchTable(r.Rows, r.MyTeam, teams, LeftRows.size());
    // Fills one column from the top and hides the rows past its end: with three entries rows 0 to
    // 2 are filled and row 3 is switched off. The player's own colour wins over the side's.
    auto fill = [&](std::array<GUIResultRow, 4>& rows, const std::vector<MatchRow>& side, bool ally) {
        for (size_t i = 0; i < rows.size(); ++i) {
            GUIResultRow& row = rows[i];
            SetActive(row.Root, i < side.size());
            if (i >= side.size()) continue;
            const MatchRow& p = side[i];
            if (engine::ui::Sprite* b = row.sprBack.Get())
                b->color = p.IsMe ? colMyRow : (ally || !teams) ? colAllyRow : colEnemyRow;
            SetText(row.lblName, GUIManager::LangFix(p.Name));
            SetText(row.lblKills, N0(p.Kills));
            SetText(row.lblDeaths, N0(p.Deaths));
        }
    };
    fill(LeftRows, columns.Left, true);
    fill(RightRows, columns.Right, false);
}

// Runs on unscaled time, so a changed timeScale does not alter it. The alpha is full halfway: with
// 1.5 s it is 0.5 at 0.375 s and 1 at 0.75 s. A duration of 0 skips the loop, and with it the
// division.
engine::Routine WidgetStrikeEnded::WingsRoutine() {
    // The wings open over the title; their end starts the score lines.
    const double start = engine::Time::unscaledTime;
    while (engine::Time::unscaledTime - start < WingsDuration) {
        const float t = static_cast<float>((engine::Time::unscaledTime - start) / WingsDuration);
        if (engine::ui::Panel* w = Wings.Get()) w->alpha = std::min(1.0f, t * 2);
        co_await engine::NextFrame();
    }
    if (engine::ui::Panel* w = Wings.Get()) w->alpha = 1;
    WingAnimationFinished();
}

void WidgetStrikeEnded::WingAnimationFinished() { StartCoroutine(ScoreRoutine()); }

// Waits between the lines: kills at 0 s, deaths at 0.5, score at 1, prize at 1.5, and the slide
// starts at 3.5 s. A league prize comes first and puts all of that back by 1.5 s.
engine::Routine WidgetStrikeEnded::ScoreRoutine() {
    SetActive(objMainScoresBack, true);
    if (engine::ui::Panel* b = objMainScoresBack.Get()) b->alpha = 0;
    if (LeaguePrize > 0) {
        co_await engine::WaitForSeconds(0.5f);
        SetActive(objLeaguePrize, true);
        co_await engine::WaitForSeconds(1.0f);
    }
    if (engine::ui::Panel* b = objMainScoresBack.Get()) b->alpha = 0.6f;
    SetActive(objKills, true);
    co_await engine::WaitForSeconds(0.5f);
    SetActive(objDeaths, true);
    co_await engine::WaitForSeconds(0.5f);
    SetActive(objScore, true);
    co_await engine::WaitForSeconds(0.5f);
    SetActive(objPrize, true);
    co_await engine::WaitForSeconds(2.0f);
    const float target = static_cast<float>(ScoreContainerDesPosx);
    // Each frame covers a fraction of the remaining way, so the loop stops within 10 units and the
    // line after it sets the exact place. From 0 towards -900 a frame of 0.02 s gives k = 0.2 and
    // moves to -180, the next to -324. The test expects a target on the negative side.
    while (ScoreContainer && ScoreContainer->anchoredPosition.x > target + 10) {
        engine::ui::Panel* c = ScoreContainer.Get();
        const float k = engine::Mathf::Clamp01(engine::Time::deltaTime * 10);
        c->anchoredPosition = c->anchoredPosition + (engine::Vector2(target, 0) - c->anchoredPosition) * k;
        co_await engine::NextFrame();
    }
    if (engine::ui::Panel* c = ScoreContainer.Get()) c->anchoredPosition = {target, 0};
    // Has to be 1 before m_pagesShown is set, or Update would pull the container back to page 0.
    PageNo = 1;
    co_await engine::WaitForSeconds(0.5f);
    // A story mission is flown again from its own selection, not from here.
    if (engine::ui::Button* b = btnPlayAgain.Get()) b->interactable = m_outcome.OperationUID != 0;
    SetActive(btnToHangar, true);
    SetActive(btnPlayAgain, true);
    SetActive(btnLeft, true);
    SetActive(btnRight, true);
    m_pagesShown = true;
}

void WidgetStrikeEnded::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
    if (!m_pagesShown) return;
    if (m_pagesShownAt < 0) m_pagesShownAt = engine::Time::unscaledTime;
    // The condition stays true on later frames; m_leaving turns the repeated calls into no-ops.
    if (AutoAnswer && engine::Time::unscaledTime - m_pagesShownAt >= AutoAnswerDelay) btnToHangar_Clicked();
    if (engine::ui::Panel* c = ScoreContainer.Get()) {
        const engine::Vector2 target(static_cast<float>(ScoreContainerDesPosx * PageNo), 0);
        c->anchoredPosition =
            c->anchoredPosition + (target - c->anchoredPosition) * engine::Mathf::Clamp01(engine::Time::deltaTime * 10);
    }
}

// Triples game time while the background is held, which quickens movement based on deltaTime; the
// wings and the auto-answer, on unscaledTime, keep their pace.
void WidgetStrikeEnded::BackCollider_Pressed() { engine::Time::timeScale = 3; }
void WidgetStrikeEnded::BackCollider_Released() { engine::Time::timeScale = 1; }

// The two pages wrap: left from 0 gives 1 and right from 1 gives 0, so either button flips to the
// other page.
void WidgetStrikeEnded::btnLeft_Clicked() { PageNo = PageNo - 1 < 0 ? 1 : PageNo - 1; }
void WidgetStrikeEnded::btnRight_Clicked() { PageNo = PageNo + 1 > 1 ? 0 : PageNo + 1; }

// The buttons answer only once the result has been presented, and only the first tap.
void WidgetStrikeEnded::btnToHangar_Clicked() {
    if (m_leaving || !m_pagesShown) return;
    m_leaving = true;
    if (m_outcome.MissionNo > 0 && VideoADManager::Me)
        VideoADManager::Me->ShowInterstitial(CommonDB::ADConfig().IntADHangarCount);
    GUIManager::GoToSection(SECTION::LoadScene, "Hangar");
}

void WidgetStrikeEnded::btnPlayAgain_Clicked() {
    if (m_leaving || !m_pagesShown || m_outcome.OperationUID == 0) return;
    // An operation the table does not hold counts as offline; the range test comes before the
    // indexing.
    const bool online = !CommonDB::Operations.empty() && m_outcome.OperationUID >= 0 &&
                        m_outcome.OperationUID < static_cast<int>(CommonDB::Operations.size()) &&
                        CommonDB::Operations[static_cast<size_t>(m_outcome.OperationUID)].isOnline;
    // Another flight costs energy like any start; without it the refill opens and the results stay.
    if (online ? !MissionEnergy::Require() : !MissionEnergy::StartMission()) return;
    // Set only once the energy check has passed; set earlier, a refused start would leave both
    // buttons dead.
    m_leaving = true;
    if (online) {
        if (VideoADManager::Me) VideoADManager::Me->ShowInterstitial(CommonDB::ADConfig().IntADOnlineCount);
        GUIManager::ShowPopupMessage(POPUP::OnlineSearch, std::to_string(m_outcome.OperationUID));
        return;
    }
    if (VideoADManager::Me) {
        const CommonDB::ADConfigData config = CommonDB::ADConfig();
        if (m_outcome.OperationUID != 0) VideoADManager::Me->ShowInterstitial(config.IntADSurvivalCount);
        else if (m_outcome.MissionNo > 0) VideoADManager::Me->ShowInterstitial(config.IntADCareerCount);
    }
    // The scene's data joins operation and mission with a hash sign: operation 1, mission 3 gives
    // "1#3".
    GUIManager::GoToSection(SECTION::LoadScene,
                            Format("{0}#{1}", {Arg(m_outcome.OperationUID), Arg(m_outcome.MissionNo)}));
}
