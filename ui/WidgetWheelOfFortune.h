#pragma once
// The reward wheel: twelve prizes by league; one spin every SpinWheelInterval
// seconds. The very first spin is free and always wins section 0; every later
// spin is earned by watching a rewarded video first.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <array>
#include <functional>
#include <string>

class WidgetWheelOfFortune : public MenuWidget {
public:
    enum class STAGE { ReadyToView = 0, ReadyToSpin = 1, Spinning = 2, WheelSpinned = 3 };
    static constexpr int SWSections = 12;
    /// Where the wheel starts turning from; it stops at -30.
    static constexpr float kStartAngle = -3600.0f;

    struct WheelSectionContainer {
        engine::Handle<engine::ui::Label> lblValue;
        engine::Handle<engine::ui::Sprite> icon;
    };

    STAGE Stage = STAGE::ReadyToView;
    std::array<WheelSectionContainer, SWSections> WheelSections;
    engine::Handle<engine::GameObject> Spinner;
    float RemainingAngle = 0;
    int PrizeID = 0;
    int LastTimeWheelSpin = 0;
    float SoundInterval = 0;

    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Button> btnMain;
    engine::Handle<engine::GameObject> objWinPrize;
    engine::Handle<engine::GameObject> objComebakLater;
    engine::Handle<engine::GameObject> objView;
    engine::Handle<engine::GameObject> objSpin;
    engine::Handle<engine::GameObject> objOK;
    engine::Handle<engine::GameObject> objPrizeParticle;
    engine::Handle<engine::ui::Widget> arrowLeft;
    engine::Handle<engine::ui::Widget> arrowRight;
    engine::Handle<engine::ui::Sprite> backLamps;

    /// A tick of the turning wheel; unset: silent.
    static inline std::function<void()> PlayTick;
    /// Whether a tick is still sounding.
    static inline std::function<bool()> TickPlaying;

    void Awake() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    void Update() override;

    void btnMain_Clicked();
    /// Only in ReadyToSpin.
    void Spin();
    /// The wheel's video was watched to its end: the player may spin.
    void AdShowedSuccessfullty();
    /// The section a spin lands on: 0 on the very first spin, later 0 one time in 40, else 1..11.
    static int DrawPrize(bool firstSpin);
    /// The sprite of a prize kind; empty for currencies, which keep the section's own.
    static std::string KindIcon(int kind);

private:
    void FinishSpin();
    static int Trophy();
};
