#include "ui/WidgetStrikeBegin.h"

#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/GUITypeWrite.h"

#include <algorithm>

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

void WidgetStrikeBegin::Awake() { Me = this; }

void WidgetStrikeBegin::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void WidgetStrikeBegin::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
}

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
    if (m.OperationUID >= 0 && m.OperationUID < static_cast<int>(CommonDB::Operations.size())) {
        name = CommonDB::Operations[static_cast<size_t>(m.OperationUID)].Name;
        description = CommonDB::Operations[static_cast<size_t>(m.OperationUID)].Description;
    }
    SetActive(lblMainText, true);
    if (engine::ui::Label* l = lblMainText.Get()) l->text = name;
    if (GUITypeWrite* d = lblDescription.Get()) {
        d->gameObject()->SetActive(true);
        SetAlpha(d->label, 1);
        d->SetText(description);
    }
    co_await engine::WaitForSeconds(0.5f);

    SetActive(startEffects, true);
    while (Alpha(lblMainText) < 0.95f && lblMainText) {
        const float a = engine::Mathf::Lerp(Alpha(lblMainText), 1, engine::Time::deltaTime * 3);
        SetAlpha(lblMainText, a);
        co_await engine::NextFrame();
    }
    SetAlpha(lblMainText, 1);
    co_await engine::WaitForSeconds(0.5f);

    if (m.OperationUID == 1) {
        if (engine::ui::Label* l = lblWaves.Get()) {
            l->text = engine::Format("{0:N0}", {engine::Arg(m.WaveNo)});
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
        co_await engine::WaitForSeconds(2.0f);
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
        SetAlpha(backTutorial, a + 0.3f);
        co_await engine::NextFrame();
    }
    SetAlpha(texLogo, 0);
    SetAlpha(backTutorial, 0);
    if (StartEngine) StartEngine();
    co_await engine::WaitForSeconds(6.0f);
}
