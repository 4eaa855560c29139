#pragma once
// The league announcement (RankUp), shown on the return to the hangar after
// the player's trophies moved into another league: the league's icon, name
// and the prize it pays per victory.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <functional>

class WidgetRankUp : public MenuWidget {
public:
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Sprite> sprIcon;
    engine::Handle<engine::ui::Label> lblName, lblPrize;
    engine::Handle<engine::GameObject> effect;
    /// The interstitial that may show first on the Iran stores; unset: none.
    static inline std::function<void()> ShowInterstitial;
    /// The announcement's sound; unset: silent.
    static inline std::function<void()> PlaySound;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    void btnOK_Clicked();
};

/// The story operation's info popup (StoyInfo): what the operation is, and OK.
class WidgetStoyInfo : public MenuWidget {
public:
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Label> lblName, lblDescription;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    void btnOK_Clicked();
};
