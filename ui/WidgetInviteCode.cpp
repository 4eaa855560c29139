/*
 * Fills the invite popup and acts on its buttons. The player's code is derived from the client
 * number whenever it is needed, so the label, the shared text and the trace line agree. Redeeming
 * goes the other way: the typed code is normalised, turned into a client number and handed to
 * PacketManager, and the popup goes back without looking at a result.
 */
#include "ui/WidgetInviteCode.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/GameLangTypes.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "net/PacketManager.h"
#include "services/AndroidPlugin.h"
#include "ui/GUIManager.h"
#include "ui/WidgetGiftCode.h"

#include <algorithm>
#include <cctype>

using engine::Arg;
using engine::Format;

std::string WidgetInviteCode::MyCode() {
    std::string code = GameClient::ClientNoToInvID(GameClient::MainNo());
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

std::string WidgetInviteCode::InvitationText() {
    return Format(GameDic::tr(Dic::inv_content),
                  {Arg(CommonDB::GameName), Arg(MyCode()), Arg(CommonDB::BundleID)});
}

void WidgetInviteCode::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    if (lblMyCode) lblMyCode->text = MyCode();
    // Shaped right-to-left text wraps from its right end, so its first line stays on top.
    if (lblMain) lblMain->rightToLeft = GameDic::Lang && GameDic::Lang->LangAlign == Alignment::RightToLeft;
    if (lblMain) lblMain->text = Format(GameDic::tr(Dic::inv_main_content), {Arg(CommonDB::InviteRedeemGold.Val())});
    // Emptied on every opening, so a code typed earlier does not come back.
    if (engine::ui::InputField* field = txtCode.Get()) field->SetValue("");
}

void WidgetInviteCode::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
}

void WidgetInviteCode::btnInviteFriend_Clicked() {
    if (engine::Trace::On("shop")) engine::Trace::Print("shop", "invite share " + MyCode());
    // The popup stays open after sharing; without the plugin the press does nothing more.
    if (AndroidPlugin::Me) AndroidPlugin::Me->InviteFriends(InvitationText());
}

void WidgetInviteCode::btnRedeem_Clicked() {
    engine::ui::InputField* field = txtCode.Get();
    if (!field) return;
    // Normalised before the conversion, so the trace line shows the code that was looked up, not
    // the raw typing.
    const std::string code = WidgetGiftCode::NormaliseCode(field->value);
    const int64_t inviteID = GameClient::InvID2ClientNo(code);
    if (engine::Trace::On("shop")) engine::Trace::Print("shop", "invite code " + code);
    PacketManager::ShopInvRedeem(inviteID);
    // The field gives up the focus before the popup goes back, just as in btnClose_Clicked.
    field->Unfocus();
    GUIManager::GoBacK();
}

void WidgetInviteCode::btnClose_Clicked() {
    if (engine::ui::InputField* field = txtCode.Get()) field->Unfocus();
    GUIManager::GoBacK();
}
