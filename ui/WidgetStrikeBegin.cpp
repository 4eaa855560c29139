/*
 * Plays the briefing before a mission as a coroutine. SetData stops any earlier run and starts
 * Briefing, which reads the mission through a callback and takes one of several paths: no wait,
 * the tutorial intro, the endless wave number, or the online teams sliding in. StartEngine and
 * MarkReady report progress to the outside, and Ready limits the mark to one per showing. A story
 * mission other than the tutorial ends after its title without either call.
 */
#include "ui/WidgetStrikeBegin.h"

#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "core/GameDic.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/GUITypeWrite.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename W> void SetActive(const engine::Handle<W>& w, bool on) {
    if (W* p = w.Get(); p && p->gameObject()->activeSelf() != on) p->gameObject()->SetActive(on);
}
void SetActive(const engine::Handle<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
template <typename W> void SetAlpha(const engine::Handle<W>& w, float a) {
    if (W* p = w.Get()) p->alpha = a;
}
// A missing widget reads as opaque, so the loops that wait for an alpha of 0.95 end at once
// instead of running forever.
template <typename W> float Alpha(const engine::Handle<W>& w) {
    const W* p = w.Get();
    return p ? p->alpha : 1.0f;
}

/// Switches particle-like effects off and on again, so they play from their start.
void Restart(const engine::Handle<engine::GameObject>& g) {
    SetActive(g, false);
    SetActive(g, true);
}

} // namespace

// Allies fill the rows from 0 up and the others from 7 down, so ally, enemy, ally gives 0, 7, 1.
// The result runs parallel to the input, and a player beyond the eighth gets -1. More than four on
// one side spill into the other half.
std::vector<int> BriefingRows(const std::vector<BriefingPlayer>& players) {
    std::vector<int> rows;
    std::array<bool, 8> taken{};
    for (const BriefingPlayer& p : players) {
        int row = -1;
        if (p.Ally) {
            for (int i = 0; i < 8 && row < 0; ++i)
                if (!taken[static_cast<size_t>(i)]) row = i;
        } else {
            for (int i = 7; i >= 0 && row < 0; --i)
                if (!taken[static_cast<size_t>(i)]) row = i;
        }
        if (row >= 0) taken[static_cast<size_t>(row)] = true;
        rows.push_back(row);
    }
    return rows;
}

// The result multiplies the resting distance: 3 at t 0, about 1.13 at 0.5 and 1 at the end. Near
// 0.9 it dips to about 0.96, which is the overshoot.
float WidgetStrikeBegin::curvOnlinePlayer(float t) {
    // Out at three times the resting travel, then eased in with a small overshoot.
    const float u = engine::Mathf::Clamp01(t);
    const float ease = 1 - (1 - u) * (1 - u) * (1 - u);
    return 3 - 2 * ease - 0.12f * std::sin(u * 3.14159f);
}

void WidgetStrikeBegin::Awake() { Me = this; }

void WidgetStrikeBegin::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void WidgetStrikeBegin::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
}

// The old routine is stopped first so two briefings cannot drive the same widgets. The fades
// advance by deltaTime, so a time scale left at 0 would stall them. Clearing m_ready lets this
// showing mark itself.
void WidgetStrikeBegin::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    StopAllCoroutines();
    engine::Time::timeScale = 1;
    m_ready = false;
    StartCoroutine(Briefing());
}

void WidgetStrikeBegin::Ready() {
    // One mark per showing, however the routine ends.
    if (m_ready) return;
    // Set before the callback, so a callback that leads back here cannot mark twice.
    m_ready = true;
    ++m_readyMarks;
    if (MarkReady) MarkReady();
}

