#pragma once
// The layer of the HUD that follows the 3D scene: a marker over every living
// unit of the mission (name, distance, health, lock ring, lock colours), the
// gun's reticle, the hit marker, the dogfight-assist gauge over a locked
// aircraft and the arrow towards the current candidate enemy. Markers of units
// behind the camera are moved off screen and not drawn.
//
// The lock colours are told apart by more than hue, so a player who confuses
// red and green still reads them: locked is a dark red with its own cross-ring
// mark, the missile lock a bright yellow, unlocked white, and allies a mid blue
// with a round marker instead of the square one.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Fwd.h"

#include <functional>
#include <vector>

class Instrument;

/// The lock ring of one marker: it grows, turns and shows with the lock.
class GUIIconLock : public engine::Component {
public:
    engine::AnimationCurve curvScale{{0, 2.5f}, {1, 1}};
    /// x scales the input, y the output.
    engine::Vector2 adjScale{1, 1};
    engine::AnimationCurve curvRotate = engine::AnimationCurve::Linear(0, 0, 1, 180);
    engine::Handle<engine::ui::Sprite> sprMain;

    void SetPercent(float p);
    float Percent() const { return m_percent; }

private:
    float m_percent = 0;
};

/// The dogfight-assist gauge: segments light up one by one, then it turns red and spins.
class GUIDFC : public engine::Component {
public:
    float ShowPercent = 0;
    std::vector<engine::Handle<engine::ui::Sprite>> icnPrgrs;
    std::vector<engine::Handle<engine::ui::Sprite>> icnBack;
    engine::Color colGreen{0.45f, 1.0f, 0.6f, 1};
    engine::Color colRed{1.0f, 0.25f, 0.2f, 1};
    engine::Handle<engine::ui::Widget> wdgMe;
    engine::AnimationCurve BlicnkCurve{{0, 1}, {0.25f, 0.45f}, {0.5f, 1}};

    void Update() override;
};

/// One unit's marker.
class GUITarget : public engine::Component {
public:
    engine::Handle<engine::ui::Widget> wdgMe;
    engine::Handle<engine::ui::Sprite> icnMain;
    engine::Handle<GUIIconLock> effLock;
    engine::Handle<engine::ui::Label> lblDistant;
    engine::Handle<engine::ui::Label> lblName;
    engine::Handle<engine::ui::Widget> icnLocked;
    engine::Handle<engine::ui::Sprite> icnGrad;
    engine::Handle<engine::ui::ProgressBar> prgsHealth;
};

class GUIFightingHUD : public engine::Component {
public:
    static inline GUIFightingHUD* Me = nullptr;
    /// World point to screen pixels and depth (z > 0 in front); unset: the player's camera.
    using Projector = std::function<engine::Vector3(const engine::Vector3&)>;
    Projector projector;

    engine::Handle<engine::ui::Widget> icnReticle1; ///< hit marker
    engine::Handle<engine::ui::Widget> icnReticle2; ///< gun reticle
    float Reticle2LerpSpeed = 2;
    engine::Handle<GUIDFC> guiDFC;
    engine::Vector2 DFCGUIRelative{0, 0};
    engine::Handle<GUITarget> SampleAirTarget, SampleGroundTarget;
    std::vector<engine::Handle<GUITarget>> iconAirTargets, iconGroundTargets;
    engine::Color colLocked{0.92f, 0.12f, 0.08f, 1};
    engine::Color colSecLocked{1.0f, 0.92f, 0.25f, 1};
    engine::Color colNotLocked = engine::Color::white;
    engine::Color colSupport{0.35f, 0.65f, 1.0f, 1};
    // The settings' stronger-contrast markers: orange against sky blue, which every
    // common kind of colour blindness keeps apart, and a bigger locked icon.
    engine::Color colStrongLocked{1.0f, 0.45f, 0.0f, 1};
    engine::Color colStrongSecLocked{1.0f, 1.0f, 0.0f, 1};
    engine::Color colStrongSupport{0.3f, 0.75f, 1.0f, 1};
    float StrongLockedScale = 1.35f;
    engine::AnimationCurve BlinkCurve{{0, 1}, {0.25f, 0.25f}, {0.5f, 1}};
    engine::AnimationCurve curvNameScale{{0, 0.85f}, {1, 1}, {3, 1.1f}};
    // Names fade out beyond about 250 units and are gone past 375, so a crowd of far
    // units reads as distances only instead of a pile of overlapping names.
    engine::AnimationCurve curvNameAlpha{{0, 0}, {0.4f, 0}, {0.6f, 1}, {1, 1}};
    engine::Handle<engine::ui::Widget> texGoalIndic;
    float IndicPosX = 0.5f, IndicPosY = 0.5f;
    /// The marker icon shows only nearer than this; farther units show name and distance.
    float IconRange = 150;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    /// The player's shot damaged a unit: the hit marker flashes.
    static void PlayerHitSth();

    /// Updates one marker over `unit` (shown when `unit` is alive and in front).
    void ShowGUITargetOnAI(GUITarget& iconTarget, const Instrument& unit, bool isAir);
    /// The point a marker follows: the unit, or for an aircraft its fighter model.
    static engine::Vector3 TrackedPoint(const Instrument& unit, bool isAir);

private:
    engine::Vector3 Project(const engine::Vector3& world) const;
    void UpdateMarkers(std::vector<engine::Handle<GUITarget>>& pool, const engine::Handle<GUITarget>& sample,
                       const std::vector<engine::Handle<Instrument>>& units, bool isAir);
    void UpdateDFC(float dt);
    void UpdateGoalArrow(float dt);
    engine::Vector2 m_reticle{0.5f, 0.5f};
    float m_hitScale = 0, m_hitAlpha = 0;
};
