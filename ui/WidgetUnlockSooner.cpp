/*
 * Shows why something is locked and what it costs in gold, and sends the unlock request when the
 * balance covers it. SetData parses the kind, price and id that the button handler later acts on,
 * so it has to run before a click.
 */
#include "ui/WidgetUnlockSooner.h"

#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "net/PacketManager.h"
#include "ui/FleetPrice.h"
#include "ui/GUIManager.h"

#include <charconv>

using engine::Arg;
using engine::Format;

namespace {
// On text that does not start with a number, or on overflow, `v` stays 0; "12x" gives 12.
int ToInt(const std::string& s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
} // namespace

void WidgetUnlockSooner::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* p = contMain.Get()) p->alpha = ShowPercent;
}

void WidgetUnlockSooner::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    UnlockKind = DataField(0);
    SpendGoldAmount = ToInt(DataField(1));
    UnlockID = ToInt(DataField(2));
    fleet::SetText(lblMain.Get(), DataField(3));
    if (engine::ui::Label* l = lblPrice.Get()) {
        l->text = Format("{0:N0}", {Arg(SpendGoldAmount)});
        // A balance equal to the price counts as enough, matching the test in the click handler.
        l->color = fleet::Balance(true) < SpendGoldAmount ? NotEnoughColor : EnoughColor;
    }
}

void WidgetUnlockSooner::btnUnlock_Clicked() {
    if (SpendGoldAmount > fleet::Balance(true)) {
        GUIManager::GoBacK();
        GUIManager::ShowToast(GameDic::tr(Dic::not_enough_gold), 1.0f);
        GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
    } else {
        if (UnlockKind == "Ammo") PacketManager::AmmoUnlock(UnlockID);
        else if (UnlockKind == "Mission") PacketManager::MissionUnlock(UnlockID);
        GUIManager::GoBacK();
        GUIManager::UpdateGUIGold();
    }
    // Runs after both branches, so the current section's widget is refreshed whether or not the
    // unlock was paid for.
    if (SectionStruct* s = GUIManager::CurrentSectionStruct())
        if (MenuWidget* w = s->SectionWidget.Get()) w->UpdateGUIInfo();
}
