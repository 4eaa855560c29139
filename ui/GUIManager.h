#pragma once
// The screen navigator. Exactly one full-screen section is current; popups
// open over it and over each other; subsections are a reserved second layer
// inside a section. Nobody shows or hides a screen directly: callers go
// through GoToSection, ShowPopupMessage, GoBacK and ShowToast and hand a screen
// its parameters as one "#"-joined string.
//
// The navigator also owns the top bar (GUITop, which keeps its values), the
// toast line, the time texts and the free-touch forwarding of the hangar's
// touch area.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameClient;
class GUITop;
class GUINoConnection;
class WidgetHome;
class WidgetLoadScene;
class WidgetSplashScreen;
class WidgetToast;

/// Full-screen sections; the values are stable and used as numbers.
enum class SECTION {
    None = 0,
    SplashScreen = 1,
    Home = 2,
    Ammo = 3,
    Equipments = 4,
    SelectMissionEndless = 5,
    SelectMissionDaily = 6,
    LoadScene = 7,
    Strike = 8,
    StrikeEnd = 9,
    Profile = 10,
    BuyFighter = 11,
    FreeHangarCam = 12,
    StrikeBegin = 13,
    StrikeEnding = 14,
    Wait4Spawn = 15,
    SelectMissionCareer = 16,
    AirPlanes = 17,
    Upgrade = 18,
};
/// How many SECTION values there are (None included): the size of every table by section.
inline constexpr int kSectionCount = 19;
static_assert(static_cast<int>(SECTION::Upgrade) + 1 == kSectionCount, "a new section goes last and counts");

/// The second layer inside a section; no screen uses it yet.
enum class SUBSECTION { None = 0 };
inline constexpr int kSubSectionCount = 1;

/// Dialogs over the current section; the values are stable and used as numbers.
enum class POPUP {
    Exit = 0,
    Shop = 1,
    BuyAmmo = 2,
    ChangeName = 3,
    DailyRewardPopup = 4,
    reservefefed = 5,
    reservedasd = 6,
    InviteCode = 7,
    FillEnergy = 8,
    RankUp = 9,
    FighterNeeded = 10,
    GiftCode = 11,
    GiftCodePopup = 12,
    RateUs = 13,
    Ranking = 14,
    Operations = 15,
    Pause_BuyAmmo = 16,
    Pause_Setting = 17,
    reserveddeded = 18,
    UnlockSooner = 19,
    StoyInfo = 20,
    EndlessInfo = 21,
    OnlineSearch = 22,
    Spinwheel = 23,
    None = 24,
    OurGames = 25,
    PauseMenu = 26,
    PrivacyPolicy = 27,
};
/// How many POPUP values there are (None included): the size of every table by popup.
inline constexpr int kPopupCount = 28;
static_assert(static_cast<int>(POPUP::PrivacyPolicy) + 1 == kPopupCount, "a new popup goes last and counts");

/// "Home", "LoadScene", ... ("?" for a value outside the table).
const char* SectionName(SECTION section);
const char* SubSectionName(SUBSECTION subSection);
/// "Exit", "GiftCodePopup", ... ("?" for a value outside the table).
const char* PopupName(POPUP popup);

struct SectionStruct {
    std::string Name; ///< a label only
    SECTION Section = SECTION::None;
    engine::Handle<MenuWidget> SectionWidget;
    /// Where Back goes from this section; None: Back does nothing.
    SECTION BackSection = SECTION::None;
};

struct SubSectionStruct {
    std::string Name;
    SUBSECTION SubSection = SUBSECTION::None;
    engine::Handle<MenuWidget> SubSectionWidget;
};

struct PopupStruct {
    std::string Name;
    POPUP Popup = POPUP::None;
    engine::Handle<MenuWidget> PopupWidget;
    /// Which popup Back opens after closing this one; None: the popups still open show again.
    POPUP BackPopup = POPUP::None;
};

