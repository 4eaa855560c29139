/*
 * Settings controls that load a choice from Prefs on Start, show it through named child objects
 * and hand it to their setters. The three-state control cycles through 1 to 3, while the toggle
 * holds 0 or 1. Start and Press apply the state; Sync only redraws it.
 */
#include "ui/GUISettingControls.h"

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "ui/GameSettings.h"

namespace {
void ShowChild(engine::GameObject* go, const char* name, bool on) {
    if (engine::GameObject* c = go->FindChild(name); c && c->activeSelf() != on) c->SetActive(on);
}
} // namespace

void GUIThreeStateButton::Start() {
    if (engine::Prefs::HasKey(PrefName)) InitialCond = engine::Prefs::GetInt(PrefName, InitialCond);
    Apply(InitialCond);
}

void GUIThreeStateButton::Apply(int c) {
    Cond = c;
    // A value outside 1 to 3 changes no child and calls no setter, but is still stored below.
    if (c >= 1 && c <= 3) {
        ShowChild(gameObject(), "L", c == 1);
        ShowChild(gameObject(), "M", c == 2);
        ShowChild(gameObject(), "H", c == 3);
        if (c == 1) SetLOW();
        else if (c == 2) SetMED();
        else SetHIGH();
    }
    // Saves only when the stored value differs, so a Start that finds its own value writes
    // nothing.
    if (!engine::Prefs::HasKey(PrefName) || engine::Prefs::GetInt(PrefName, c + 1) != c) {
        engine::Prefs::SetInt(PrefName, c);
        engine::Prefs::Save();
    }
}

// Steps 1 to 2, 2 to 3, and 3 back to 1, since 3 % 3 + 1 is 1.
void GUIThreeStateButton::Press() { Apply(Cond % 3 + 1); }

void GUIThreeStateGraphics::SetLOW() { GameSettings::ApplyQuality(0); }
void GUIThreeStateGraphics::SetMED() { GameSettings::ApplyQuality(1); }
void GUIThreeStateGraphics::SetHIGH() { GameSettings::ApplyQuality(2); }

void GUIOnOffToggle::Start() {
    Toggle = engine::Prefs::HasKey(PrefName) ? engine::Prefs::GetInt(PrefName, InitialCond) : InitialCond;
    if (Toggle != 0) {
        Toggle = 1;
        SetON();
        ShowState();
        return;
    }
    // Off: one toggle from on.
    Toggle = 0;
    ShowState();
    SetOFF();
}

void GUIOnOffToggle::Press() {
    Toggle = Toggle ? 0 : 1;
    ShowState();
    if (Toggle) SetON();
    else SetOFF();
    engine::Prefs::SetInt(PrefName, Toggle);
    engine::Prefs::Save();
}

void GUIOnOffToggle::Sync() {
    // Rereads the stored value, any nonzero counting as on, without calling SetON or SetOFF.
    Toggle = (engine::Prefs::HasKey(PrefName) ? engine::Prefs::GetInt(PrefName, InitialCond) : InitialCond) != 0 ? 1 : 0;
    ShowState();
}

void GUIOnOffToggle::ShowState() {
    ShowChild(gameObject(), "On", Toggle != 0);
    ShowChild(gameObject(), "Off", Toggle == 0);
}

void GUIOnOffSetting::SetON() {
    // Calls Set only when Get reports the opposite state, so applying an unchanged setting on
    // Start has no effect.
    if (Get && !Get() && Set) Set(true);
}
void GUIOnOffSetting::SetOFF() {
    if (Get && Get() && Set) Set(false);
}
