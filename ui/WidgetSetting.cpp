/*
 * Drives the profile and settings pages, of which ShowTab keeps one container active at a time,
 * matched by TAB number. SetData opens the popup on a page and fills the account ids; MakeAvatars
 * builds the avatar grid from a sample, and ShowAvatar later moves the frame onto one of those
 * buttons. Setting values are not held here: Step changes them in GameSettings and RefreshRows
 * reads them back into the labels. Avatar changes and restores go out through PacketManager.
 */
#include "ui/WidgetSetting.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/Display.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "ui/GUISettingControls.h"
#include "ui/GameSettings.h"
#include "ui/WidgetRebind.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
void SetActive(engine::ui::Widget* w, bool on) {
    if (w && w->gameObject()->activeSelf() != on) w->gameObject()->SetActive(on);
}
// The casts matter: isspace is undefined for negative char values, which non-ASCII bytes can be.
// Text of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
} // namespace

int WidgetSetting::AvatarCount() { return CommonDB::AvatarCount; }

// Clones the sample once per avatar beside it, under the same parent, and hides the sample at the
// end. Without a sample nothing is made.
void WidgetSetting::MakeAvatars(std::function<void(engine::ui::Button*, int)> onMade) {
    engine::ui::Button* sample = SampleSmallAvatar.Get();
    if (!sample) return;
    const int count = std::max(0, AvatarCount());
    // At least one column, since the count divides the index below.
    const int columns = std::max(1, Collumn);
    const engine::Vector2 origin = sample->anchoredPosition;
    SmallAvatars.clear();
    for (int i = 0; i < count; ++i) {
        engine::Transform* parent = sample->gameObject()->transform()->parent();
        engine::GameObject* go = engine::Instantiate(sample->gameObject(), parent ? parent->gameObject() : nullptr);
        go->name = "SmallAvatar" + std::to_string(i);
        auto* b = go->GetComponent<engine::ui::Button>();
        if (!b) continue;
        // Fills left to right, then down. With 4 columns and steps of 112, avatar 6 lands in
        // column 2, row 1, so 224 right of the sample and 112 below it.
        b->anchoredPosition = origin + engine::Vector2(SmallAvatarDist.x * static_cast<float>(i % columns),
                                                      -SmallAvatarDist.y * static_cast<float>(i / columns));
        b->spriteName = engine::Format(GameDic::tr(Dic::pilot_av), {engine::Arg(i)});
        // A clone may carry the sample's listeners, so they go before its own is added.
        b->onClick.RemoveAllListeners();
        // The handle is looked up at each click, so a click after the widget is gone does nothing;
        // the index is copied because the loop variable does not outlive the loop.
        b->onClick.AddListener([h = engine::Handle<WidgetSetting>(this), i](const engine::ui::PointerEvent&) {
            if (WidgetSetting* w = h.Get()) w->SmallAvatar_Clicked(i);
        });
        // Needed because a clone of a hidden sample would start hidden.
        go->SetActive(true);
        SmallAvatars.emplace_back(b);
        if (onMade) onMade(b, i);
    }
    sample->gameObject()->SetActive(false);
    // All containers are left on here; the next ShowTab narrows them to one.
    for (auto& c : containers)
        if (c) c->gameObject()->SetActive(true);
}

void WidgetSetting::Update() {
    MenuWidget::Update();
    for (auto& c : containers)
        if (engine::ui::Panel* p = c.Get()) p->alpha = ShowPercent;
    if (engine::ui::Widget* tabs = objTabs.Get()) tabs->alpha = ShowPercent;
}

void WidgetSetting::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // Profile is the page for any data whose first field is not "Setting".
    ShowTab(TAB::Profile);
    if (engine::ui::Label* l = lblUserIDSave.Get()) l->text = GameClient::MainUsername();
    if (engine::ui::Label* l = lblUserIDRestore.Get()) l->text = GameClient::ClientNoToInvID(GameClient::MainNo());
    if (engine::ui::Label* l = lblUserID.Get()) l->text = GameClient::ClientNoToInvID(GameClient::MainNo());
    if (DataField(0) == "Setting") ShowTab(TAB::Setting);
    Refresh();
}

// True means Back was used up inside the section; false, on the profile and settings tabs, leaves
// it to the caller.
bool WidgetSetting::GoBackInside() {
    switch (CurrentTab) {
    case TAB::Rebind:
        // If Update saw the Escape first, Waiting is already -1 by now. The frame check still
        // catches that press, so one Escape ends the wait without also leaving the page.
        if (WidgetRebind* r = rebind.Get(); r && (r->Waiting >= 0 || r->CancelledThisFrame())) {
            r->Cancel();
            return true;
        }
        ShowTab(TAB::Setting);
        return true;
    case TAB::Avatar:
    case TAB::SaveRestore: ShowTab(TAB::Profile); return true;
    default: return false;
    }
}

