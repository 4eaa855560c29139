/*
 * Runs the search popup from opening until a match, a time-out or a cancel. SetData resets the
 * timers and asks StartSearch for a match; Update then drives the plane lights, the seconds left
 * and the time-out on unscaled time. m_operation doubles as the running flag: ending the search
 * sets it to -1, which stops Update's search work and further cancel presses.
 */
#include "ui/WidgetOnlineSearch.h"

#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <cmath>

namespace {
void TraceOnline(const std::string& line) {
    if (engine::Trace::On("online")) engine::Trace::Print("online", line);
}
} // namespace

void WidgetOnlineSearch::Awake() {
    Me = this;
    engine::Overrides::Apply("WidgetOnlineSearch", "SearchTimeout", SearchTimeout);
}

void WidgetOnlineSearch::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void WidgetOnlineSearch::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    const auto op = engine::InvariantText::ParseInt(DataField(0));
    // Only the online operations search; anything else is a caller's slip, shown as team battle.
    m_operation = op && *op >= 2 && *op <= 4 ? static_cast<int>(*op) : 2;
    if (!op || *op != m_operation) engine::Log::Warning("Online search opened with \"" + DataField(0) + "\"");
    // A connecting flag left from an earlier search would blank the seconds and hold off the
    // time-out.
    SetConnecting(false);
    planeIdx = 0;
    m_searchStart = engine::Time::unscaledTime;
    // Plane 0 is lit at once by the call below, so the first step is due a second later.
    m_nextPlane = m_searchStart + 1;
    LightPlanes();
    TraceOnline("search operation=" + std::to_string(m_operation));
    // Asked last, so a hook that answers at once with SetConnecting(true) is not undone by the
    // resets above.
    if (Links::StartSearch) Links::StartSearch(m_operation);
}

void WidgetOnlineSearch::SetConnecting(bool connecting) {
    // The flag is static and stored before the check for a popup, so Connecting() is right even
    // when none exists.
    s_connecting = connecting;
    WidgetOnlineSearch* w = Me;
    if (!w) return;
    if (engine::GameObject* g = w->objConnecting.Get()) g->SetActive(connecting);
    if (engine::GameObject* g = w->objWaiting.Get()) g->SetActive(!connecting);
    if (connecting) TraceOnline("search connecting");
}

void WidgetOnlineSearch::LightPlanes() {
    if (Planes.empty()) return;
    // Wraps the index: with five planes, 5 becomes 0. The empty check above also keeps this from
    // dividing by zero.
    planeIdx %= static_cast<int>(Planes.size());
    for (size_t i = 0; i < Planes.size(); ++i)
        if (engine::ui::Sprite* s = Planes[i].Get()) s->color = static_cast<int>(i) == planeIdx ? colActive : colDeactive;
}

void WidgetOnlineSearch::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* c = contMain.Get()) c->alpha = ShowPercent;
    if (!LastStateIsShow || m_operation < 0) return;
    const double now = engine::Time::unscaledTime;
    if (now >= m_nextPlane) {
        // Counted from now, not from the missed moment, so a long frame moves the light one plane
        // instead of several in a rush.
        m_nextPlane = now + 1;
        ++planeIdx;
        LightPlanes();
    }
    // With a limit of 40 and 12.3 seconds gone, 27.7 are left and the label reads 28.
    const double left = SearchTimeout - (now - m_searchStart);
    if (engine::ui::Label* l = lblTimeLeft.Get())
        l->SetText(s_connecting ? "" : std::to_string(std::max(0, static_cast<int>(std::ceil(left)))));
    // A formed match is on its way in: no time-out while it connects.
    if (!s_connecting && left <= 0) {
        TraceOnline("search timed out");
        // Marked as ended before the hook and the way back, so anything they trigger finds no
        // running search.
        m_operation = -1;
        if (Links::CancelSearch) Links::CancelSearch();
        GUIManager::GoBacK();
    }
}

void WidgetOnlineSearch::btnCancel_Clicked() {
    // A second press, or one after the time-out, must not close the link or go back again.
    if (m_operation < 0) return;
    TraceOnline("search cancelled");
    m_operation = -1;
    if (Links::CancelSearch) Links::CancelSearch();
    GUIManager::GoBacK();
}