/// The profile section's copy of the top-bar values; the profile screen
/// implements it and the navigator fills it with the top bar.
class ProfileLabels {
public:
    virtual ~ProfileLabels() = default;
    virtual void ShowLevel(const std::string& levelText, float xpFill) = 0;
    virtual void ShowTrophy(const std::string& trophyText, const std::string& leagueName,
                            const std::string& leagueIcon) = 0;
    virtual void ShowUserName(const std::string& name) = 0;
    /// The big avatar's sprite, and the small avatar the selection frame moves to.
    virtual void ShowAvatar(const std::string& avatarSprite, int smallAvatarIndex) = 0;
};

/// What the endless mission map takes from the navigator: taps and drags of the
/// hangar's touch area, and Back, which deselects its mission icons.
class FreeTouchMap {
public:
    virtual ~FreeTouchMap() = default;
    virtual void User_Taped(engine::Vector3 screenPos) = 0;
    virtual void MoveIranMap(engine::Vector2 exactDelta) = 0;
    virtual void DeselectAllMissions() = 0;
};

/// A section with pages of its own: Back first goes back a page there, and
/// leaves the section only when GoBackInside says there was none to go back to.
class BackInside {
public:
    virtual ~BackInside() = default;
    virtual bool GoBackInside() = 0;
};

/// What the menus take from the game flow and the services. The game manager
/// fills these at start-up; each reads as a harmless default while unset, so
/// the screens run on their own in tests.
struct MenuLinks {
    /// The player's profile (`GameManager.Client`); none: the top bar shows nothing.
    static inline std::function<GameClient*()> Client;
    /// The game clock in whole seconds (`GameManager.CurrentTimeRough`); unset: unscaled seconds since start.
    static inline std::function<int()> CurrentTimeRough;
    /// `MissionManager.IsOfflineOperation`; unset: true.
    static inline std::function<bool()> IsOfflineOperation;
    /// Turns the hangar camera: its PromoAngle and PromoHeight grow by these.
    static inline std::function<void(float promoAngle, float promoHeight)> MoveHangarCamera;
    /// Closes the realtime match channel (`RealtimeManager.Disconnect`).
    static inline std::function<void()> DisconnectRealtime;
    /// Opens the realtime match channel (`RealtimeManager.Connect`).
    static inline std::function<void()> ConnectRealtime;
    /// The realtime match channel is connected; unset: never.
    static inline std::function<bool()> RealtimeConnected;
    /// Reloads every ad system and checks for a rewarded video.
    static inline std::function<void()> ReloadAds;
    /// Shows the fighter with this id in the hangar.
    static inline std::function<void(int fighterId)> ShowHangarFighter;
    /// Where the hangar's special-prize point is on screen, as fractions of the
    /// screen; false while it is behind the hangar camera.
    static inline std::function<bool(engine::Vector2& screenFraction)> SpecialPrizePoint;

    static GameClient* Profile() { return Client ? Client() : nullptr; }
    static int Now();
    static bool Offline() { return IsOfflineOperation ? IsOfflineOperation() : true; }
};

class GUIManager : public engine::Component {
public:
    static inline GUIManager* Me = nullptr;
    /// The interface layer's camera: the child "GUICamera" of the interface root.
    static inline engine::Handle<engine::GameObject> GuiCamera;
    /// The current section; None before the first GoToSection.
    static inline SECTION CurrentSection = SECTION::None;
    /// The current subsection; none while no subsection is shown.
    static inline std::optional<SUBSECTION> CurrentSubSection;
    /// The last popup shown (it stays set after the popup closes); None before the first.
    static inline POPUP CurrentPopup = POPUP::None;

    // ---- screen tables, searched in order ----
    std::vector<SectionStruct> SectionStructs;
    std::vector<SubSectionStruct> SubSectionStructs;
    std::vector<PopupStruct> PopupStructs;