engine::Routine WidgetStrikeBegin::Briefing() {
    if (NoWait && NoWait()) {
        // The mission is set up right after this screen shows: the mark waits for it.
        co_await engine::NextFrame();
        if (StartEngine) StartEngine();
        Ready();
        co_return;
    }
    // Puts back whatever an earlier showing left visible, before a path is chosen.
    SetAlpha(lblMainText, 0);
    SetActive(lblMainText, false);
    if (GUITypeWrite* d = lblDescription.Get()) {
        SetAlpha(d->label, 0);
        d->gameObject()->SetActive(false);
    }
    SetActive(objTutorial, false);
    SetActive(objEndless, false);
    SetActive(objTeamOnline, false);
    SetActive(startEffects, false);

    const BriefingMission m = ReadMission ? ReadMission() : BriefingMission{};
    if (m.OperationUID == 0 && m.MissionNo == kTutorialMission) {
        co_await TutorialIntro();
        Ready();
        co_return;
    }

    std::string name, description;
    // An operation outside the table leaves both texts empty, and the briefing goes on without
    // them.
    if (m.OperationUID >= 0 && m.OperationUID < static_cast<int>(CommonDB::Operations.size())) {
        name = CommonDB::Operations[static_cast<size_t>(m.OperationUID)].Name;
        description = CommonDB::Operations[static_cast<size_t>(m.OperationUID)].Description;
    }
    SetActive(lblMainText, true);
    if (engine::ui::Label* l = lblMainText.Get()) l->text = name;
    if (GUITypeWrite* d = lblDescription.Get()) {
        d->gameObject()->SetActive(true);
        SetAlpha(d->label, 1);
        d->SetText(GUIManager::LangFix(description)); // typewriters take text in display order
    }
    co_await engine::WaitForSeconds(0.5f);

    SetActive(startEffects, true);
    // Each step covers a share of the remaining gap, so the alpha nears 1 without quite arriving:
    // at deltaTime 0.02 it goes 0, 0.06, 0.116. The loop therefore stops at 0.95 and the alpha is
    // set to 1 after it.
    while (Alpha(lblMainText) < 0.95f && lblMainText) {
        const float a = engine::Mathf::Lerp(Alpha(lblMainText), 1, engine::Time::deltaTime * 3);
        SetAlpha(lblMainText, a);
        co_await engine::NextFrame();
    }
    SetAlpha(lblMainText, 1);
    co_await engine::WaitForSeconds(0.5f);

    if (m.OperationUID == 1) {
        // The wave is known once the mission has been set up, after this screen showed.
        const int wave = ReadMission ? ReadMission().WaveNo : m.WaveNo;
        // The number is made transparent before objEndless is switched on, so it does not flash up
        // ahead of its fade.
        if (engine::ui::Label* l = lblWaves.Get()) {
            l->text = engine::Format("{0:N0}", {engine::Arg(wave)});
            l->alpha = 0;
        }
        Restart(waveEffects);
        SetActive(objEndless, true);
        while (Alpha(lblWaves) < 0.95f && lblWaves) {
            SetAlpha(lblWaves, engine::Mathf::Lerp(Alpha(lblWaves), 1, engine::Time::deltaTime * 10));
            co_await engine::NextFrame();
        }
        if (StartEngine) StartEngine();
        co_await engine::WaitForSeconds(4.0f);
        float fade = 1;
        // One value drives all three texts so they vanish together. It only approaches 0, hence
        // the stop at 0.01.
        do {
            fade = engine::Mathf::Lerp(fade, 0, engine::Time::deltaTime * 6);
            SetAlpha(lblMainText, fade);
            if (GUITypeWrite* d = lblDescription.Get()) SetAlpha(d->label, fade);
            SetAlpha(lblWaves, fade);
            co_await engine::NextFrame();
        } while (fade > 0.01f);
        Ready();
        co_return;
    }
    if (m.OperationUID >= 2 && m.OperationUID <= 4) {
        SetActive(iconVS, true);
        SetActive(objTeamOnline, true);
        // The rows are filled first, so the panels that OnlineTeams moves already carry names and
        // colours.
        FillRows();
        co_await OnlineTeams();
        if (StartEngine) StartEngine();
        co_await engine::WaitForSeconds(3.0f);
        Ready();
    }
    // A story mission's own script starts its fight.
}

