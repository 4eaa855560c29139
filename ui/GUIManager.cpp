/*
 * Central navigation of the menus: tables link sections, subsections and popups to their widgets,
 * and static functions act on the one live manager, Me. One section is current at a time; changing
 * it hides the others and drops any subsection, while popups lie on top and can stack. Back
 * presses go to the open popup first, then to the section. Start switches every screen off and
 * opens the splash, and a short wait later the remaining screens are woken once. Without a live
 * manager the navigation calls do nothing.
 */
#include "ui/GUIManager.h"


#include "core/GameDic.h"
#include "core/GameClient.h"
#include "core/TextShaper.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/Time.h"
#include "engine/Watch.h"
#include "services/AndroidPlugin.h"
#include "ui/GUINoConnection.h"
#include "ui/GUITop.h"
#include "ui/WidgetToast.h"

#include <cmath>
#include <cstdlib>


using engine::Arg;
using engine::Format;

namespace {

bool StoreIsWorld() { return GameDic::Store.Region == MarketRegion::World; }

/// Puts a screen straight into its hidden state; it switches itself off on its next frame.
void SetHidden(MenuWidget* widget) {
    widget->ShowQueue.clear();
    widget->ShowPercent = 0;
    widget->LastStateIsShow = false;
    widget->IsShowing = false;
    widget->PrevStat = false;
}

} // namespace

// ---- names -------------------------------------------------------------------------

const char* SectionName(SECTION section) {
    // In the order of the enum, since its value is the index. The assertion below catches a wrong
    // number of names but not a wrong order. The "section" script command matches these spellings,
    // so a changed name changes the command.
    static const char* const kNames[] = {
        "None",          "SplashScreen", "Home",        "Ammo",         "Equipments",
        "SelectMissionEndless", "SelectMissionDaily", "LoadScene", "Strike", "StrikeEnd",
        "Profile",       "BuyFighter",   "FreeHangarCam", "StrikeBegin", "StrikeEnding",
        "Wait4Spawn",    "SelectMissionCareer", "AirPlanes", "Upgrade"};
    static_assert(std::size(kNames) == kSectionCount, "one name for each section");
    const int i = static_cast<int>(section);
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "?";
}

const char* SubSectionName(SUBSECTION subSection) { return subSection == SUBSECTION::None ? "None" : "?"; }

const char* PopupName(POPUP popup) {
    // Indexed by enum value like the section names. The "popup" command and the trace use these
    // exact spellings, so correcting one would break scripts that rely on it.
    static const char* const kNames[] = {
        "Exit",          "Shop",          "BuyAmmo",      "ChangeName",    "DailyRewardPopup", "reservefefed",
        "reservedasd",   "InviteCode",    "FillEnergy",   "RankUp",        "FighterNeeded",    "GiftCode",
        "GiftCodePopup", "RateUs",        "Ranking",      "Operations",    "Pause_BuyAmmo",    "Pause_Setting",
        "reserveddeded", "UnlockSooner",  "StoyInfo",     "EndlessInfo",   "OnlineSearch",     "Spinwheel",
        "None",          "OurGames",      "PauseMenu",    "PrivacyPolicy"};
    static_assert(std::size(kNames) == kPopupCount, "one name for each popup");
    const int i = static_cast<int>(popup);
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "?";
}

int MenuLinks::Now() {
    // The hook, once set, supplies the time. Before that the answer is whole seconds since the
    // program started, good for measuring spans but not a calendar time.
    if (CurrentTimeRough) return CurrentTimeRough();
    return static_cast<int>(engine::Time::realtimeSinceStartup);
}

// ---- lifecycle ---------------------------------------------------------------------

