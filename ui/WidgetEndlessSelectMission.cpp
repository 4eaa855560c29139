/*
 * Runs the endless mission map: icons that can be tapped, a list of buttons for the same missions,
 * and the frame that marks the choice. A tap or a list click ends in Select, which marks the icon
 * and opens the EndlessInfo popup with the mission number and map position. SetData must
 * initialise the icons before ShowGlows is used, because the glows depend on each icon's cached
 * EnoughScore. The list buttons work out their lock afresh on every refresh instead.
 */
#include "ui/WidgetEndlessSelectMission.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "ui/GUITop.h"

#include <cmath>

using engine::Vector2;

namespace {

const CommonDB::MissionData* Mission(int no) {
    if (no < 0 || no >= static_cast<int>(CommonDB::EndlessMissions.size())) return nullptr;
    return &CommonDB::EndlessMissions[static_cast<size_t>(no)];
}

// A mission without an entry in the player's data counts as level 0, that is, not played.
int MissionLevel(const GameClient& c, int no) {
    if (no < 0 || no >= static_cast<int>(c.missions_data.size())) return 0;
    return c.missions_data[static_cast<size_t>(no)].Level;
}

// Takes handles to game objects and to components alike; if constexpr keeps the gameObject() call
// from being compiled for a GameObject itself.
template <typename T> void SetActive(const engine::Handle<T>& h, bool on) {
    if (T* p = h.Get()) {
        engine::GameObject* go = nullptr;
        if constexpr (std::is_same_v<T, engine::GameObject>)
            go = p;
        else
            go = p->gameObject();
        if (go->activeSelf() != on) go->SetActive(on);
    }
}

} // namespace

// ---- icon ---------------------------------------------------------------------------

void GUIMissionIcon::Init() {
    GameClient* c = MenuLinks::Profile();
    const CommonDB::MissionData* m = Mission(MissionNo);
    // Open when already played or when the trophies reach the mission's score. The result is kept
    // until the next Init, so a change in the profile does not show on the icon by itself.
    EnoughScore = c && m && (MissionLevel(*c, MissionNo) > 0 || c->trophy.Val() >= m->Score.Val());
    if (engine::ui::Sprite* s = sprDot.Get())
        s->spriteName = EnoughScore ? "icon Mission Dot Yellow" : "icon Mission Dot Red";
}

void GUIMissionIcon::SetSelected(bool selected) {
    IsSelected = selected;
    const float s = selected ? 1.3f : 1.0f;
    transform()->SetLocalScale(engine::Vector3(s, s, 1));
}

Vector2 GUIMissionIcon::MapPosition() const {
    auto* w = gameObject()->GetComponent<engine::ui::Widget>();
    return w ? w->anchoredPosition : Vector2();
}

// ---- list button ----------------------------------------------------------------------

void GUIMissionButton::Refresh() {
    const CommonDB::MissionData* m = Mission(MissionNo);
    GameClient* c = MenuLinks::Profile();
    if (engine::ui::Label* l = lblName.Get()) l->text = m ? m->Name : std::string();
    // The negation of the test in the icon's Init, so dot and lock agree when both are fresh. A
    // missing profile or row counts as locked.
    const bool locked = !c || !m || (MissionLevel(*c, MissionNo) == 0 && c->trophy.Val() < m->Score.Val());
    SetActive(icnLock, locked);
    SetActive(icnUnlock, !locked);
}

// ---- selection frame ----------------------------------------------------------------------

void GUIMissionIndicator::Update() {
    // Unscaled time keeps the frame turning even when game time is paused.
    const float dt = engine::Time::unscaledDeltaTime;
    m_insideAngle += InsideRot * dt;
    m_outsideAngle -= OutsideRot * dt;
    if (auto* w = gameObject()->GetComponent<engine::ui::Widget>()) w->alpha = Percent;
    // The parts shrink to normal size as Percent reaches 1: an InsideSize of 2 gives scale 3 at
    // Percent 0, 2.5 at 0.25 and 1 at the end.
    const float in = 1 + (1 - Percent) * InsideSize;
    const float out = 1 + (1 - Percent) * OutsideSize;
    if (engine::ui::Widget* i = Inside.Get()) {
        i->transform()->SetLocalScale(engine::Vector3(in, in, 1));
        i->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, m_insideAngle));
    }
    if (engine::ui::Widget* o = Outside.Get()) {
        o->transform()->SetLocalScale(engine::Vector3(out, out, 1));
        o->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, m_outsideAngle));
    }
}

void GUIMissionIndicator::PlaceAt(Vector2 mapPos) {
    if (auto* w = gameObject()->GetComponent<engine::ui::Widget>()) w->anchoredPosition = mapPos;
}

// ---- the map ---------------------------------------------------------------------------

