#pragma once
// The invite popup: the player's own invite code to share with friends, and
// the field where a friend's code is redeemed once for gold.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <string>

class WidgetInviteCode : public MenuWidget {
public:
    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Label> lblMain;
    engine::Handle<engine::ui::Label> lblMyCode;
    engine::Handle<engine::ui::InputField> txtCode;

    void SetData(const std::string& serializedData) override;
    void Update() override;
    /// Shares the invitation (on the desktop it goes to the clipboard).
    void btnInviteFriend_Clicked();
    void btnRedeem_Clicked();
    void btnClose_Clicked();

    /// The player's own code, in upper case.
    static std::string MyCode();
    /// The text a friend receives: the game, the code and where to find the game.
    static std::string InvitationText();
};
