/*
 * Takes a typed gift code, normalises it and hands it to the redemption. Success is read from the
 * profile: if gift_code differs after the call, the popup closes; otherwise it stays open.
 */
#include "ui/WidgetGiftCode.h"

#include "core/GameClient.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <cctype>

// Line breaks go first, wherever they stand, then blanks at both ends; blanks inside stay. " Ab
// C1\n" becomes "ab c1", and a code of blanks becomes empty.
std::string WidgetGiftCode::NormaliseCode(std::string_view typed) {
    std::string s;
    // The cast to unsigned char matters: tolower is undefined for negative char values.
    for (char c : typed)
        if (c != '\n' && c != '\r') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    // base() turns the reverse iterator into the position just after the last non-blank character.
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    return s;
}

void WidgetGiftCode::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    if (engine::ui::InputField* field = txtCode.Get()) {
        field->SetValue("");
        field->Focus();
    }
}

void WidgetGiftCode::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
}

void WidgetGiftCode::btnRedeem_Clicked() {
    engine::ui::InputField* field = txtCode.Get();
    GameClient* client = MenuLinks::Profile();
    if (!field || !client) return;
    const std::string code = NormaliseCode(field->value);
    // This must be a copy, since a reference would change along with the profile and hide the
    // redemption.
    const std::string before = client->gift_code;
    if (engine::Trace::On("shop")) engine::Trace::Print("shop", "gift code " + code);
    PacketManager::ShopGiftRedeem(code);
    // The redemption names the code it paid for in the profile: then the popup's work is done.
    if (client->gift_code != before) {
        GUIManager::UpdateGUIGold();
        field->Unfocus();
        GUIManager::GoBacK();
    }
}

void WidgetGiftCode::btnClose_Clicked() {
    if (engine::ui::InputField* field = txtCode.Get()) field->Unfocus();
    GUIManager::GoBacK();
}
