#pragma once
// The small pieces of the fighting HUD: weapon slots, the press-and-hold fire
// buttons, the blinking warnings, the kill feed's rows, the kill reward and
// next-wave pop-ups, and the broken-glass hit marks with the low-health fade.
// Every effect runs on unscaled time, so a paused game still finishes them.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"

#include <string>
#include <vector>

/// One weapon or equipment slot: its icon and its count.
class GUISlot : public engine::Component {
public:
    engine::Handle<engine::ui::Sprite> icnMain;
    engine::Handle<engine::ui::Label> lblAmount;
    /// Optional: an icon whose alpha follows `BlinkCurve` (the repair offer).
    engine::Handle<engine::ui::Sprite> icnBlink;
    engine::AnimationCurve BlinkCurve{{0, 1}, {0.5f, 0.2f}, {1, 1}};

    /// Icon sprite, amount "{0:N0}" tinted by how full the stock is against `minAmmo`.
    void SetData(const std::string& spriteName, int amount, int minAmmo);
    void Update() override;
};

/// A fire button held down: it holds one of the steering's input flags while pressed.
class GUIUseMissile : public engine::Component {
public:
    /// 0 gun, 1 bomb, 2 missile, 3 call support, 5 accelerate, 6 brake; 4 does nothing.
    int SlotNo = 0;

    void Awake() override;
    void OnDisable() override;

private:
    bool m_down = false;
};

/// One of the three blinking warnings (missile, low altitude, outside the area).
class GUIMissileWarning : public engine::Component {
public:
    float BlinkDuration = 0.25f;
    engine::Color colBlink1{1.0f, 0.25f, 0.2f, 1};
    engine::Color colBlink2{1.0f, 0.95f, 0.85f, 1};
    /// The widgets that blink (the icon and the text).
    std::vector<engine::Handle<engine::ui::Widget>> Widgets;

    void ShowAlert();
    void HideAlert();
    bool Shown() const;
    void Update() override;

private:
    double m_next = 0;
    bool m_phase = false;
};

/// One row of the kill feed: weapon icon, killer and victim.
class GUIKillItem : public engine::Component {
public:
    /// Seconds of real time on screen.
    float Duration = 10;
    engine::Handle<engine::ui::Sprite> icnMissile;
    engine::Handle<engine::ui::Label> lblKiller;
    engine::Handle<engine::ui::Label> lblKilled;
    engine::AnimationCurve curveScale{{0, 0.6f}, {0.04f, 1.1f}, {0.08f, 1}, {0.95f, 1}, {1, 0}};
    /// Where the row eases to, in its parent's units.
    engine::Vector2 TargetPos;

    void Start(const std::string& missileSprite, const std::string& killer, engine::Color killerColor,
               const std::string& killed, engine::Color killedColor);
    void Update() override;

private:
    double m_start = 0;
};

/// The money a kill earned: "+{0:N0}" that pops, shakes and fades.
class GUIKillEffect : public engine::Component {
public:
    struct KillEffect {
        int Money = 0;
    };
    float Duration = 1.6f;
    float AmountMltplyr = 1;
    engine::Handle<engine::ui::Label> lblAmount;
    engine::Handle<engine::ui::Sprite> sprGlow;
    engine::AnimationCurve GlowCurve{{0, 0}, {0.15f, 1}, {0.7f, 0.6f}, {1, 0}};
    engine::AnimationCurve AlphaCurve{{0, 0}, {0.1f, 1}, {0.8f, 1}, {1, 0}};
    engine::AnimationCurve ScaleCurve{{0, 2.2f}, {0.12f, 0.9f}, {0.2f, 1}, {1, 1.1f}};
    engine::AnimationCurve MoveCurve{{0, 14}, {0.3f, 2}, {1, 0}};

    void Show(int money);
    bool Active() const;
    void Update() override;

private:
    double m_start = 0;
    engine::Vector2 m_home;
};

/// The endless mission's banner for a new wave.
class GUINextWaveEffect : public engine::Component {
public:
    enum class NextWaveID { Endless = 0 };
    struct NextWaveEffect {
        NextWaveID ID = NextWaveID::Endless;
        std::string Text;
    };
    float SpeedMltplyr = 1.3f;
    float AmountMltplyr = 1;
    engine::Handle<engine::ui::Label> lblText;
    engine::Handle<engine::ui::Sprite> sprGlow;
    engine::Handle<engine::ui::Widget> icnMain;
    engine::AnimationCurve GlowCurve{{0, 0}, {0.5f, 1}, {4, 0.6f}, {5, 0}};
    engine::AnimationCurve AlphaCurve{{0, 0}, {0.3f, 1}, {4.3f, 1}, {5, 0}};
    engine::AnimationCurve ScaleCurve{{0, 1.6f}, {0.3f, 1}, {5, 1.05f}};

    void Show(NextWaveID id, const std::string& text);
    bool Active() const;
    void Update() override;

private:
    double m_start = 0;
};

/// A broken-glass mark where a bullet hit the canopy.
class GUIHitEffect : public engine::Component {
public:
    float SpeedMltplyr = 0.6f;
    engine::AnimationCurve ShowCurve{{0, 1}, {0.6f, 0.8f}, {1, 0}};

    /// Placed at random in the middle of the screen, turned and scaled at random.
    void HitTurret();
    void Update() override;

private:
    double m_start = 0;
};

/// The hits the player's fighter takes: glass marks, camera shake, the low-health fade.
class GUIHitmanager : public engine::Component {
public:
    static inline GUIHitmanager* Me = nullptr;
    std::vector<engine::Handle<GUIHitEffect>> HitEffects;
    /// The red fade over the screen while health is low.
    engine::Handle<engine::ui::Widget> BloodFade;
    engine::AnimationCurve BloodCurve{{0, 0.7f}, {0.5f, 1}, {1, 0.7f}};

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// A gun bullet hit the player's fighter.
    static void HitTurret();
    /// A missile exploded on the player's fighter.
    static void HitMissile();

private:
    int m_turretToken = 0, m_missileToken = 0;
};
