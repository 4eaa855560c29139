#pragma once
// The early unlock (popup UnlockSooner) of a locked item or mission: why it is
// locked, and its price in gold to have it now.
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetUnlockSooner : public MenuWidget {
public:
    /// "Ammo" or "Mission".
    std::string UnlockKind;
    int UnlockID = 0;
    int SpendGoldAmount = 0;
    engine::Color EnoughColor{1.0f, 0.85f, 0.2f, 1};
    engine::Color NotEnoughColor{0.9f, 0.2f, 0.15f, 1};
    engine::Handle<engine::ui::Label> lblMain, lblPrice;
    engine::Handle<engine::ui::Panel> contMain;

    void Update() override;
    /// "{kind}#{gold price}#{id}#{text}".
    void SetData(const std::string& serializedData) override;
    void btnUnlock_Clicked();
};
