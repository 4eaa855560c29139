#pragma once
// The profile and settings section: the pilot's profile (avatar, name, level,
// trophies, the account buttons), the settings (steering, window, sound,
// markers), the avatar grid, the save and restore of the account, and the key
// and pad bindings. One container shows at a time; the profile and settings
// tabs keep the tab bar, the others hide it and come back with their own Back.
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"
#include "ui/GUIManager.h"
#include "ui/GameSettings.h"
#include "ui/MenuWidget.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class GUIOnOffSetting;
class GUIThreeStateGraphics;
class WidgetRebind;

class WidgetSetting : public MenuWidget, public ProfileLabels, public BackInside {
public:
    enum class TAB { Profile = 0, Setting = 1, Avatar = 2, SaveRestore = 3, Rebind = 4 };
    /// The settings with a value that steps or cycles.
    using ROW = GameSettings::Row;
    static constexpr int kRows = GameSettings::kRowCount;
    /// The steering methods in the order the settings cycle through them (the stored numbers).
    static constexpr int kInputMethods = GameSettings::kInputMethodCount;

    /// What the account buttons open outside the game: "RateUs", "ShowSupport", "OurGames",
    /// "ShowInstagramChannel" (the game connects them to the platform bridge).
    static inline std::function<void(const std::string& what)> OpenOutside;
    /// The number of small avatars (`CommonDB.AvatarCount`); read when the grid is made.
    static int AvatarCount();

    // ---- profile ----
    engine::Handle<engine::ui::Label> lblUserName, lblUserID, lblTrophy, lblLeagueName, lblXPLevel;
    engine::Handle<engine::ui::Sprite> icnTrophy;
    engine::Handle<engine::ui::ProgressBar> prgsXP;
    engine::Handle<engine::ui::Widget> objTabs, icnArrow;
    engine::Handle<engine::ui::Button> btnProfile, btnSetting;
    std::array<engine::Handle<engine::ui::Panel>, 5> containers; ///< by TAB
    engine::Handle<engine::ui::Sprite> icnAvatarBig;
    engine::Handle<engine::ui::Widget> icnAvatarBack;
    /// The small avatar the grid is made from, and the grid.
    engine::Handle<engine::ui::Button> SampleSmallAvatar;
    int Collumn = 4;
    engine::Vector2 SmallAvatarDist{112, 112};
    std::vector<engine::Handle<engine::ui::Button>> SmallAvatars;
    engine::Handle<engine::ui::Label> lblUserIDSave, lblUserIDRestore;
    engine::Handle<engine::ui::InputField> inpRestore;

    // ---- settings ----
    /// Per row the value label; rows with named values show one of their option labels instead.
    std::array<engine::Handle<engine::ui::Label>, kRows> lblValue;
    /// The steering methods' names, one label each, by stored number; the one in use shows.
    std::array<engine::Handle<engine::ui::Label>, kInputMethods> lblMethod;
    /// "Display" for a frame cap of 0.
    engine::Handle<engine::ui::Label> lblDisplayRate;
    engine::Handle<GUIThreeStateGraphics> tsGraphics;
    engine::Handle<GUIOnOffSetting> tglInvertPitch, tglFullScreen, tglMarkers;
    engine::Handle<WidgetRebind> rebind;

    TAB CurrentTab = TAB::Profile;

    void Update() override;
    /// Back from the avatar grid, the save page or the bindings to their tab; a wait for a press ends first.
    bool GoBackInside() override;
    void SetData(const std::string& serializedData) override;

    /// Makes the small avatars from the sample, rows of `Collumn`.
    void MakeAvatars(std::function<void(engine::ui::Button*, int index)> onMade = {});
    void ShowTab(TAB tab);
    void Refresh();

    /// Steps a row by one option up (+1) or down (-1); cyclic rows wrap.
    void Step(ROW row, int direction);
    /// The steering methods this machine offers (touch and tilt only where there are such).
    static std::vector<int> OfferedMethods() { return GameSettings::OfferedMethods(); }

    void btnProfile_Clicked() { ShowTab(TAB::Profile); }
    void btnSetting_Clicked() { ShowTab(TAB::Setting); }
    void btnAvatar_Clicked() { ShowTab(TAB::Avatar); }
    void btnSaveRestore_Clicked() { ShowTab(TAB::SaveRestore); }
    void btnRebind_Clicked();
    void btnBackToProfile_Clicked() { ShowTab(TAB::Profile); }
    void btnBackToSetting_Clicked() { ShowTab(TAB::Setting); }
    void SmallAvatar_Clicked(int index);
    /// Restores the account named by the restore text ("code-PIN").
    void btnRestore_Clicked();
    void btnChangeName_Clicked() { GUIManager::ShowPopupMessage(POPUP::ChangeName, ""); }
    void btnInvite_Clicked() { GUIManager::ShowPopupMessage(POPUP::InviteCode, ""); }
    void btnGiftCode_Clicked() { GUIManager::ShowPopupMessage(POPUP::GiftCode, ""); }
    void btnPrivacy_Clicked() { GUIManager::ShowPopupMessage(POPUP::PrivacyPolicy, ""); }
    void btnRate_Clicked();
    void btnSupport_Clicked();
    void btnOurGames_Clicked();
    void btnChannel_Clicked();

    /// Splits a restore text into the player number and PIN; false (and the incorrect-id toast
    /// for the screen) when either part does not parse.
    static bool ParseRestore(const std::string& text, int& clientNo, int& code);

    // ProfileLabels
    void ShowLevel(const std::string& levelText, float xpFill) override;
    void ShowTrophy(const std::string& trophyText, const std::string& leagueName,
                    const std::string& leagueIcon) override;
    void ShowUserName(const std::string& name) override;
    void ShowAvatar(const std::string& avatarSprite, int smallAvatarIndex) override;

private:
    void RefreshRows();
};
