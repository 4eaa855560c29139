/*
 * Runs the in-mission HUD. Events subscribed in OnEnable lead to ResetFromDataBase, which picks
 * the panels for the mission kind, and to UpdateGUIInfo, which refreshes health, slots and stock.
 * Update slides the containers and, in Strike mode, hands a fresh mission snapshot to StepStrike
 * for the values that move each frame. The static entry points go through Me: pop-ups are queued
 * for StepStrike to play one at a time, while kill lines take a free item from the pool built in
 * Start.
 */
#include "ui/WidgetStrike.h"

#include "combat/InputControls.h"
#include "combat/Player.h"
#include "combat/PlayerFighters.h"
#include "combat/PlayerWeapons.h"
#include "combat/Battlefield.h"
#include "combat/Repair.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InvariantText.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "ui/GUIManager.h"
#include "ui/GUITypeWrite.h"
#include "ui/IncomingMessage.h"

#include <algorithm>

using engine::Arg;
using engine::Color;
using engine::Format;
using engine::Mathf;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

/// The count of the profile stock the weapons spend from.
int Stock(int ammoId) { return PlayerWeapons::StockOf(ammoId); }

// Ids index the table directly, so a negative or too large one gives null. Callers fall back to
// the sprite "none" or a minimum of 0.
const CommonDB::AmmoData* AmmoRow(int ammoId) {
    if (ammoId < 0 || ammoId >= static_cast<int>(CommonDB::Ammos.size())) return nullptr;
    return &CommonDB::Ammos[static_cast<size_t>(ammoId)];
}

std::string MissileSprite(int ammoId) {
    const CommonDB::AmmoData* row = AmmoRow(ammoId);
    return row ? Format("Missile {0}", {Arg(row->SprNo)}) : std::string("none");
}

// Compares the state first, so repeated refreshes touch the object only when its state changes. An
// unset handle is ignored.
void SetActive(const engine::Handle<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

template <typename W> void SetActive(const engine::Handle<W>& w, bool on) {
    if (w && w->gameObject()->activeSelf() != on) w->gameObject()->SetActive(on);
}

// The share of a cooldown still to go: timer 1 of interval 4 gives 0.75, and at or past the
// interval it is 0. An interval of zero or less also gives 0, which avoids the division.
float Fill(float timer, float interval) { return interval > 0 ? 1 - std::min(1.0f, timer / interval) : 0.0f; }

// ControlsHint sorts the methods on its own, so a new input method has to be considered in both
// places.
bool TouchMethod(INPUT_METHOD m) {
    return m == INPUT_METHOD::TouchLook || m == INPUT_METHOD::Joystick || m == INPUT_METHOD::Acceleration;
}

constexpr const char* kHintCountKey = "StrikeHintMissions";

} // namespace

// The comparison is strict, so equal scores keep the earlier entry: 4, 7, 7 gives the second. The
// result points into the table and is valid only while that table lives unchanged.
const StrikeMissionState::Score* BestOpponent(const std::vector<StrikeMissionState::Score>& table,
                                              const std::string& myPilotId) {
    const StrikeMissionState::Score* best = nullptr;
    for (const auto& entry : table)
        if (entry.PilotId != myPilotId && (!best || entry.Score > best->Score)) best = &entry;
    return best;
}

// Two straight blends joined at 0.5. A ratio of 0.75 lies halfway from warning to normal, since
// (0.75 - 0.5) * 2 is 0.5, and 0.25 lies halfway from critical to warning.
Color HealthColor(float r, Color critical, Color warning, Color normal) {
    r = Mathf::Clamp01(r);
    if (r > 0.5f) return Color::Lerp(warning, normal, (r - 0.5f) * 2);
    return Color::Lerp(critical, warning, 2 * r);
}

// ---- lifecycle ----------------------------------------------------------------------

void WidgetStrike::Awake() { Me = this; }

