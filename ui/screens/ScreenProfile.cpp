// The profile and settings section: the tab bar over the profile and the
// settings, and the pages without tabs (avatar grid, save and restore, the
// bindings), each with its own Back.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetSetting.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {
// Builds the profile section: one WidgetSetting with a tab bar and a set of pages that share the
// space below it. Each page is entered in w->containers under its TAB number, and the labels,
// sprites and fields that change later are stored in the widget. The buttons call WidgetSetting
// methods, so the code here only lays things out. BuildProfile makes all the pages first, then the
// avatars, and shows the profile tab last.
constexpr Vector2 kPage{1220, 536};

// Creating a page and entering it in w->containers happen together here, so a page cannot be made
// without its slot. The enum value is the index, so containers needs a place for each TAB used.
eui::Panel* Page(WidgetSetting* w, GameObject* main, WidgetSetting::TAB tab, const char* name) {
    eui::Panel* p = MakePanel(main, name, {0.5f, 0}, {0, 0}, kPage);
    w->containers[static_cast<size_t>(tab)] = p;
    return p;
}

void ProfilePage(WidgetSetting* w, GameObject* main) {
    eui::Panel* page = Page(w, main, WidgetSetting::TAB::Profile, "contProfile");
    // The pilot's card.
    eui::Panel* card = MakePanel(Obj(page), "Card", {0, 0.5f}, {20, 0}, {560, 500});
    Back(Obj(card), "panel light", 0.9f);
    // The big picture is itself a button and runs the same method as the ChangeAvatar button
    // beside it.
    eui::Button* avatar = MakeButton(Obj(card), "AvatarBig", "frame", "", {0, 1}, {24, -24}, {200, 200},
                                     Call(w, &WidgetSetting::btnAvatar_Clicked));
    avatar->type = eui::SpriteType::Simple;
    // A picture of 184 centred in the frame of 200 leaves 8 of the frame visible on each side.
    w->icnAvatarBig = MakeSprite(Obj(avatar), "Picture", "Pilot 0", {0.5f, 0.5f}, {}, {184, 184});
    // The navigator hands the name over already shaped, as the top bar shows it.
    w->lblUserName = MakeLabel(Obj(card), "UserName", "", 32, {0, 1}, {244, -34}, {296, 48}, eui::TextAlign::Left,
                               true, false);
    MakeLabel(Obj(card), "UserIDCaption", "%set_player_id%", 20, {0, 1}, {244, -88}, {296, 28}, eui::TextAlign::Left,
              false, true)
        ->color = kPale;
    w->lblUserID = MakeLabel(Obj(card), "UserID", "", 24, {0, 1}, {244, -118}, {296, 32});
    w->lblUserID->color = kGold;
    MakeButton(Obj(card), "ChangeAvatar", "button blue", "%set_avatar%", {0, 1}, {244, -176}, {296, 56},
               Call(w, &WidgetSetting::btnAvatar_Clicked));
    // Level and trophies.
    MakeLabel(Obj(card), "LevelCaption", "%lbl_level%", 22, {0, 0}, {24, 200}, {200, 32}, eui::TextAlign::Left, false,
              true)
        ->color = kPale;
    w->lblXPLevel = MakeLabel(Obj(card), "Level", "1", 30, {0, 0}, {230, 200}, {80, 40}, eui::TextAlign::Left, true);
    // The bar comes from plain Make, which takes no place or size, so both are set by hand. Its
    // width of 512 is the card's 560 less 24 on either side.
    auto* xp = Make<eui::ProgressBar>(Obj(card), "XP");
    xp->PinTo({0, 0}, {24, 160});
    xp->sizeDelta = {512, 22};
    xp->fillSprite = "bar fill blue";
    w->prgsXP = xp;
    w->icnTrophy = MakeSprite(Obj(card), "League", "Rank 0", {0, 0}, {24, 30}, {96, 96});
    MakeSprite(Obj(card), "TrophyIcon", "icon trophy", {0, 0}, {140, 86}, {36, 36});
    w->lblTrophy = MakeLabel(Obj(card), "Trophy", "0", 28, {0, 0}, {186, 86}, {200, 40}, eui::TextAlign::Left, true);
    w->lblLeagueName = MakeLabel(Obj(card), "LeagueName", "", 26, {0, 0}, {140, 40}, {396, 40}, eui::TextAlign::Left,
                                 false, true);
    w->lblLeagueName->color = kGold;

    // The account buttons, two columns.
    eui::Panel* actions = MakePanel(Obj(page), "Actions", {1, 0.5f}, {-20, 0}, {600, 500});
    // The method pointer fixes the handler's shape: a WidgetSetting method with no arguments and
    // no result. A new account button needs such a method and one more line in the list.
    struct Action {
        const char* name;
        const char* sprite;
        const char* caption;
        void (WidgetSetting::*method)();
    };
    // The order of this list is the order on screen, left to right and then down.
    const Action list[] = {
        {"ChangeName", "button blue", "%set_change_name%", &WidgetSetting::btnChangeName_Clicked},
        {"SaveRestore", "button blue", "%set_restore%", &WidgetSetting::btnSaveRestore_Clicked},
        {"Invite", "button green", "%home_invite%", &WidgetSetting::btnInvite_Clicked},
        {"GiftCode", "button green", "%gift_title%", &WidgetSetting::btnGiftCode_Clicked},
        {"Rate", "button orange", "%set_rate%", &WidgetSetting::btnRate_Clicked},
        {"Support", "button gray", "%set_support%", &WidgetSetting::btnSupport_Clicked},
        {"OurGames", "button gray", "%home_our_games%", &WidgetSetting::btnOurGames_Clicked},
        {"Channel", "button gray", "%set_channel%", &WidgetSetting::btnChannel_Clicked},
    };
    // The remainder of i picks the column and i / 2 the row. Support has i = 5, so it goes right,
    // x = 150, in row 2, y = -20 - 240 = -260. The eight entries fill four rows, the last from
    // -380 to -476 in a panel 500 high, so a fifth row would not fit.
    for (size_t i = 0; i < std::size(list); ++i) {
        const float x = i % 2 == 0 ? -150.0f : 150.0f;
        const float y = -20.0f - 120.0f * static_cast<float>(i / 2);
        MakeButton(Obj(actions), list[i].name, list[i].sprite, list[i].caption, {0.5f, 1}, {x, y}, {284, 96},
                   Call(w, list[i].method));
    }
}