void WidgetEndlessSelectMission::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // Each showing starts with fresh dots and nothing selected.
    for (auto& h : MissionIcons)
        if (GUIMissionIcon* icon = h.Get()) {
            icon->Init();
            icon->SetSelected(false);
        }
    if (GUIManager::Me && GUIManager::Me->TopWidget) GUIManager::Me->TopWidget->gameObject()->SetActive(true);
    if (MenuLinks::DisconnectRealtime) MenuLinks::DisconnectRealtime();
}

void WidgetEndlessSelectMission::SettledDown() {
    GameClient* c = MenuLinks::Profile();
    const CommonDB::MissionData* second = Mission(1);
    // A new player is shown the first mission at once.
    ShowGlows(true);
    // A player counts as new while the trophies are below what the second mission asks for.
    if (c && second && c->trophy.Val() < second->Score.Val()) Select(Icon(0));
}

void WidgetEndlessSelectMission::Hide() {
    ShowGlows(false);
    MenuWidget::Hide();
}

void WidgetEndlessSelectMission::ShowGlows(bool on) {
    // Only open missions glow; with on false every effect goes off.
    for (auto& h : MissionIcons)
        if (GUIMissionIcon* icon = h.Get()) SetActive(icon->Effect, on && icon->EnoughScore);
}

void WidgetEndlessSelectMission::UpdateGUIInfo() {
    for (auto& h : MissionButtons)
        if (GUIMissionButton* b = h.Get()) b->Refresh();
    GameClient* c = MenuLinks::Profile();
    if (engine::ui::Label* l = lblWaveNo.Get())
        l->text = engine::Format("{0:N0}", {engine::Arg(c ? c->wave.Val() : 0)});
}

void WidgetEndlessSelectMission::Update() {
    MenuWidget::Update();
    if (UpdateOnSecond) UpdateGUIInfo();
    if (contMain) contMain->alpha = ShowPercent;
}

GUIMissionIcon* WidgetEndlessSelectMission::Icon(int missionNo) {
    for (auto& h : MissionIcons)
        if (GUIMissionIcon* icon = h.Get(); icon && icon->MissionNo == missionNo) return icon;
    return nullptr;
}

// Null is accepted because Icon returns it for a mission that has no icon on the map.
void WidgetEndlessSelectMission::Select(GUIMissionIcon* icon) {
    if (!icon) return;
    // Counts only a change to selected: tapping the selected icon again reopens the popup without
    // raising the count.
    if (!icon->IsSelected) ++SelectSounds;
    icon->SetSelected(true);
    const Vector2 p = icon->MapPosition();
    // The position travels as whole numbers, cut toward zero: 120.7 is sent as 120.
    GUIManager::ShowPopupMessage(
        POPUP::EndlessInfo,
        engine::Format("{0}#{1}#{2}", {engine::Arg(icon->MissionNo), engine::Arg(static_cast<int>(p.x)),
                                       engine::Arg(static_cast<int>(p.y))}));
}

void WidgetEndlessSelectMission::User_Taped(engine::Vector3 screenPos) {
    engine::ui::Widget* map = Map.Get();
    // An empty map or screen rectangle is refused here and below, which also keeps the divisions
    // from dividing by zero.
    if (!map || map->width() <= 0 || map->height() <= 0) return;
    // Screen pixels to map units from the map's bottom-left corner.
    const engine::ui::Rect r = map->screenRect();
    if (r.width <= 0 || r.height <= 0) return;
    // With the map drawn from x = 100 at 800 pixels wide and measuring 1600 units, a tap at x =
    // 500 lands at 400 / 800 * 1600 = 800.
    const Vector2 at((screenPos.x - r.x) / r.width * map->width(),
                     (screenPos.y - r.y) / r.height * map->height());
    // An icon is hit within half the indicator's frame on either side of its centre, or within 50
    // units when there is no indicator.
    const float halfW = MissionIndicator ? MissionIndicator->FramWidth / 2 : 50;
    const float halfH = MissionIndicator ? MissionIndicator->FramHeight / 2 : 50;
    bool hit = false;
    // The loop goes on after a hit so that the remaining icons lose their selection.
    for (auto& h : MissionIcons) {
        GUIMissionIcon* icon = h.Get();
        if (!icon) continue;
        const Vector2 p = icon->MapPosition();
        if (std::fabs(p.x - at.x) <= halfW && std::fabs(p.y - at.y) <= halfH) {
            hit = true;
            Select(icon);
        } else {
            icon->SetSelected(false);
        }
    }
    // A tap on empty map leaves every icon deselected and clears the subsection.
    if (!hit) GUIManager::GoToSubSection(SUBSECTION::None, "");
}

void WidgetEndlessSelectMission::MoveIranMap(Vector2) {}

void WidgetEndlessSelectMission::DeselectAllMissions() {
    for (auto& h : MissionIcons)
        if (GUIMissionIcon* icon = h.Get()) icon->SetSelected(false);
}

void WidgetEndlessSelectMission::btnMission_Clicked(int missionNo) {
    // This clears the wanted icon too, so a list click counts as a new selection even when that
    // mission was already chosen.
    DeselectAllMissions();
    Select(Icon(missionNo));
}
