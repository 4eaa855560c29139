/*
 * Places icon sprites on a turning map from the units' world x and z. Start derives the scale and
 * hides the two templates. In Strike mode LateUpdate then matches one icon list to the air units
 * and one to the ground units, places the player's icon, and turns and shifts the map around it.
 * GUIRadarEffect is independent and runs the sweep and dots on unscaled time.
 */
#include "ui/Radar.h"

#include "combat/AIGroundForce.h"
#include "combat/Battlefield.h"
#include "combat/Instrument.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

#include <cmath>
#include <numbers>

using engine::Vector2;
using engine::Vector3;

namespace {

float Heading(const engine::Transform& t) { return t.eulerAngles().y; }

void Place(engine::Component& icon, Vector2 at, float degrees) {
    icon.transform()->SetLocalPosition(Vector3(at.x, at.y, 0));
    icon.transform()->SetLocalEulerAngles(Vector3(0, 0, degrees));
}

void SetActive(engine::Component* c, bool on) {
    // Switches the object only on a change, since Icons asks for this every frame.
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

} // namespace

void GUIRadar::Start() {
    Width = (tranTopRight.x - tranBottomLeft.x) / kSpan;
    for (auto* sample : {&sprAirBot, &sprGroundBot})
        if (*sample) (*sample)->gameObject()->SetActive(false);
}

Vector2 GUIRadar::MapPoint(float x, float z) const {
    // With the default corners Width is 200 / 5000 = 0.04, so world (0, 0) lands on (0, 0) and
    // (1000, -500) on (40, -20).
    return {tranBottomLeft.x + Width * (x + kSpan / 2), tranBottomLeft.y + Width * (z + kSpan / 2)};
}

void GUIRadar::Icons(std::vector<engine::Handle<engine::ui::Sprite>>& list,
                     const engine::Handle<engine::ui::Sprite>& sample,
                     const std::vector<engine::Handle<Instrument>>& units, bool air, const Instrument* me) {
    // One icon per slot of the table, made from the template as the table grows.
    while (sample && list.size() < units.size()) {
        engine::GameObject* s = sample->gameObject();
        engine::GameObject* copy = engine::Instantiate(s, s->transform()->parent()->gameObject());
        copy->name = s->name + " " + std::to_string(list.size());
        copy->transform()->SetLocalScale(Vector3::one);
        copy->SetActive(false);
        list.emplace_back(copy->GetComponent<engine::ui::Sprite>());
    }
    for (size_t i = 0; i < list.size(); ++i) {
        engine::ui::Sprite* icon = list[i].Get();
        if (!icon) continue;
        // The list doesn't shrink with the table, so an icon past the end of units gets no unit
        // and is hidden.
        const Instrument* unit = i < units.size() ? units[i].Get() : nullptr;
        const bool alive = unit && !unit->IsDead && unit->gameObject()->activeInHierarchy();
        SetActive(icon, alive);
        if (!alive) continue;
        // Without a local player this is false, and the living units get enemy icons.
        const bool ally = me && unit->IsFriendOf(*me);
        if (air) {
            icon->spriteName = ally ? "icon Bot Support" : "icon Bot Enemy";
        } else {
            const auto* ground = dynamic_cast<const AIGroundForce*>(unit);
            const int no = ground ? ground->RadarSprNo : 0;
            icon->spriteName = engine::Format(ally ? "icon radar ally {0}" : "icon radar enemy {0}", {engine::Arg(no)});
        }
        const Vector3 at = unit->transform()->position();
        Place(*icon, MapPoint(at.x, at.z), -Heading(*unit->transform()));
    }
}

void GUIRadar::LateUpdate() {
    if (GameModeState::Current != GameMODE::Strike) return;
    // Covers a frame in which Start hasn't set the scale yet.
    if (Width <= 0) Width = (tranTopRight.x - tranBottomLeft.x) / kSpan;
    const Instrument* me = Battlefield::LocalPlayer.Get();
    Icons(sprAirBotList, sprAirBot, Battlefield::AIAirForces, true, me);
    Icons(sprGroundBotList, sprGroundBot, Battlefield::AIGroundForces, false, me);
    if (!me || !sprPlayer) return;
    const Vector3 at = me->transform()->position();
    const float heading = Heading(*me->transform());
    const Vector2 p = MapPoint(at.x, at.z);
    Place(*sprPlayer, p, -heading);
    // The map turns by heading and the player's icon by -heading; the two cancel, so the icon
    // points up.
    if (map) map->transform()->SetLocalEulerAngles(Vector3(0, 0, heading));
    // Where the player's icon sits once the map has turned; the mover takes it back to the middle.
    const float r = heading * std::numbers::pi_v<float> / 180.0f;
    // Example: heading 90 turns (40, 0) into (0, 40), and the mover goes to (0, -40).
    const Vector2 turned{p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r)};
    if (mapMover) mapMover->transform()->SetLocalPosition(Vector3(-turned.x, -turned.y, 0));
}

void GUIRadarEffect::OnEnable() { StartTime = engine::Time::unscaledTime; }

void GUIRadarEffect::Update() {
    const float t = static_cast<float>(engine::Time::unscaledTime - StartTime);
    if (Radar) Radar->transform()->SetLocalEulerAngles(Vector3(0, 0, t * Speed));
    // Degree holds offsets in seconds: with 1, t = 2.1 wraps to 0.1, the default curve's peak. The
    // 3 s period equals one sweep turn at the default 120 degrees per second, so change Speed, the
    // curve and this number together.
    for (size_t i = 0; i < Dots.size(); ++i)
        if (Dots[i]) Dots[i]->alpha = Curve.Evaluate(std::fmod(t + (i < Degree.size() ? Degree[i] : 0.0f), 3.0f));
}
