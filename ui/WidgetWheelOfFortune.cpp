/*
 * Runs a prize wheel as a small state machine: Stage decides what a press of the main button does
 * and which objects show. SetData loads the time of the last spin and fills the sections, then
 * UpdateGUIInfo settles Stage against the spin interval. Spin fixes the prize before the wheel
 * moves, Update plays the turn towards it, and FinishSpin saves the time and reports the prize.
 * The last spin time and the first-spin mark live in Prefs, so they outlast the widget.
 */
#include "ui/WidgetWheelOfFortune.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "services/VideoADManager.h"
#include "ui/GUIManager.h"

#include <cmath>

using engine::Arg;
using engine::Format;

namespace {

constexpr const char* kFirstTimeSpin = "FirstTimeSpin";
constexpr const char* kLastWheelSpin = "LastWheelSpin";

// Leaves objects already in the wanted state alone, since UpdateGUIInfo repeats its switches at
// every refresh; an empty handle is skipped.
void Switch(const engine::Handle<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

} // namespace

int WidgetWheelOfFortune::Trophy() {
    GameClient* client = MenuLinks::Profile();
    return client ? client->trophy.Val() : 0;
}

// Ammunition takes kinds 0 to 14 and equipment starts at 15, so kind 17 gives "Equipt 2". For the
// empty result SetData picks gold for -2 and silver for the rest.
std::string WidgetWheelOfFortune::KindIcon(int kind) {
    if (kind < 0) return {};
    if (kind < 15) return Format("Ammo {0}", {Arg(kind)});
    return Format("Equipt {0}", {Arg(kind - 15)});
}

int WidgetWheelOfFortune::DrawPrize(bool firstSpin) {
    if (firstSpin) return 0;
    engine::RandomSource& random = engine::Random::Menu();
    // Both ends of the range are drawn.
    if (random.Range(0, 39) == 0) return 0;
    return random.Range(1, SWSections - 1);
}

void WidgetWheelOfFortune::Awake() {
    // Nobody has spun yet: the first spin needs no video.
    Stage = engine::Prefs::HasKey(kFirstTimeSpin) ? STAGE::ReadyToView : STAGE::ReadyToSpin;
}

void WidgetWheelOfFortune::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    LastTimeWheelSpin = engine::Prefs::GetInt(kLastWheelSpin, 0);
    const int trophy = Trophy();
    for (int s = 0; s < SWSections; ++s) {
        int kind = 0, reward = 0;
        CommonDB::WheelInfo(s, trophy, kind, reward);
        WheelSectionContainer& section = WheelSections[static_cast<size_t>(s)];
        if (section.lblValue) section.lblValue->text = Format("{0:N0}", {Arg(reward)});
        if (section.icon) {
            const std::string icon = KindIcon(kind);
            section.icon->spriteName = !icon.empty() ? icon : kind == -2 ? "icon gold" : "icon silver";
        }
    }
    if (VideoADManager::Me) VideoADManager::Me->ReloadALLSystems();
    UpdateGUIInfo();
}

void WidgetWheelOfFortune::UpdateGUIInfo() {
    const bool waiting = MenuLinks::Now() - LastTimeWheelSpin < CommonDB::SpinWheelInterval.Val();
    // A turning wheel is left alone even inside the interval; losing Spinning here would keep
    // Update from ever reaching FinishSpin, and the prize would not be reported.
    if (waiting && Stage != STAGE::Spinning) {
        Stage = STAGE::WheelSpinned;
        Switch(objWinPrize, false);
        Switch(objComebakLater, true);
        Switch(objOK, true);
        Switch(objView, false);
        Switch(objSpin, false);
    } else {
        // The interval has run out, so the next spin must be earned again. ReadyToSpin is not
        // touched, so a watched video survives the refreshes.
        if (Stage == STAGE::WheelSpinned) Stage = STAGE::ReadyToView;
        Switch(objWinPrize, true);
        const bool view = Stage == STAGE::ReadyToView;
        Switch(objView, view);
        Switch(objSpin, !view);
        Switch(objOK, false);
        Switch(objComebakLater, false);
    }
    const bool arrows = Stage == STAGE::ReadyToView || Stage == STAGE::ReadyToSpin;
    if (arrowLeft) Switch(engine::Handle<engine::GameObject>(arrowLeft->gameObject()), arrows);
    if (arrowRight) Switch(engine::Handle<engine::GameObject>(arrowRight->gameObject()), arrows);
}