void AvatarPage(WidgetSetting* w, GameObject* main) {
    eui::Panel* page = Page(w, main, WidgetSetting::TAB::Avatar, "contAvatar");
    Back(Obj(page), "panel light", 0.9f);
    MakeLabel(Obj(page), "Title", "%set_avatar%", 34, {0.5f, 1}, {0, -36}, {800, 50}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    // The grid is sized for four columns and three rows of 112. Collumn and SmallAvatarDist below
    // repeat the four and the 112, so a change to one must be made in the other too.
    eui::Panel* grid = MakePanel(Obj(page), "Grid", {0.5f, 0.5f}, {0, -20}, {4 * 112.0f, 3 * 112.0f});
    eui::Sprite* frame = MakeSprite(Obj(grid), "Selected", "glow gold", {0, 1}, {48, -48}, {124, 124});
    w->icnAvatarBack = frame;
    // The sample has an empty click action and stands at the same {48, -48} as the selection
    // frame. It must be stored in the widget before BuildProfile calls MakeAvatars.
    eui::Button* sample = MakeButton(Obj(grid), "SampleSmallAvatar", "frame", "", {0, 1}, {48, -48}, {100, 100}, {});
    sample->type = eui::SpriteType::Simple;
    w->SampleSmallAvatar = sample;
    w->Collumn = 4;
    w->SmallAvatarDist = {112, 112};
    MakeButton(Obj(page), "Back", "button gray", "%btn_back%", {0, 0}, {30, 30}, {220, 64},
               Call(w, &WidgetSetting::btnBackToProfile_Clicked));
}

void SaveRestorePage(WidgetSetting* w, GameObject* main) {
    eui::Panel* page = Page(w, main, WidgetSetting::TAB::SaveRestore, "contSaveRestore");
    Back(Obj(page), "panel light", 0.9f);
    MakeLabel(Obj(page), "Title", "%set_restore%", 34, {0.5f, 1}, {0, -36}, {800, 50}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    MakeLabel(Obj(page), "SaveCaption", "%set_save_code%", 24, {0.5f, 1}, {0, -100}, {800, 34},
              eui::TextAlign::Center, false, true)
        ->color = kPale;
    w->lblUserIDSave = MakeLabel(Obj(page), "Save", "", 26, {0.5f, 1}, {0, -142}, {800, 38}, eui::TextAlign::Center);
    // Despite its name this label belongs to the upper half of the page, right under
    // lblUserIDSave, and not to the restore field further down.
    w->lblUserIDRestore = MakeLabel(Obj(page), "UserID", "", 34, {0.5f, 1}, {0, -186}, {800, 46},
                                    eui::TextAlign::Center, true);
    w->lblUserIDRestore->color = kGold;
    MakeLabel(Obj(page), "RestoreHint", "%set_restore_hint%", 24, {0.5f, 0.5f}, {0, -40}, {800, 34},
              eui::TextAlign::Center, false, true)
        ->color = kPale;
    // The field is centred at -110 and 460 wide, so it ends at 120. The OK button is centred at
    // 250 and 200 wide, so it starts at 150 and a gap of 30 remains.
    auto* field = Make<eui::InputField>(Obj(page), "RestoreText");
    field->PinTo({0.5f, 0.5f}, {-110, -100});
    field->sizeDelta = {460, 60};
    field->spriteName = "input back";
    field->characterLimit = 32;
    // The label is 24 narrower than the field, which keeps 12 free at each end. A code can be up
    // to 32 characters long, so the overflow mode is set for text wider than that.
    eui::Label* text = MakeLabel(Obj(field), "Text", "", 26, {0.5f, 0.5f}, {}, {436, 48}, eui::TextAlign::Center);
    text->overflow = eui::Overflow::ClampContent;
    // The field is told which label is its text; being a child of the field is not what links them
    // here.
    field->textLabel = text;
    w->inpRestore = field;
    MakeButton(Obj(page), "Restore", "button orange", "%btn_ok%", {0.5f, 0.5f}, {250, -100}, {200, 64},
               Call(w, &WidgetSetting::btnRestore_Clicked));
    MakeButton(Obj(page), "Back", "button gray", "%btn_back%", {0, 0}, {30, 30}, {220, 64},
               Call(w, &WidgetSetting::btnBackToProfile_Clicked));
}
} // namespace

WidgetSetting* BuildProfile(GameObject* sections) {
    GameObject* go = GameObject::Create("Profile", sections);
    auto* w = go->AddComponent<WidgetSetting>();
    // Below the top bar, the whole width the layout promises.
    eui::Panel* main = MakePanel(go, "Main", {0.5f, 0.5f}, {0, -42}, {1240, 620});

    eui::Panel* tabs = MakePanel(Obj(main), "objTabs", {0.5f, 1}, {0, 0}, {1240, 76});
    w->objTabs = tabs;
    w->btnProfile = MakeButton(Obj(tabs), "btnProfile", "button blue", "%set_profile%", {0.5f, 1}, {-160, -4},
                               {290, 58}, Call(w, &WidgetSetting::btnProfile_Clicked));
    w->btnSetting = MakeButton(Obj(tabs), "btnSetting", "button blue", "%set_title%", {0.5f, 1}, {160, -4}, {290, 58},
                               Call(w, &WidgetSetting::btnSetting_Clicked));
    // The arrow starts at x = -160, the same as the profile button, to agree with the tab shown at
    // the end.
    w->icnArrow = MakeSprite(Obj(tabs), "icnArrow", "arrow up", {0.5f, 0}, {-160, -6}, {26, 20});

    ProfilePage(w, Obj(main));
    BuildSettingsPage(w, Obj(main));
    AvatarPage(w, Obj(main));
    SaveRestorePage(w, Obj(main));
    BuildRebindPage(w, Obj(main));
    // This needs the sample button and the grid numbers that AvatarPage has stored, so it cannot
    // move above that call.
    w->MakeAvatars();
    // The first tab is chosen only after the page builders have run, when the pages made here
    // already have their slots in w->containers.
    w->ShowTab(WidgetSetting::TAB::Profile);
    return w;
}

} // namespace ui::screens