// Clears the shared pointer only if it is still this object, so a HUD that has since taken over Me
// stays reachable.
void WidgetStrike::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void WidgetStrike::Start() {
    // Every container slides in from the edge it sits on; the main one fades in.
    const Vector2 slides[5] = {{-420, 0}, {420, 0}, {0, -320}, {0, 0}, {0, 260}};
    for (size_t i = 0; i < m_offsets.size(); ++i) m_offsets[i] = slides[i];
    // Builds the pool of ten kill lines once. The copies start inactive, which is how
    // ShowKillEffect recognises a free one.
    if (SampleKillItem && KillItems.empty()) {
        engine::GameObject* sample = SampleKillItem->gameObject();
        sample->SetActive(false);
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* copy = engine::Instantiate(sample, sample->transform()->parent()->gameObject());
            copy->name = "KillItem " + std::to_string(i);
            copy->SetActive(false);
            KillItems.emplace_back(copy->GetComponent<GUIKillItem>());
        }
    }
    SetActive(tutHand, false);
    for (auto& g : tutMissileEffects) SetActive(g, false);
    if (MissionIncomingMessage) MissionIncomingMessage->Init();
    for (auto* alert : {&MissileAlert, &LowAltAlert, &OutsideAlert})
        if (*alert) (*alert)->HideAlert();
}

// The handlers capture nothing and go through Me, so an event that comes after the HUD is
// destroyed finds null and does nothing. OnDisable needs the tokens to unsubscribe.
void WidgetStrike::OnEnable() {
    m_spawnToken = Player::Spawned.Subscribe([](Player&) {
        if (Me) Me->ResetFromDataBase();
    });
    m_repairToken = Player::RepairOffered.Subscribe([](Player&) {
        if (Me) SetActive(Me->FixButton, true);
    });
    m_guiToken = PlayerWeapons::GUIInfoChanged.Subscribe([] {
        if (Me) Me->UpdateGUIInfo();
    });
    Player::CockpitAlignmentShown = [](bool shown) {
        if (Me) SetActive(Me->CockpitAlighnment, shown);
    };
}

void WidgetStrike::OnDisable() {
    Player::Spawned.Unsubscribe(m_spawnToken);
    Player::RepairOffered.Unsubscribe(m_repairToken);
    PlayerWeapons::GUIInfoChanged.Unsubscribe(m_guiToken);
    Player::CockpitAlignmentShown = nullptr;
}

void WidgetStrike::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    if (lblMissionObjective) lblMissionObjective->SetText("");
    if (lblMyName) {
        const GameClient* profile = Player::Profile ? Player::Profile() : nullptr;
        lblMyName->text = profile ? GUIManager::LangFix(profile->name) : std::string();
    }
    SetActive(objFixEffect, false);
    SetActive(FixButton, false);
    ResetFromDataBase();
    // The first missions show how to fly with the chosen method; later the key brings it back.
    const int seen = engine::Prefs::GetInt(kHintCountKey, 0);
    // Forgetting the last method makes ShowTouchControls refill lblHint. That must happen before
    // ShowHint, which refuses to show an empty label.
    m_lastMethod = -1;
    ShowTouchControls();
    // With HintMissions at 3, the stored count rises from 0 to 3 over three showings and then
    // stays. Methods without a hint text do not use up a showing.
    if (seen < HintMissions && !ControlsHint(static_cast<int>(InputControls::InputMethod)).empty()) {
        engine::Prefs::SetInt(kHintCountKey, seen + 1);
        m_hintUntil = Time::unscaledTime + HintSeconds;
        ShowHint(true);
    } else {
        ShowHint(false);
    }
}

// ---- spawn --------------------------------------------------------------------------

void WidgetStrike::ResetFromDataBase() {
    for (auto& l : lblScores)
        if (l) l->text = "0";
    SetActive(SlotSupport, false);
    SetActive(btnPause, false);
    for (auto* panel : {&objStory, &objEndless, &objTeamOnline, &objNavyOnline, &objDeathMatch})
        SetActive(*panel, false);
    SetActive(OnlineTable, false);
    const GameClient* profile = Player::Profile ? Player::Profile() : nullptr;
    // A slot shows only if its ammo id has stock left. The player's id goes first, and the
    // profile's choice fills in while that is negative; slot_1 of the profile belongs to the
    // second slot, slot_2 to the third.
    auto fitted = [&](int slot) {
        const int row = slot == 1 ? Player::Slot2UID : Player::Slot3UID;
        const int fromProfile = profile ? (slot == 1 ? profile->slot_1.Val() : profile->slot_2.Val()) : row;
        const int ammo = row >= 0 ? row : fromProfile;
        return ammo >= 0 && Stock(ammo) > 0;
    };
    SetActive(Slot1, true);
    SetActive(Slot2, fitted(1));
    SetActive(Slot3, fitted(2));
    // Only operations 0 and 1 get the pause button. An operation outside 0..4 leaves all mode
    // panels off, as they were hidden above.
    switch (StrikeLinks::Read().OperationUID) {
    case 0:
        SetActive(objStory, true);
        SetActive(btnPause, true);
        break;
    case 1:
        SetActive(objEndless, true);
        SetActive(SlotSupport, true);
        SetActive(btnPause, true);
        break;
    case 2: SetActive(objTeamOnline, true); break;
    case 3: SetActive(objDeathMatch, true); break;
    case 4: SetActive(objNavyOnline, true); break;
    default: break;
    }
    const int op = StrikeLinks::Read().OperationUID;
    SetActive(OnlineTable, op >= 2 && op <= 4);
    UpdateGUIInfo();
}