    // ---- screens that others drive without navigation ----
    engine::Handle<GUITop> TopWidget;
    engine::Handle<WidgetHome> wdgHome;
    /// The sale badge of the home screen (the shop switches it).
    engine::Handle<engine::GameObject> SaleGUI;
    engine::Handle<WidgetSplashScreen> SplashScreen;
    engine::Handle<WidgetLoadScene> LoadMissionScreen;
    engine::Handle<WidgetToast> ToastScreen;
    /// The no-connection badge.
    engine::Handle<GUINoConnection> NoConnection;
    engine::Handle<engine::GameObject> LoadingAd;
    engine::Handle<MenuWidget> BuyGold;
    engine::Handle<MenuWidget> DailyReward;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- navigation ----
    static void GoToSection(SECTION section, const std::string& additionalData = "");
    static void GoToSubSection(SUBSECTION subSection, const std::string& additionalData = "");
    static void ShowPopupMessage(POPUP popup, const std::string& serializedData = "");
    void GoBack();
    /// Back from anywhere (the back key, the top bar's back button).
    static void GoBacK();
    /// The device back key (the input button "Pause"): one Back per frame, however
    /// many readers report the press. The navigator reads the button itself.
    static void BackKeyPressed();

    /// The registration of the current section or popup (the last of the
    /// table with that id, as the last one shown is current), or nullptr.
    static SectionStruct* CurrentSectionStruct();
    static PopupStruct* CurrentPopupStruct();

    /// The first registered screen of the table whose screen is a T, or nullptr.
    template <typename T> static T* Section();
    template <typename T> static T* SubSection();
    template <typename T> static T* Popup();

    static void ShowToast(const std::string& content, float duration = 1.0f);
    /// The request queue lost a request: the badge shows for a while.
    static void ShowNoConnection();
    /// The match channel has gone quiet (on) or heard again (off).
    static void HoldNoConnection(bool on);

    // ---- top bar (forwarded to TopWidget) ----
    static void FillInitInfo();
    static void UpdatePlayerNameGUI();
    static void UpdatePlayerAvatar();
    static void UpdateGUIGold();
    static void UpdateGUIMoney();
    static void UpdateGUIXP(bool showEffect);
    static void UpdateGUITrophy(bool showEffect);

    // ---- texts ----
    /// Persian wording ("2 روز و 3 ساعت"), passed through LangFix; zeroString for t <= 0.
    static std::string TimeToString(int seconds, const std::string& zeroString);
    /// "1d 1h", "01:00" (hours and minutes), "00:59"; zeroString for t <= 0.
    static std::string TimeToStringEn(int seconds, const std::string& zeroString);
    static std::string LangFix(std::string_view text);
    static std::string Unmark(std::string_view text);
    static std::string ReplaceAt(std::string_view input, int index, char32_t newChar);

    // ---- the hangar's free-touch area ----
    void FreeTouch_Tap(engine::Vector3 screenPos);
    void FreeTouch_BeginMove(engine::Vector3 screenPos);
    void FreeTouch_EndMove(engine::Vector3 screenPos);
    void FreeTouch_Move(engine::Vector2 smoothAxis, engine::Vector2 exactDelta, engine::Vector3 screenPos);
    void FreeTouch_Zoom(float sqrDistant);

private:
    engine::Routine InitializeScreens();
    void SetTopButtons();

    static inline int s_backKeyFrame = -1;
};

// ---- template members ----

template <typename T> T* GUIManager::Section() {
    if (!Me) return nullptr;
    for (auto& s : Me->SectionStructs)
        if (T* t = dynamic_cast<T*>(s.SectionWidget.Get())) return t;
    return nullptr;
}

template <typename T> T* GUIManager::SubSection() {
    if (!Me) return nullptr;
    for (auto& s : Me->SubSectionStructs)
        if (T* t = dynamic_cast<T*>(s.SubSectionWidget.Get())) return t;
    return nullptr;
}

template <typename T> T* GUIManager::Popup() {
    if (!Me) return nullptr;
    for (auto& p : Me->PopupStructs)
        if (T* t = dynamic_cast<T*>(p.PopupWidget.Get())) return t;
    return nullptr;
}
