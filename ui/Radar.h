#pragma once
// The radar: a square of 5000 world units around the map's centre, turned so
// the player's heading points up and shifted so the player sits in the middle;
// an icon for every living unit of the mission's tables, and a sweep.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"

#include <vector>

class Instrument;

class GUIRadar : public engine::Component {
public:
    /// World units the radar covers on each axis.
    static constexpr float kSpan = 5000;

    engine::Handle<engine::ui::Widget> map;
    engine::Handle<engine::ui::Widget> mapMover;
    engine::Handle<engine::ui::Sprite> sprAirBot, sprGroundBot, sprPlayer;
    /// The radar's corners, in the map mover's units.
    engine::Vector2 tranBottomLeft{-100, -100}, tranTopRight{100, 100};
    /// Radar units per world unit.
    float Width = 0;
    std::vector<engine::Handle<engine::ui::Sprite>> sprAirBotList, sprGroundBotList;

    void Start() override;
    void LateUpdate() override;

    /// Where world (x, z) lands on the radar, before the map is shifted.
    engine::Vector2 MapPoint(float x, float z) const;

private:
    void Icons(std::vector<engine::Handle<engine::ui::Sprite>>& list, const engine::Handle<engine::ui::Sprite>& sample,
               const std::vector<engine::Handle<Instrument>>& units, bool air, const Instrument* me);
};

/// The radar's sweep and its blinking dots.
class GUIRadarEffect : public engine::Component {
public:
    engine::Handle<engine::ui::Widget> Radar;
    std::vector<engine::Handle<engine::ui::Widget>> Dots;
    std::vector<float> Degree;
    engine::AnimationCurve Curve{{0, 0}, {0.1f, 1}, {1.2f, 0}, {3, 0}};
    /// Degrees per second.
    float Speed = -120;

    void OnEnable() override;
    void Update() override;

private:
    double StartTime = 0;
};