void WidgetStrike::UpdateGUIInfo() {
    const StrikeMissionState mission = StrikeLinks::Read();
    if (const Player* p = Player::Me) {
        const float max = p->MyAIProps.MaxHitpoint;
        const float hp = p->Hitpoint.Val();
        // The colour uses the clamped ratio, but the label is only kept from going below zero: 150
        // of 120 hitpoints colours as full and reads 125%.
        const float r = max > 0 ? Mathf::Clamp01(hp / max) : 0.0f;
        const Color c = HealthColor(r, colCriticalHealth, colWarningHealth, colDefaultHealth);
        for (auto& s : sprHealthes)
            if (s) s->color = c;
        if (lblHealth) lblHealth->SetFormat("{0:N0}%", {Arg(std::max(0.0f, max > 0 ? 100 * hp / max : 0.0f))});
    }
    const std::pair<GUISlot*, int> slots[] = {
        {Slot1.Get(), Player::Slot1UID}, {Slot2.Get(), Player::Slot2UID}, {Slot3.Get(), Player::Slot3UID}};
    for (auto [slot, ammo] : slots) {
        if (!slot || ammo < 0) continue;
        const CommonDB::AmmoData* row = AmmoRow(ammo);
        slot->SetData(MissileSprite(ammo), Stock(ammo), row ? row->MinAmmo.Val() : 0);
    }
    if (mission.Offline)
        for (size_t i = 0; i < iconSupports.size(); ++i)
            SetActive(iconSupports[i], static_cast<int>(i) < mission.RemainingSupports);
    if (mission.OperationUID == 4) {
        float ours = 0, theirs = 0;
        const int myTeam = Player::Me && Player::Me->MyPilot ? Player::Me->MyPilot->Team : 0;
        // Sums the hitpoints of each side; a ship not on the player's team counts for the other.
        // Negative values are held at 0 so they cannot lower the sum. With a maximum of 600, ships
        // at 200 and 100 give 0.5, shown as 50%.
        for (const auto& h : Battlefield::AIGroundForces) {
            const Instrument* ship = h.Get();
            if (!ship || !ship->MyPilot) continue;
            (ship->MyPilot->Team == myTeam ? ours : theirs) += std::max(0.0f, ship->Hitpoint.Val());
        }
        const float max = mission.MaxNavyOnlineShipHealth;
        const float a = max > 0 ? Mathf::Clamp01(ours / max) : 0, b = max > 0 ? Mathf::Clamp01(theirs / max) : 0;
        if (prgOurNavy) prgOurNavy->value = a;
        if (prgOppNavy) prgOppNavy->value = b;
        if (lblOurNavyPrc) lblOurNavyPrc->SetFormat("{0:N0}%", {Arg(100 * a)});
        if (lblOppNavyPrc) lblOppNavyPrc->SetFormat("{0:N0}%", {Arg(100 * b)});
    }
    if (lblAntiMissileCnt) lblAntiMissileCnt->SetFormat("{0:N0}", {Arg(Stock(CommonDB::EqFixId))});
    if (lblSupportCnt) lblSupportCnt->SetFormat("{0:N0}", {Arg(Stock(CommonDB::EqSupportId))});
}

// ---- per frame ----------------------------------------------------------------------

