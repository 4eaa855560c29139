#pragma once
// One builder per screen, each in its own file of this folder, all made with
// the shared kit (ScreenKit.h). The menu layer (ui/Screens.cpp) calls them and
// registers what they return in the navigator's tables.
#include "engine/math/Vector2.h"

class GUIManager;
class GUINoConnection;
class GUILoadingAd;
class GUITop;
class WidgetCareerSelectMission;
class WidgetChangeName;
class WidgetDailyReward;
class WidgetGiftCode;
class WidgetGiftCodePopup;
class WidgetInviteCode;
class WidgetShop;
class WidgetEndlessInfo;
class WidgetEndlessSelectMission;
class WidgetFreeHangarCam;
class WidgetPrivacyPolicy;
class WidgetRateUs;
class WidgetSetting;
class WidgetExit;
class WidgetFillEnergy;
class WidgetHousePromo;
class WidgetOurGames;
class WidgetWheelOfFortune;
class WidgetHome;
class WidgetLoadScene;
class WidgetOnlineSearch;
class WidgetPause;
class WidgetPauseAmmo;
class WidgetPauseSetting;
class WidgetOperations;
class WidgetRanking;
class WidgetRankUp;
class WidgetStoyInfo;
class WidgetSplashScreen;
class WidgetStrike;
class WidgetStrikeBegin;
class WidgetStrikeEnded;
class WidgetStrikeEnding;
class WidgetWaiting4Spawn;
class WidgetToast;
class WidgetAirPlanes;
class WidgetAmmo;
class WidgetBuyAmmo;
class WidgetBuyFighter;
class WidgetEquipments;
class WidgetFighterNeeded;
class WidgetUnlockSooner;
class WidgetUpgrade;

namespace engine {
class GameObject;
namespace ui {
class Button;
class InputField;
} // namespace ui
} // namespace engine