void GUIManager::Awake() {
    // The manager that woke last is the live one; the static functions all go through this
    // pointer.
    Me = this;
    // No frame has the number -1, so the first back press is never mistaken for a repeat.
    s_backKeyFrame = -1;
    GuiCamera = nullptr;
    if (engine::GameObject* camera = gameObject()->FindChild("GUICamera")) GuiCamera = camera;
    AndroidPlugin::ShowToast = [](const std::string& text) { ShowToast(text, 1.0f); };
    // "popup NAME [DATA]": a script opens any popup by its name, as a caller in the game would.
    engine::Script::RegisterCommand("popup", [](const std::vector<std::string>& args, std::string& error) {
        // The comma sets the error text and then returns false.
        if (args.empty()) return error = "needs a popup name", false;
        for (int i = 0; i < kPopupCount; ++i)
            if (args[0] == PopupName(static_cast<POPUP>(i))) {
                // A popup that has a name but no widget is not reported as an error: the call does
                // nothing and the command still succeeds.
                ShowPopupMessage(static_cast<POPUP>(i), args.size() > 1 ? args[1] : "");
                return true;
            }
        return error = "no popup " + args[0], false;
    });
    // "section NAME [DATA]": the same for a section.
    engine::Script::RegisterCommand("section", [](const std::vector<std::string>& args, std::string& error) {
        if (args.empty()) return error = "needs a section name", false;
        for (int i = 0; i < kSectionCount; ++i)
            if (args[0] == SectionName(static_cast<SECTION>(i))) {
                // True means that the name was known. GoToSection can still stay where it is, for
                // instance when the section has no screen.
                GoToSection(static_cast<SECTION>(i), args.size() > 1 ? args[1] : "");
                return true;
            }
        return error = "no section " + args[0], false;
    });
}

void GUIManager::OnDestroy() {
    // If another manager has already taken over, the old one must not wipe the shared state the
    // new one uses.
    if (Me != this) return;
    Me = nullptr;
    GuiCamera = nullptr;
    // Has to be cleared, or the next manager's first GoToSection could find its target already
    // current and return without showing it.
    CurrentSection = SECTION::None;
    CurrentSubSection.reset();
    CurrentPopup = POPUP::None;
    AndroidPlugin::ShowToast = nullptr;
}

void GUIManager::Start() {
    auto off = [](const engine::Handle<MenuWidget>& w) {
        if (w) w->gameObject()->SetActive(false);
    };
    // Everything goes off before the splash is requested, so no other screen is seen at startup.
    // The coroutine does its work only after its half second wait.
    for (auto& s : SectionStructs) off(s.SectionWidget);
    for (auto& s : SubSectionStructs) off(s.SubSectionWidget);
    for (auto& p : PopupStructs) off(p.PopupWidget);
    StartCoroutine(InitializeScreens());
    GoToSection(SECTION::SplashScreen, "");
}

engine::Routine GUIManager::InitializeScreens() {
    // Real time, so the wait ends even if game time stands still.
    co_await engine::WaitForSecondsRealtime(0.5f);
    // Every screen wakes once, then rests hidden. Screens shown since the start
    // (the splash, and whatever was opened meanwhile) are left as they are;
    // the rest go straight to hidden instead of fading out over the splash.
    auto rest = [](const engine::Handle<MenuWidget>& w) {
        if (!w || w->gameObject()->activeSelf()) return;
        // Switched on so that the widget wakes, then marked hidden at once, before it could be
        // seen.
        w->gameObject()->SetActive(true);
        SetHidden(w.Get());
    };
    for (auto& s : SectionStructs) rest(s.SectionWidget);
    for (auto& s : SubSectionStructs) rest(s.SubSectionWidget);
    for (auto& p : PopupStructs) rest(p.PopupWidget);
}

void GUIManager::Update() {
    // "Pause" goes back in every section, "Cancel" in all but the fight. Both can come down in one
    // frame, which BackKeyPressed counts as one press.
    if (engine::Input::GetButtonDown("Pause")) BackKeyPressed();
    // The pad's B goes back in the menus; while fighting it is a weapon button.
    if (CurrentSection != SECTION::Strike && engine::Input::GetButtonDown("Cancel")) BackKeyPressed();
    // The amounts follow the profile while the bar is hidden too (in missions),
    // so it never counts up what was earned long ago when it comes back.
    if (TopWidget) TopWidget->ChaseAmounts();
}

// ---- navigation --------------------------------------------------------------------

void GUIManager::GoToSection(SECTION section, const std::string& additionalData) {
    if (!Me) return;
    // Asking for the current section again does nothing, so its additional data is dropped as
    // well.
    if (section != SECTION::None && CurrentSection == section) return;

    // Looked up before anything is hidden, so a refused request leaves the screen as it was.
    bool registered = false;
    for (auto& s : Me->SectionStructs)
        if (s.Section == section && s.SectionWidget) registered = true;
    if (!registered) {
        // A screen that is not built yet: stay where we are rather than blank the screen.
        engine::Log::Warning(std::string("No screen for section ") + SectionName(section));
        return;
    }

    // A subsection belongs to the section being left, so it is closed first.
    GoToSubSection(SUBSECTION::None, "");
    for (auto& s : Me->SectionStructs)
        if (s.Section != section && s.SectionWidget) s.SectionWidget->Hide();
    for (auto& s : Me->SectionStructs) {
        if (s.Section != section || !s.SectionWidget) continue;
        CurrentSection = section;
        // The new screen waits for one animation length, giving the old one time to leave: a
        // multiplier of 4 gives a quarter of a second. CurrentSection has already changed by then,
        // so input during the wait belongs to the new section.
        s.SectionWidget->Show(1.0f / s.SectionWidget->AnimationTimeMultiplyer, additionalData);
    }
    Me->SetTopButtons();

    engine::Watch::Set("section", SectionName(section));
    engine::Trace::Print("section", SectionName(section));
}

