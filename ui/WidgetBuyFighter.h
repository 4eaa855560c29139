#pragma once
// The celebration of a new fighter (section BuyFighter): the hangar takes its
// purchase view and plays its animation, the fighter's name fades in, and only
// then may the player go on.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetBuyFighter : public MenuWidget {
public:
    engine::Handle<engine::ui::Label> lblTitle;
    /// Disabled from its creation until the name has faded in.
    engine::Handle<engine::ui::Button> btnBack;
    /// Flares around the title, switched on half a second in.
    engine::Handle<engine::GameObject> objEffects;
    engine::Handle<engine::ui::Panel> contMain;
    int FighterID = -1;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    void Hide() override;

    void btnBack_Clicked();
    /// The celebration has finished and the back button answers.
    bool Finished() const;

private:
    engine::Routine Celebrate();
    engine::RoutineId m_routine = 0;
    bool m_hidTopBar = false;
};