engine::Routine WidgetStrikeBegin::TutorialIntro() {
    SetAlpha(backTutorial, 1);
    SetAlpha(studioLogo, 0);
    SetAlpha(lblPresents, 0);
    SetAlpha(texLogo, 0);
    SetActive(texLogo, false);
    SetActive(objTutorial, true);
    co_await engine::WaitForSeconds(1.0f);

    // The same variable runs through all phases, each starting where the last one stopped. Rising
    // at 1 per second takes about 0.95 s, falling at 2 per second about 0.45 s.
    float a = 0;
    while (a < 0.95f) {
        a += engine::Time::deltaTime;
        SetAlpha(studioLogo, a);
        SetAlpha(lblPresents, a);
        co_await engine::NextFrame();
    }
    SetAlpha(studioLogo, 1);
    SetAlpha(lblPresents, 1);
    co_await engine::WaitForSeconds(1.5f);

    while (a > 0.05f) {
        a -= engine::Time::deltaTime * 2;
        SetAlpha(lblPresents, a);
        SetAlpha(studioLogo, a);
        co_await engine::NextFrame();
    }
    SetAlpha(lblPresents, 0);
    SetAlpha(studioLogo, 0);
    SetActive(texLogo, true);

    a = 0;
    while (a < 0.95f) {
        a += engine::Time::deltaTime;
        SetAlpha(texLogo, a);
        co_await engine::NextFrame();
    }
    SetAlpha(texLogo, 1);
    co_await engine::WaitForSeconds(3.0f);

    if (StartIntroCamera) StartIntroCamera();
    while (a > 0.05f) {
        a -= engine::Time::deltaTime * 2;
        SetAlpha(texLogo, a);
        // The backdrop stays 0.3 above the logo, so it thins out later: at 0.5 the logo is half
        // gone and the backdrop still at 0.8.
        SetAlpha(backTutorial, a + 0.3f);
        co_await engine::NextFrame();
    }
    SetAlpha(texLogo, 0);
    SetAlpha(backTutorial, 0);
    if (StartEngine) StartEngine();
    co_await engine::WaitForSeconds(6.0f);
}

void WidgetStrikeBegin::FillRows() {
    const std::vector<BriefingPlayer> players = ReadPlayers ? ReadPlayers() : std::vector<BriefingPlayer>{};
    // Hides all rows first, so names from a longer earlier list do not remain.
    for (GUITopPlayer& row : Players) SetActive(row.Root, false);
    const std::vector<int> rows = BriefingRows(players);
    const std::string iconFormat = GameDic::tr(Dic::rank_icon);
    for (size_t i = 0; i < players.size(); ++i) {
        if (rows[i] < 0) continue;
        GUITopPlayer& row = Players[static_cast<size_t>(rows[i])];
        const BriefingPlayer& p = players[i];
        SetActive(row.Root, true);
        if (engine::ui::Sprite* b = row.sprBack.Get()) b->color = p.Ally ? colAlly : colEnemy;
        if (engine::ui::Sprite* b = row.sprBackHollow.Get()) b->color = p.Ally ? colAllyHollow : colEnemyHollow;
        if (engine::ui::Label* l = row.lblPlayerName.Get()) l->text = GUIManager::LangFix(p.Name);
        if (engine::ui::Sprite* icon = row.icnLeague.Get())
            icon->spriteName = engine::Format(iconFormat.empty() ? "Rank {0}" : iconFormat, {engine::Arg(p.League)});
    }
}

engine::Routine WidgetStrikeBegin::OnlineTeams() {
    // The two teams slide in from the sides, row by row.
    const double start = engine::Time::time;
    for (;;) {
        const float t = static_cast<float>(engine::Time::time - start);
        for (size_t i = 0; i < 4; ++i) {
            // Here x is the speed, y the resting distance and z the delay. With (2, 300, 0.25), at
            // 0.5 s the curve is read at 0.5 and gives 1.13, placing the left panel at -339 and
            // the right one at 339.
            const engine::Vector3& adj = adjOnlinePlayerRows[i];
            const float h = curvOnlinePlayer((t - adj.z) * adj.x);
            const float y = 40 - OnlineRowStep * static_cast<float>(i);
            if (engine::ui::Panel* l = Players[i].Root.Get()) l->anchoredPosition = {-adj.y * h, y};
            if (engine::ui::Panel* r = Players[4 + i].Root.Get()) r->anchoredPosition = {adj.y * h, y};
        }
        // Tested after the rows are placed, so the last positions are applied. A row comes to rest
        // only if its delay plus 1 / speed fits into these two seconds.
        if (t >= 2) break;
        co_await engine::NextFrame();
    }
}