void GUIManager::SetTopButtons() {
    // The bar gets true only for the home section. Called after CurrentSection is set, as it reads
    // that value.
    if (TopWidget) TopWidget->SetButtonsFor(CurrentSection == SECTION::Home);
}

void GUIManager::GoToSubSection(SUBSECTION subSection, const std::string& additionalData) {
    if (!Me) return;
    // Read before the reset below, because the delay depends on whether something was open: the
    // new subsection waits only when an old one has to leave.
    const bool hadCurrent = CurrentSubSection.has_value();
    for (auto& s : Me->SubSectionStructs)
        if (s.SubSectionWidget) s.SubSectionWidget->Hide();
    // A subsection without a widget, such as None, finds no match in the loop below, so the call
    // just closes what was open.
    CurrentSubSection.reset();
    for (auto& s : Me->SubSectionStructs) {
        if (s.SubSection != subSection || !s.SubSectionWidget) continue;
        const float delay = hadCurrent ? 1.0f / s.SubSectionWidget->AnimationTimeMultiplyer : 0.0f;
        s.SubSectionWidget->Show(delay, additionalData);
        CurrentSubSection = subSection;
    }
}

void GUIManager::ShowPopupMessage(POPUP popup, const std::string& serializedData) {
    if (!Me) return;
    // A copy, since the redirect below may replace the data.
    std::string data = serializedData;
    // The wheel may only open once the player has answered the consent question;
    // the privacy screen opens the wheel after the answer.
    if (popup == POPUP::Spinwheel && StoreIsWorld() && VeltraAnalytics::GetTag<int>("gdpr_consent", -1) == -1) {
        // Changed before the table is searched, so CurrentPopup and the trace name the privacy
        // screen and not the wheel. The data tells that screen what to open next.
        popup = POPUP::PrivacyPolicy;
        data = "spinWheel";
    }
    for (auto& p : Me->PopupStructs) {
        if (p.Popup != popup || !p.PopupWidget) continue;
        // Set only when a widget was found, so asking for an unbuilt popup leaves the current one
        // current. Popups already open are not hidden, which is how they stack.
        CurrentPopup = popup;
        p.PopupWidget->gameObject()->SetActive(true);
        p.PopupWidget->Show(0.0f, data);
        engine::Trace::Print("section", std::string("popup ") + PopupName(popup));
    }
}

void GUIManager::GoBacK() {
    if (Me) Me->GoBack();
}

void GUIManager::BackKeyPressed() {
    // Several buttons can mean back. Without this, two in one frame could close a popup and also
    // leave the section beneath it.
    if (s_backKeyFrame == engine::Time::frameCount) return;
    s_backKeyFrame = engine::Time::frameCount;
    GoBacK();
}

// Gives the table entry itself, not a copy, or null when there is no manager, section or widget.
// If a section is listed twice, the last entry wins.
SectionStruct* GUIManager::CurrentSectionStruct() {
    if (!Me || CurrentSection == SECTION::None) return nullptr;
    SectionStruct* found = nullptr;
    for (auto& s : Me->SectionStructs)
        if (s.Section == CurrentSection && s.SectionWidget) found = &s;
    return found;
}

// The entry can belong to a popup that is already closed, because GoBack does not clear
// CurrentPopup. Check that its object is active before treating it as open, as GoBack does.
PopupStruct* GUIManager::CurrentPopupStruct() {
    if (!Me || CurrentPopup == POPUP::None) return nullptr;
    PopupStruct* found = nullptr;
    for (auto& p : Me->PopupStructs)
        if (p.Popup == CurrentPopup && p.PopupWidget) found = &p;
    return found;
}