namespace ui::screens {

/// Section SplashScreen, under the sections layer.
WidgetSplashScreen* BuildSplashScreen(engine::GameObject* sections);
/// Section LoadScene.
WidgetLoadScene* BuildLoadScene(engine::GameObject* sections);
/// Section Home; the navigator gets the sale badge.
WidgetHome* BuildHome(engine::GameObject* sections, GUIManager* nav);
/// Section Strike: the fighting HUD with its marker layer and radar.
WidgetStrike* BuildStrike(engine::GameObject* sections);
/// The tutorial's message box, steering hand and missile hints, on the fighting HUD `hud`.
void BuildTutorialParts(WidgetStrike* w, engine::GameObject* hud);
/// Section StrikeBegin: the briefing.
WidgetStrikeBegin* BuildStrikeBegin(engine::GameObject* sections);
/// Section StrikeEnding: between the end of the fight and the results.
WidgetStrikeEnding* BuildStrikeEnding(engine::GameObject* sections);
/// Section StrikeEnd: the results.
WidgetStrikeEnded* BuildStrikeEnd(engine::GameObject* sections);
/// Section Wait4Spawn: the respawn wait of an online match.
WidgetWaiting4Spawn* BuildWait4Spawn(engine::GameObject* sections);
/// Popup PauseMenu.
WidgetPause* BuildPause(engine::GameObject* popups);
/// Popup Pause_BuyAmmo.
WidgetPauseAmmo* BuildPauseAmmo(engine::GameObject* popups);
/// The pause menu's settings popup (Pause_Setting).
WidgetPauseSetting* BuildPauseSetting(engine::GameObject* popups);
/// Popup Exit, under the popups layer.
WidgetExit* BuildExit(engine::GameObject* popups);
/// Popup ChangeName (the pilot's name).
WidgetChangeName* BuildChangeName(engine::GameObject* popups);
/// Popup Shop (the navigator's BuyGold): the gold page and the exchange offers.
WidgetShop* BuildShop(engine::GameObject* popups, GUIManager* nav);
/// Popup DailyRewardPopup (the navigator's DailyReward).
WidgetDailyReward* BuildDailyReward(engine::GameObject* popups, GUIManager* nav);
/// Popup GiftCode: the code entry.
WidgetGiftCode* BuildGiftCode(engine::GameObject* popups);
/// Popup GiftCodePopup: the announcement.
WidgetGiftCodePopup* BuildGiftCodePopup(engine::GameObject* popups);
/// Popup InviteCode.
WidgetInviteCode* BuildInviteCode(engine::GameObject* popups);
/// The code field of the gift and invite popups, centred in `parent` and moved by `offset`.
engine::ui::InputField* CodeField(engine::GameObject* parent, const char* placeholder, engine::Vector2 offset);
/// Popup Operations (the home's start button).
WidgetOperations* BuildOperations(engine::GameObject* popups);
/// Popup Ranking: the leaderboards and the leagues.
WidgetRanking* BuildRanking(engine::GameObject* popups);
/// Popup RankUp: the league announcement.
WidgetRankUp* BuildRankUp(engine::GameObject* popups);
/// Popup StoyInfo: the story operation's info.
WidgetStoyInfo* BuildStoyInfo(engine::GameObject* popups);
/// Section SelectMissionEndless: the endless map.
WidgetEndlessSelectMission* BuildSelectMissionEndless(engine::GameObject* sections);
/// Popup EndlessInfo: an endless mission's info over the map.
WidgetEndlessInfo* BuildEndlessInfo(engine::GameObject* popups);
/// Section SelectMissionCareer: the story section.
WidgetCareerSelectMission* BuildSelectMissionCareer(engine::GameObject* sections);
/// Popup OnlineSearch: the match search of an online operation.
WidgetOnlineSearch* BuildOnlineSearch(engine::GameObject* popups);
/// Section Profile: the profile and settings tabs and their pages.
WidgetSetting* BuildProfile(engine::GameObject* sections);
/// The settings tab of the profile section, under its main panel.
void BuildSettingsPage(WidgetSetting* w, engine::GameObject* main);
/// The key and pad bindings page of the profile section.
void BuildRebindPage(WidgetSetting* w, engine::GameObject* main);
/// Section FreeHangarCam.
WidgetFreeHangarCam* BuildFreeHangarCam(engine::GameObject* sections);
/// Popup RateUs.
WidgetRateUs* BuildRateUs(engine::GameObject* popups);
/// Popup PrivacyPolicy.
WidgetPrivacyPolicy* BuildPrivacyPolicy(engine::GameObject* popups);
/// The top bar, under the interface root; it starts hidden.
GUITop* BuildTopBar(engine::GameObject* root);
/// The no-connection badge, under the interface root; it starts hidden.
GUINoConnection* BuildNoConnection(engine::GameObject* root);
/// The toast line, under the interface root.
WidgetToast* BuildToast(engine::GameObject* root);
/// Popup Spinwheel: the reward wheel.
WidgetWheelOfFortune* BuildSpinwheel(engine::GameObject* popups);
/// Popup FillEnergy: the energy refill.
WidgetFillEnergy* BuildFillEnergy(engine::GameObject* popups);
/// Popup OurGames: the maker's other games.
WidgetOurGames* BuildOurGames(engine::GameObject* popups);
/// The overlay that waits for a rewarded video, over the popups; it starts off.
GUILoadingAd* BuildLoadingAd(engine::GameObject* root);
/// The desktop's house promotion, shown in place of a video, over everything but the toast.
WidgetHousePromo* BuildHousePromo(engine::GameObject* root);
/// A popup's close cross in the top right corner of its box: Back.
engine::ui::Button* CloseCross(engine::GameObject* box);
/// Draw order of the ad overlays under the interface root: over the popups, under the toast.
inline constexpr int kAdsDepth = 25;

/// Section AirPlanes: the fighter browser.
WidgetAirPlanes* BuildAirPlanes(engine::GameObject* sections);
/// Section BuyFighter: a new fighter's celebration.
WidgetBuyFighter* BuildBuyFighter(engine::GameObject* sections);
/// Section Upgrade: the four upgrade racks of the equipped fighter.
WidgetUpgrade* BuildUpgrade(engine::GameObject* sections);
/// Section Ammo: the gun, bomb and missile racks.
WidgetAmmo* BuildAmmo(engine::GameObject* sections);
/// Section Equipments: support, repair and the boosts.
WidgetEquipments* BuildEquipments(engine::GameObject* sections);
/// Popup BuyAmmo: the pack purchase.
WidgetBuyAmmo* BuildBuyAmmo(engine::GameObject* popups);
/// Popup UnlockSooner: the early unlock for gold.
WidgetUnlockSooner* BuildUnlockSooner(engine::GameObject* popups);
/// Popup FighterNeeded.
WidgetFighterNeeded* BuildFighterNeeded(engine::GameObject* popups);

} // namespace ui::screens