void WidgetStrike::Update() {
    MenuWidget::Update();
    // At ShowPercent 0.25 the first container stands at -420 * 0.75 = -315. At 1 the offsets
    // vanish, so moving containers must be laid out to rest at their local origin. Container 3
    // fades instead.
    const float hidden = 1 - ShowPercent;
    for (size_t i = 0; i < Containers.size(); ++i) {
        engine::ui::Widget* c = Containers[i].Get();
        if (!c) continue;
        if (i == 3) c->alpha = ShowPercent;
        else c->transform()->SetLocalPosition(Vector3(m_offsets[i].x * hidden, m_offsets[i].y * hidden, 0));
    }
    if (GameModeState::Current != GameMODE::Strike) return;
    StepStrike(StrikeLinks::Read());
    if (UpdateOnSecond) UpdateGUIInfo();
}

void WidgetStrike::StepStrike(const StrikeMissionState& mission) {
    const float dt = Time::unscaledDeltaTime;
    if (const Player* p = Player::Me) {
        if (lblSpeed) lblSpeed->SetFormat("{0:N0} km/h", {Arg(p->Speed * 30)});
        if (lblAltitude) lblAltitude->SetFormat("{0:N0} m", {Arg(p->transform()->position().y * 15)});
    }
    if (const PlayerWeapons* w = PlayerWeapons::Me) {
        // While rounds remain the fill shows the share already fired: 30 of 40 left gives 0.25.
        // With an empty magazine it shows the reload still to go, so one sprite serves both.
        const bool empty = w->Magazine < 1;
        if (fillTurret)
            fillTurret->fillAmount =
                empty ? Fill(w->TurretReloadTimer, w->TurretReloadInterval)
                      : (w->TurretMaxMagazine > 0 ? 1 - static_cast<float>(w->Magazine) / w->TurretMaxMagazine : 0);
        if (empty != m_reloading) {
            m_reloading = empty;
            SetActive(objReloadEffect, empty);
        }
        if (fillPrim) fillPrim->fillAmount = Fill(w->BombTimer, w->BombInterval);
        if (fillSec) fillSec->fillAmount = Fill(w->MissleTimer, w->MissileInterval);
        if (fillSupport) fillSupport->fillAmount = Fill(w->SupportTimer, w->SupportInterval);
    }
    // Clamped so a long frame lands on the target instead of passing it. At dt 0.02 the factor is
    // 0.2, and a label at scale 4 shrinks to 3.4 in that frame.
    const float ease = Mathf::Clamp01(dt * 10);
    for (auto& l : lblScores) {
        if (!l) continue;
        l->SetFormat("{0:N0}", {Arg(mission.MissionScore)});
        const float s = Mathf::Lerp(l->transform()->localScale().x, 1.0f, ease);
        l->transform()->SetLocalScale(Vector3(s, s, 1));
    }
    const int myTeam = Player::Me && Player::Me->MyPilot ? Player::Me->MyPilot->Team : 0;
    const auto teamScore = [&](int team) {
        return team >= 0 && team < static_cast<int>(mission.TeamScore.size()) ? mission.TeamScore[static_cast<size_t>(team)] : 0;
    };
    switch (mission.OperationUID) {
    case 3: {
        if (lblMyScore) lblMyScore->SetFormat("{0:N0}", {Arg(std::clamp(teamScore(myTeam), 0, 10))});
        const std::string myId = Player::Me && Player::Me->MyPilot ? Player::Me->MyPilot->id : std::string();
        const StrikeMissionState::Score* best = BestOpponent(mission.PlayerScores, myId);
        if (lblOppName) lblOppName->text = best ? GUIManager::LangFix(best->Name) : std::string();
        if (lblOppScore) lblOppScore->SetFormat("{0:N0}", {Arg(best ? std::clamp(best->Score, 0, 10) : 0)});
        break;
    }
    case 2: {
        // Each side has 10 tickets and loses one per point of the other. The opposing team is 4 -
        // myTeam, which pairs team 1 with team 3. If it has 3 points, ours is 7 and the bar 0.7.
        const int ours = std::clamp(10 - teamScore(4 - myTeam), 0, 10);
        const int theirs = std::clamp(10 - teamScore(myTeam), 0, 10);
        if (lblOurTicket) lblOurTicket->SetFormat("{0:N0}", {Arg(ours)});
        if (lblOppTicket) lblOppTicket->SetFormat("{0:N0}", {Arg(theirs)});
        if (prgOurTicket) prgOurTicket->value = static_cast<float>(ours) / 10;
        if (prgOppTicket) prgOppTicket->value = static_cast<float>(theirs) / 10;
        break;
    }
    case 1:
        if (lblWaves) {
            const std::string format = GameDic::tr(Dic::wave_name);
            lblWaves->text = GUIManager::LangFix(Format(format.empty() ? "Wave {0}" : format, {Arg(mission.WaveNo)}));
        }
        break;
    default: break;
    }
    if (GUIOnlineTable* table = OnlineTable.Get(); table && mission.OperationUID >= 2 && mission.OperationUID <= 4)
        table->RefreshTable(mission.Participants, myTeam);
    if (fillManouver)
        fillManouver->fillAmount = Mathf::Lerp(fillManouver->fillAmount, 1 - mission.Energy, dt * 20);

    // Queued effects wait until the single sample has finished, so they play in order without
    // overlapping. The front is copied before pop_front destroys it.
    if (!NextWaveEffects.empty() && SampleNextWaveEffect && !SampleNextWaveEffect->Active()) {
        const GUINextWaveEffect::NextWaveEffect e = NextWaveEffects.front();
        NextWaveEffects.pop_front();
        SampleNextWaveEffect->Show(e.ID, e.Text);
    }
    if (!KillEffects.empty() && SampleKillEffect && !SampleKillEffect->Active()) {
        const int money = KillEffects.front().Money;
        KillEffects.pop_front();
        SampleKillEffect->Show(money);
    }
    if (CockpitAlighnment && Player::CamView == CameraView::Cockpit && Player::Me && Player::Me->PlayerCamera) {
        // The y part of the camera's right vector is 0 when level and at most 1 either way, so the
        // marker turns within 45 degrees; 0.5 gives -22.5.
        const float y = Player::Me->PlayerCamera->transform()->right().y;
        CockpitAlighnment->transform()->SetLocalEulerAngles(Vector3(0, 0, -45 * y));
    }
    const std::pair<GUIMissileWarning*, bool> alerts[] = {{MissileAlert.Get(), mission.MissileAlertShown},
                                                         {LowAltAlert.Get(), mission.LowAltAlertShown},
                                                         {OutsideAlert.Get(), mission.OutsideAlertShown}};
    for (auto [alert, shown] : alerts)
        if (alert && alert->Shown() != shown) shown ? alert->ShowAlert() : alert->HideAlert();

    ShowTouchControls();
    if (engine::Input::GetKeyDown("F1")) {
        // The end time depends on the old m_hintShown, so it is set before ShowHint changes it. A
        // hint opened by the key ends so far ahead that in practice it does not time out.
        m_hintUntil = m_hintShown ? 0 : Time::unscaledTime + 1e9;
        ShowHint(!m_hintShown);
    } else if (m_hintShown && Time::unscaledTime > m_hintUntil) {
        ShowHint(false);
    }
}

