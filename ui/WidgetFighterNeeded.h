#pragma once
// The notice (popup FighterNeeded) that an operation needs a better fighter
// than the player has.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <functional>

class WidgetFighterNeeded : public MenuWidget {
public:
    /// Switches the effects of the operations popup underneath off (false) and on again.
    static inline std::function<void(bool on)> OperationsEffects;

    engine::Handle<engine::ui::Label> lblMain;
    engine::Handle<engine::ui::Panel> contMain;

    void Update() override;
    /// The fighter id the operation needs at least.
    void SetData(const std::string& serializedData) override;
    void Hide() override;
    void btnOK_Clicked();

private:
    bool m_effectsOff = false;
};