// Switches the page and, for the two tabbed ones, slides the arrow under the tab's button, keeping
// its height. The pages that show setting values are refreshed on entry, as those may have changed
// while hidden.
void WidgetSetting::ShowTab(TAB tab) {
    CurrentTab = tab;
    const bool tabbed = tab == TAB::Profile || tab == TAB::Setting;
    SetActive(objTabs.Get(), tabbed);
    for (size_t i = 0; i < containers.size(); ++i) SetActive(containers[i].Get(), static_cast<int>(i) == static_cast<int>(tab));
    if (tabbed) {
        engine::ui::Button* under = (tab == TAB::Profile ? btnProfile : btnSetting).Get();
        if (engine::ui::Widget* arrow = icnArrow.Get(); arrow && under)
            arrow->anchoredPosition = engine::Vector2(under->anchoredPosition.x, arrow->anchoredPosition.y);
    }
    if (tab == TAB::Setting || tab == TAB::Rebind) Refresh();
}

void WidgetSetting::Refresh() { RefreshRows(); }

void WidgetSetting::Step(ROW row, int direction) {
    GameSettings::Step(row, direction);
    RefreshRows();
}

void WidgetSetting::RefreshRows() {
    // The pause menu changes some of these too; the switches read their stored state again.
    for (auto* t : {tglInvertPitch.Get(), tglFullScreen.Get(), tglMarkers.Get()})
        if (t) t->Sync();
    // The label whose index equals the stored method shows and the others hide; a number outside
    // the range would hide them all.
    const int method = GameSettings::InputMethod();
    for (int i = 0; i < kInputMethods; ++i) SetActive(lblMethod[static_cast<size_t>(i)].Get(), i == method);
    for (int r = 0; r < kRows; ++r)
        if (engine::ui::Label* l = lblValue[static_cast<size_t>(r)].Get()) {
            // A row without value text has its label switched off rather than left blank.
            l->text = GameSettings::ValueText(static_cast<ROW>(r));
            SetActive(l, !l->text.empty());
        }
    SetActive(lblDisplayRate.Get(), GameSettings::FrameCap() <= 0);
}

void WidgetSetting::btnRebind_Clicked() { ShowTab(TAB::Rebind); }

void WidgetSetting::SmallAvatar_Clicked(int index) { PacketManager::ClientChangeAvatar(index); }

// Cuts at the first dash: " AB12-3456 " is trimmed, gives the id "ab12" in lower case for the
// lookup, and the PIN 3456. The outputs are written only on success, so a failed parse leaves the
// caller's values alone.
bool WidgetSetting::ParseRestore(const std::string& text, int& clientNo, int& code) {
    const std::string t = Trim(text);
    const size_t dash = t.find('-');
    if (dash == std::string::npos) return false;
    std::string id = t.substr(0, dash);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const int64_t no = GameClient::InvID2ClientNo(id);
    // Checked while still 64 bits wide, because the cast to int below would otherwise cut a large
    // number into a different player's.
    if (no < 0 || no > INT32_MAX) return false;
    const std::string pin = t.substr(dash + 1);
    const std::optional<int> value = engine::InvariantText::ParseInt(pin);
    if (!value) return false;
    clientNo = static_cast<int>(no);
    code = *value;
    return true;
}

void WidgetSetting::btnRestore_Clicked() {
    int no = -1, code = 0;
    const std::string text = inpRestore ? inpRestore->value : std::string();
    if (!ParseRestore(text, no, code)) {
        GUIManager::ShowToast(GameDic::tr(Dic::restore_incorrect_id), 1.0f);
        return;
    }
    PacketManager::ClientRestore(no, std::to_string(code));
}

namespace {
// With nothing connected the request is only logged, as an empty std::function must not be called.
void Outside(const char* what) {
    if (WidgetSetting::OpenOutside) WidgetSetting::OpenOutside(what);
    else engine::Log::Info(std::string("Nothing here opens ") + what);
}
} // namespace

void WidgetSetting::btnRate_Clicked() { Outside("RateUs"); }
void WidgetSetting::btnSupport_Clicked() { Outside("ShowSupport"); }
void WidgetSetting::btnOurGames_Clicked() { Outside("OurGames"); }
void WidgetSetting::btnChannel_Clicked() { Outside("ShowInstagramChannel"); }

void WidgetSetting::ShowLevel(const std::string& levelText, float xpFill) {
    if (engine::ui::Label* l = lblXPLevel.Get()) l->text = levelText;
    if (engine::ui::ProgressBar* p = prgsXP.Get()) p->value = xpFill;
}

void WidgetSetting::ShowTrophy(const std::string& trophyText, const std::string& leagueName,
                               const std::string& leagueIcon) {
    if (engine::ui::Label* l = lblTrophy.Get()) l->text = trophyText;
    if (engine::ui::Label* l = lblLeagueName.Get()) l->text = leagueName;
    if (engine::ui::Sprite* s = icnTrophy.Get()) s->spriteName = leagueIcon;
}

void WidgetSetting::ShowUserName(const std::string& name) {
    if (engine::ui::Label* l = lblUserName.Get()) l->text = name;
}

void WidgetSetting::ShowAvatar(const std::string& avatarSprite, int smallAvatarIndex) {
    if (engine::ui::Sprite* s = icnAvatarBig.Get()) s->spriteName = avatarSprite;
    // The big picture has already changed by now; an index with no small avatar leaves just the
    // frame where it was.
    if (smallAvatarIndex < 0 || smallAvatarIndex >= static_cast<int>(SmallAvatars.size())) return;
    engine::ui::Button* small = SmallAvatars[static_cast<size_t>(smallAvatarIndex)].Get();
    if (engine::ui::Widget* frame = icnAvatarBack.Get(); frame && small) frame->anchoredPosition = small->anchoredPosition;
}