void GUIManager::GoBack() {
    // Taken before any navigation, so the last step of this method still knows the section in
    // which the key was pressed.
    const SectionStruct* pressedOn = CurrentSectionStruct();
    PopupStruct* popup = CurrentPopupStruct();
    if (popup && popup->PopupWidget && popup->PopupWidget->gameObject()->activeSelf()) {
        popup->PopupWidget->Hide();
        engine::Trace::Print("section", std::string("close ") + PopupName(popup->Popup));
        // Without a popup to return to, those still on screen are shown again; otherwise only the
        // named one opens.
        if (popup->BackPopup == POPUP::None) {
            // Popups still on screen underneath come forward again, one that is
            // fading out too; the last of them in table order becomes current.
            for (auto& p : PopupStructs)
                if (&p != popup && p.PopupWidget && p.PopupWidget->gameObject()->activeSelf())
                    ShowPopupMessage(p.Popup, "");
        } else {
            ShowPopupMessage(popup->BackPopup, "");
        }
    } else if (pressedOn) {
        switch (pressedOn->Section) {
        case SECTION::Strike:
            // In a fight the key opens the pause menu only when Offline() is true; otherwise it
            // does nothing.
            if (MenuLinks::Offline()) ShowPopupMessage(POPUP::PauseMenu, "");
            break;
        case SECTION::Home: ShowPopupMessage(POPUP::Exit, ""); break;
        default:
            // A screen with steps of its own gets the key first. True means it went back one step
            // inside, so the section stays.
            if (auto* inner = dynamic_cast<BackInside*>(pressedOn->SectionWidget.Get()); inner && inner->GoBackInside())
                break;
            // A section with nowhere to go back to ignores the key, and the return also skips the
            // step after the switch.
            if (pressedOn->BackSection == SECTION::None) return;
            GoToSection(pressedOn->BackSection, "");
            break;
        }
    }
    // Runs after closing a popup too: going back from one opened over this map also clears the
    // map's selection.
    if (pressedOn && pressedOn->Section == SECTION::SelectMissionEndless)
        if (auto* map = dynamic_cast<FreeTouchMap*>(pressedOn->SectionWidget.Get())) map->DeselectAllMissions();
}

void GUIManager::ShowNoConnection() {
    if (Me && Me->NoConnection) Me->NoConnection->Show();
}

void GUIManager::HoldNoConnection(bool on) {
    if (Me && Me->NoConnection) Me->NoConnection->Hold(on);
}

void GUIManager::ShowToast(const std::string& content, float duration) {
    if (!Me || !Me->ToastScreen) return;
    WidgetToast* toast = Me->ToastScreen.Get();
    if (toast->gameObject()->activeSelf()) return; // one toast at a time; this one is lost
    // Turns seconds into animation speed: 2 seconds give 0.5. The lower bound prevents a division
    // by zero and limits the speed to 100.
    toast->AnimationTimeMultiplyer = 1.0f / std::max(duration, 0.01f);
    toast->Show(0.0f, content);
    engine::Trace::Print("section", "toast " + content);
}

// ---- top bar -----------------------------------------------------------------------

namespace {
// Null without a manager or a bar. The functions below test it, so updates that arrive before the
// bar exists are dropped.
GUITop* Top() { return GUIManager::Me ? GUIManager::Me->TopWidget.Get() : nullptr; }
} // namespace

void GUIManager::FillInitInfo() {
    if (GUITop* top = Top()) top->FillInitInfo();
}
void GUIManager::UpdatePlayerNameGUI() {
    if (GUITop* top = Top()) top->UpdatePlayerNameGUI();
}
void GUIManager::UpdatePlayerAvatar() {
    if (GUITop* top = Top()) top->UpdatePlayerAvatar();
}
void GUIManager::UpdateGUIGold() {
    if (GUITop* top = Top()) top->UpdateGUIGold();
}
void GUIManager::UpdateGUIMoney() {
    if (GUITop* top = Top()) top->UpdateGUIMoney();
}
void GUIManager::UpdateGUIXP(bool showEffect) {
    if (GUITop* top = Top()) top->UpdateGUIXP(showEffect);
}
void GUIManager::UpdateGUITrophy(bool showEffect) {
    if (GUITop* top = Top()) top->UpdateGUITrophy(showEffect);
}

// ---- texts -------------------------------------------------------------------------