void WidgetStrike::ShowTouchControls() {
    const int method = static_cast<int>(InputControls::InputMethod);
    const bool touch = TouchMethod(InputControls::InputMethod);
    if (method != m_lastMethod) {
        m_lastMethod = method;
        SetActive(objTouchButtons, touch);
        SetActive(wdgStickRim, InputControls::InputMethod == INPUT_METHOD::Joystick);
        if (lblHint) lblHint->text = ControlsHint(method);
        if (!touch && m_hintShown && lblHint && lblHint->text.empty()) ShowHint(false);
    }
    // The stick is drawn where its pad takes the finger; the knob follows it.
    if (InputControls::InputMethod != INPUT_METHOD::Joystick || !InputControls::Me) return;
    const GUIMoveTouchPad* pad = InputControls::Me->JoyTouch.Get();
    if (!pad) return;
    // The pad works in pixels and the widgets in fractions of the screen: a centre at 240 on a
    // width of 1200 becomes 0.2. Reading the size on each call follows a resize.
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    if (w <= 0 || h <= 0) return;
    if (wdgStickRim) wdgStickRim->SetScreenFraction({pad->Center.x / w, pad->Center.y / h});
    if (wdgStickKnob) {
        const Vector2 at = pad->IsTouched ? pad->KnobPosition : pad->Center;
        wdgStickKnob->SetScreenFraction({at.x / w, at.y / h});
    }
}

