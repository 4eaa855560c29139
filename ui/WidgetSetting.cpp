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
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%"; }
std::string Fixed2(float v) { return engine::InvariantText::FloatToString(std::round(v * 100.0f) / 100.0f); }

// Index of the nearest offered value, then one step on, clamped.
template <typename T, size_t N> int StepIndex(const std::array<T, N>& values, T current, int direction) {
    size_t best = 0;
    for (size_t i = 1; i < N; ++i)
        if (std::abs(static_cast<double>(values[i] - current)) < std::abs(static_cast<double>(values[best] - current)))
            best = i;
    return std::clamp(static_cast<int>(best) + direction, 0, static_cast<int>(N) - 1);
}
} // namespace

int WidgetSetting::AvatarCount() { return CommonDB::AvatarCount; }

void WidgetSetting::MakeAvatars(std::function<void(engine::ui::Button*, int)> onMade) {
    engine::ui::Button* sample = SampleSmallAvatar.Get();
    if (!sample) return;
    const int count = std::max(0, AvatarCount());
    const int columns = std::max(1, Collumn);
    const engine::Vector2 origin = sample->anchoredPosition;
    SmallAvatars.clear();
    for (int i = 0; i < count; ++i) {
        engine::Transform* parent = sample->gameObject()->transform()->parent();
        engine::GameObject* go = engine::Instantiate(sample->gameObject(), parent ? parent->gameObject() : nullptr);
        go->name = "SmallAvatar" + std::to_string(i);
        auto* b = go->GetComponent<engine::ui::Button>();
        if (!b) continue;
        b->anchoredPosition = origin + engine::Vector2(SmallAvatarDist.x * static_cast<float>(i % columns),
                                                      -SmallAvatarDist.y * static_cast<float>(i / columns));
        b->spriteName = engine::Format(GameDic::tr(Dic::pilot_av), {engine::Arg(i)});
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([h = engine::Handle<WidgetSetting>(this), i](const engine::ui::PointerEvent&) {
            if (WidgetSetting* w = h.Get()) w->SmallAvatar_Clicked(i);
        });
        go->SetActive(true);
        SmallAvatars.emplace_back(b);
        if (onMade) onMade(b, i);
    }
    sample->gameObject()->SetActive(false);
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
    ShowTab(TAB::Profile);
    if (engine::ui::Label* l = lblUserIDSave.Get()) l->text = GameClient::MainUsername();
    if (engine::ui::Label* l = lblUserIDRestore.Get()) l->text = GameClient::ClientNoToInvID(GameClient::MainNo());
    if (engine::ui::Label* l = lblUserID.Get()) l->text = GameClient::ClientNoToInvID(GameClient::MainNo());
    if (DataField(0) == "Setting") ShowTab(TAB::Setting);
    Refresh();
}

bool WidgetSetting::GoBackInside() {
    switch (CurrentTab) {
    case TAB::Rebind:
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

std::vector<int> WidgetSetting::OfferedMethods() {
    // Keyboard, mouse and pad everywhere; the phone's ways only where the machine can.
    std::vector<int> out{4, 5, 3};
    if (engine::Display::Touch()) {
        out.push_back(0);
        out.push_back(1);
    }
    if (engine::Display::Tilt()) out.push_back(2);
    return out;
}

void WidgetSetting::Step(ROW row, int direction) {
    switch (row) {
    case ROW::InputMethod: {
        const std::vector<int> offered = OfferedMethods();
        auto it = std::find(offered.begin(), offered.end(), GameSettings::InputMethod());
        int i = it == offered.end() ? 0 : static_cast<int>(it - offered.begin()) + direction;
        const int n = static_cast<int>(offered.size());
        i = ((i % n) + n) % n;
        GameSettings::SetInputMethod(offered[static_cast<size_t>(i)]);
        break;
    }
    case ROW::Sensitivity: GameSettings::SetSensitivity(GameSettings::Sensitivity() + 0.25f * static_cast<float>(direction)); break;
    case ROW::DeadZone: GameSettings::SetDeadZone(GameSettings::DeadZone() + 0.05f * static_cast<float>(direction)); break;
    case ROW::WindowSize: {
        const int n = static_cast<int>(GameSettings::kWindowSizes.size());
        GameSettings::SetWindowSizeIndex(((GameSettings::WindowSizeIndex() + direction) % n + n) % n);
        break;
    }
    case ROW::FrameCap:
        GameSettings::SetFrameCap(GameSettings::kFrameCaps[static_cast<size_t>(
            StepIndex(GameSettings::kFrameCaps, GameSettings::FrameCap(), direction))]);
        break;
    case ROW::TextSize:
        GameSettings::SetTextSize(GameSettings::kTextSizes[static_cast<size_t>(
            StepIndex(GameSettings::kTextSizes, GameSettings::TextSize(), direction))]);
        break;
    case ROW::Music: GameSettings::SetMusicVolume(GameSettings::MusicVolume() + 0.1f * static_cast<float>(direction)); break;
    case ROW::Sound: GameSettings::SetSoundVolume(GameSettings::SoundVolume() + 0.1f * static_cast<float>(direction)); break;
    case ROW::Radio: GameSettings::SetRadioVolume(GameSettings::RadioVolume() + 0.1f * static_cast<float>(direction)); break;
    case ROW::Count: break;
    }
    RefreshRows();
}

void WidgetSetting::RefreshRows() {
    auto set = [&](ROW row, const std::string& text) {
        if (engine::ui::Label* l = lblValue[static_cast<size_t>(row)].Get()) {
            l->text = text;
            SetActive(l, !text.empty());
        }
    };
    const int method = GameSettings::InputMethod();
    for (int i = 0; i < kInputMethods; ++i) SetActive(lblMethod[static_cast<size_t>(i)].Get(), i == method);
    set(ROW::InputMethod, "");
    set(ROW::Sensitivity, Fixed2(GameSettings::Sensitivity()));
    set(ROW::DeadZone, Fixed2(GameSettings::DeadZone()));
    const GameSettings::WindowSize ws = GameSettings::kWindowSizes[static_cast<size_t>(GameSettings::WindowSizeIndex())];
    set(ROW::WindowSize, std::to_string(ws.width) + " x " + std::to_string(ws.height));
    const int cap = GameSettings::FrameCap();
    set(ROW::FrameCap, cap > 0 ? std::to_string(cap) : "");
    SetActive(lblDisplayRate.Get(), cap <= 0);
    set(ROW::TextSize, Percent(GameSettings::TextSize()));
    set(ROW::Music, Percent(GameSettings::MusicVolume()));
    set(ROW::Sound, Percent(GameSettings::SoundVolume()));
    set(ROW::Radio, Percent(GameSettings::RadioVolume()));
}

void WidgetSetting::btnRebind_Clicked() { ShowTab(TAB::Rebind); }

void WidgetSetting::SmallAvatar_Clicked(int index) { PacketManager::ClientChangeAvatar(index); }

bool WidgetSetting::ParseRestore(const std::string& text, int& clientNo, int& code) {
    const std::string t = Trim(text);
    const size_t dash = t.find('-');
    if (dash == std::string::npos) return false;
    std::string id = t.substr(0, dash);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const int64_t no = GameClient::InvID2ClientNo(id);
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
    if (smallAvatarIndex < 0 || smallAvatarIndex >= static_cast<int>(SmallAvatars.size())) return;
    engine::ui::Button* small = SmallAvatars[static_cast<size_t>(smallAvatarIndex)].Get();
    if (engine::ui::Widget* frame = icnAvatarBack.Get(); frame && small) frame->anchoredPosition = small->anchoredPosition;
}