std::string GUIManager::TimeToString(int t, const std::string& zeroString) {
    static const std::string kDay = "روز", kHour = "ساعت", kMinute = "دقیقه", kSecond = "ثانیه", kAnd = "و";
    // Zero and negative times return the caller's text as it is, without LangFix.
    if (t <= 0) return zeroString;
    std::string text;
    // Joins two units, leaving the second out when it is zero: 3600 seconds read as one hour, with
    // no minutes.
    auto pair = [&](int a, const std::string& unitA, int b, const std::string& unitB) {
        if (b == 0) return Format("{0} {1}", {Arg(a), Arg(unitA)});
        return Format("{0} {1} {2} {3} {4}", {Arg(a), Arg(unitA), Arg(kAnd), Arg(b), Arg(unitB)});
    };
    // Only the two largest units are kept and the rest is cut off, not rounded: 90061 seconds give
    // 1 day and 1 hour, dropping the last minute and second.
    if (t >= 86400) text = pair(t / 86400, kDay, (t % 86400) / 3600, kHour);
    else if (t >= 3600) text = pair(t / 3600, kHour, (t % 3600) / 60, kMinute);
    else if (t >= 60) text = pair(t / 60, kMinute, t % 60, kSecond);
    else text = Format("{0} {1}", {Arg(t), Arg(kSecond)});
    return LangFix(text);
}

std::string GUIManager::TimeToStringEn(int t, const std::string& zeroString) {
    if (t <= 0) return zeroString;
    // From a day up, days and hours: 90000 gives "1d 1h", and 86400 just "1d".
    if (t >= 86400) {
        const int h = (t % 86400) / 3600;
        if (h == 0) return Format("{0}d", {Arg(t / 86400)});
        return Format("{0}d {1}h", {Arg(t / 86400), Arg(h)});
    }
    // From an hour up the two fields are hours and minutes, below that minutes and seconds: 7500
    // gives "02:05", and so does 125.
    if (t >= 3600) return Format("{0:D2}:{1:D2}", {Arg(t / 3600), Arg((t % 3600) / 60)});
    if (t >= 60) return Format("{0:D2}:{1:D2}", {Arg(t / 60), Arg(t % 60)});
    return Format("00:{0:D2}", {Arg(t)});
}

std::string GUIManager::LangFix(std::string_view text) { return TextShaper::LangFix(text); }
std::string GUIManager::Unmark(std::string_view text) { return TextShaper::Unmark(text); }
std::string GUIManager::ReplaceAt(std::string_view input, int index, char32_t newChar) {
    return TextShaper::ReplaceAt(input, index, newChar);
}

// ---- the hangar's free-touch area ----------------------------------------------------

void GUIManager::FreeTouch_Tap(engine::Vector3 screenPos) {
    // Decided by the section at the moment of the tap. A tap switches between home and the free
    // camera, and on the endless map it is passed on with its position; other sections ignore it.
    SectionStruct* current = CurrentSectionStruct();
    if (!current) return;
    switch (current->Section) {
    case SECTION::FreeHangarCam: GoToSection(SECTION::Home, ""); break;
    case SECTION::SelectMissionEndless:
        if (auto* map = dynamic_cast<FreeTouchMap*>(current->SectionWidget.Get())) map->User_Taped(screenPos);
        break;
    case SECTION::Home:
        GoToSection(SECTION::FreeHangarCam, "");
        // Only once the free camera is there, so an unbuilt screen never loses the bar.
        if (TopWidget && CurrentSection == SECTION::FreeHangarCam) TopWidget->gameObject()->SetActive(false);
        break;
    default: break;
    }
}

void GUIManager::FreeTouch_Move(engine::Vector2 smoothAxis, engine::Vector2 exactDelta, engine::Vector3) {
    SectionStruct* current = CurrentSectionStruct();
    if (!current) return;
    switch (current->Section) {
    case SECTION::Home:
    case SECTION::Ammo:
    case SECTION::FreeHangarCam:
        // The camera follows the smoothed axis, so it glides on after release. The vertical part
        // is turned around and scaled separately from the horizontal one.
        if (MenuLinks::MoveHangarCamera) MenuLinks::MoveHangarCamera(smoothAxis.x * 0.015f, smoothAxis.y * -0.3f);
        break;
    case SECTION::SelectMissionEndless:
        // The map takes the exact movement in pixels and stays under the finger. GUIFreeTouch sets
        // that to zero on release, so the map does not glide.
        if (auto* map = dynamic_cast<FreeTouchMap*>(current->SectionWidget.Get())) map->MoveIranMap(exactDelta);
        break;
    default: break;
    }
}

void GUIManager::FreeTouch_BeginMove(engine::Vector3) {}
void GUIManager::FreeTouch_EndMove(engine::Vector3) {}
void GUIManager::FreeTouch_Zoom(float) {}