// A missing or empty label turns a request to show into a hide, which keeps m_hintShown in step
// with what can be read.
void WidgetStrike::ShowHint(bool shown) {
    if (shown && (!lblHint || lblHint->text.empty())) shown = false;
    m_hintShown = shown;
    SetActive(objHint, shown);
}

// An empty result means there is no hint, and SetData tests for it. While no language is loaded
// the key itself is returned.
std::string WidgetStrike::ControlsHint(int inputMethod) {
    // The keys of the built-in bindings (data/input.txt), in the chosen language.
    const char* key = nullptr;
    switch (static_cast<INPUT_METHOD>(inputMethod)) {
    case INPUT_METHOD::Keyboard: key = "%hud_hint_keyboard%"; break;
    case INPUT_METHOD::Mouse: key = "%hud_hint_mouse%"; break;
    case INPUT_METHOD::GamePad: key = "%hud_hint_gamepad%"; break;
    default: return {};
    }
    return GameDic::Lang ? GameLang::Lookup(GameDic::Lang->StTexts, key) : std::string(key);
}

// ---- entry points -------------------------------------------------------------------

void WidgetStrike::ShowNextWaveEffect(GUINextWaveEffect::NextWaveID id, const std::string& text) {
    if (Me) Me->NextWaveEffects.push_back({id, text});
}

void WidgetStrike::ShowPlayerKillerEffect(int money) {
    if (Me) Me->KillEffects.push_back({money});
}

// Enlarges the score labels to four times their size, and StepStrike eases them back to 1. The
// number shown comes from the mission snapshot.
void WidgetStrike::ShowPlayerHitEffect(int) {
    if (!Me) return;
    for (auto& l : Me->lblScores)
        if (l) l->transform()->SetLocalScale(Vector3(4, 4, 1));
}

void WidgetStrike::ShowKillEffect(int killerTeam, const std::string& killerName, int killedTeam,
                                  const std::string& killedName, int missileIndex) {
    if (!Me) return;
    // Older lines move before the new one starts, so it is not shifted with them. At -45 per kill,
    // two more kills move a line by -90 in all.
    for (auto& item : Me->KillItems)
        if (item) item->TargetPos.y += Me->KillItemDist;
    const int myTeam = Player::Me && Player::Me->MyPilot ? Player::Me->MyPilot->Team : 0;
    auto colour = [&](int team) { return team == myTeam ? Me->colOurTeam : Me->colOtherTeam; };
    // The first inactive item takes the line. While all are in use a new kill is not listed, so
    // the pool size limits how many show at once.
    for (auto& item : Me->KillItems) {
        if (!item || item->gameObject()->activeSelf()) continue;
        // Pilots carry their names shaped for the screen already: shaping them again would turn a
        // right-to-left name back to front.
        item->Start(missileIndex < 0 ? std::string("none") : MissileSprite(missileIndex), killerName,
                    colour(killerTeam), killedName, colour(killedTeam));
        return;
    }
}

// ---- buttons ------------------------------------------------------------------------

void WidgetStrike::btnFix_Clicked() {
    GameClient* profile = PlayerWeapons::Profile ? PlayerWeapons::Profile() : nullptr;
    Player* p = Player::Me;
    // The item check has to come before the stock is indexed and lowered; without a repair item
    // nothing is spent.
    if (!profile || !p || !HasRepairItem(*profile)) return;
    SetActive(objFixEffect, true);
    profile->ammo_data[static_cast<size_t>(CommonDB::EqFixId)].Ammo =
        profile->ammo_data[static_cast<size_t>(CommonDB::EqFixId)].Ammo - 1;
    p->Repair();
    SetActive(FixButton, false);
    UpdateGUIInfo();
}

void WidgetStrike::btnPaused_Clicked() { GUIManager::GoBacK(); }

void WidgetStrike::btnManouver_Clicked() {
    if (Player::Me && Player::Me->Fighters)
        Player::Me->Fighters->ManouverRoll(engine::Random::Menu().Range(0, 2) == 0 ? -1 : 1);
}

// Any view other than the cockpit leads into the cockpit, and the cockpit leads to third person.
void WidgetStrike::btnCam_Clicked() {
    Player::SetCamView(Player::CamView == CameraView::Cockpit ? CameraView::ThirdPerson : CameraView::Cockpit);
}