void WidgetWheelOfFortune::btnMain_Clicked() {
    switch (Stage) {
    case STAGE::WheelSpinned: GUIManager::GoBacK(); break;
    case STAGE::ReadyToSpin: Spin(); break;
    case STAGE::ReadyToView:
        VeltraAnalytics::AddTag("Request_VideoAD", 1);
        // Stage stays ReadyToView until AdShowedSuccessfullty moves it on, so a video that is
        // broken off earns no spin.
        if (VideoADManager::Me) VideoADManager::Me->ShowRewardVideo(ADReason::SpinWheel);
        break;
    case STAGE::Spinning: break;
    }
    UpdateGUIInfo();
}

void WidgetWheelOfFortune::Spin() {
    if (Stage != STAGE::ReadyToSpin) return;
    if (VideoADManager::Me) VideoADManager::Me->ReloadALLSystems();
    RemainingAngle = kStartAngle;
    // Read before the key is written; the other way round no spin would count as the first and win
    // the fixed section 0.
    const bool first = !engine::Prefs::HasKey(kFirstTimeSpin);
    if (first) engine::Prefs::SetInt(kFirstTimeSpin, 1);
    PrizeID = DrawPrize(first);
    if (btnMain) btnMain->SetInteractable(false);
    Stage = STAGE::Spinning;
}

void WidgetWheelOfFortune::AdShowedSuccessfullty() {
    Stage = STAGE::ReadyToSpin;
    UpdateGUIInfo();
}

void WidgetWheelOfFortune::FinishSpin() {
    if (btnMain) btnMain->SetInteractable(true);
    if (objPrizeParticle) {
        objPrizeParticle->SetActive(false);
        objPrizeParticle->SetActive(true);
    }
    // Leaving Spinning stops Update from finishing the same spin again in the next frame. The
    // stage and the time must both be set before UpdateGUIInfo, which reads them to choose the
    // waiting view.
    Stage = STAGE::WheelSpinned;
    LastTimeWheelSpin = MenuLinks::Now();
    engine::Prefs::SetInt(kLastWheelSpin, LastTimeWheelSpin);
    int kind = 0, amount = 0;
    CommonDB::WheelInfo(PrizeID, Trophy(), kind, amount);
    PacketManager::ShopAdReward(ADReason::SpinWheel, kind, amount);
    VeltraAnalytics::AddTag("WheelSpinned", 1);
    UpdateGUIInfo();
}

void WidgetWheelOfFortune::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    if (UpdateOnSecond) UpdateGUIInfo();
    const float t = static_cast<float>(engine::Time::unscaledTime);
    if (Stage == STAGE::Spinning) {
        if (RemainingAngle < -30.0f) {
            // The angle shrinks by about 40% a second: from -3600 to -30 is a factor of 120,
            // roughly ln(120) / 0.5 = 9.6 seconds. A frame longer than two seconds turns the angle
            // positive, which ends the spin at once.
            RemainingAngle *= 1.0f - 0.5f * engine::Time::unscaledDeltaTime;
            // When RemainingAngle reaches -30 the sum is the prize's resting angle: for PrizeID 3,
            // -30 + 120 = 90.
            if (Spinner)
                Spinner->transform()->SetLocalEulerAngles(
                    engine::Vector3(0, 0, RemainingAngle + 30.0f * static_cast<float>(PrizeID + 1)));
            const bool ticking = TickPlaying && TickPlaying();
            if (!ticking && SoundInterval < 0) {
                // From 1 the count falls each frame by 1 at full speed, but by only about 0.1 near
                // -360, where the next tick is some eleven frames away.
                SoundInterval = 1;
                if (PlayTick) PlayTick();
            }
            // The faster the wheel, the sooner the next tick.
            SoundInterval += RemainingAngle / 3600.0f;
        }
        // A separate test rather than an else, so the frame that crosses -30 also snaps the wheel
        // to the exact angle and pays out.
        if (RemainingAngle >= -30.0f) {
            if (Spinner)
                Spinner->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, 30.0f * static_cast<float>(PrizeID)));
            FinishSpin();
        }
    }
    // Decoration: bouncing arrows beside the main button, blinking lamps.
    const float bounce = 8.0f * std::fabs(std::sin(t * 4.0f));
    if (arrowRight) arrowRight->anchoredPosition.x = bounce + 148.0f;
    if (arrowLeft) arrowLeft->anchoredPosition.x = -186.0f - bounce;
    if (backLamps) backLamps->alpha = Stage == STAGE::Spinning ? 0.0f : 0.5f + 0.5f * std::sin(t * 5.0f);
}
